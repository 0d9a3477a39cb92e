#pragma once
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "refresh/conversion_runner.h"

namespace varnelo {

// Runs conversions on worker threads, one per core by default (at least two,
// so that Punycode, which starts first, never holds up every other field),
// each with its own script engine. Results reach the rules' thread through
// `post`, which must run the function it is given on that thread.
class WorkerPool : public ConversionRunner {
 public:
  using Post = std::function<void(std::function<void()>)>;
  explicit WorkerPool(Post post, unsigned threads = std::max(2u, std::thread::hardware_concurrency()));
  // Stops the running work, drops the waiting work and joins the workers.
  ~WorkerPool() override;
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  void run(Work work, Done done, int priority, std::shared_ptr<StopFlag> stop) override;

 private:
  void serve();

  Post post_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> waiting_;  // highest priority first, then in the order given
  std::vector<std::shared_ptr<StopFlag>> running_;
  bool closing_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace varnelo
