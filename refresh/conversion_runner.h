#pragma once
#include <functional>
#include <exception>
#include <memory>

#include "native/stop_request.h"

namespace varnelo {

// The flag of a job the rules started: set when nothing waits for its result
// any more, and the work stops where it next asks.
using StopFlag = StopRequest;

// Where the event rules get their conversions done: at once, or beside the
// window with the result handed back to the rules' thread.
class ConversionRunner {
 public:
  // Work leaves its result where done, which runs after it, finds it.
  using Work = std::function<void(const StopFlag& stop)>;
  using Done = std::function<void()>;

  virtual ~ConversionRunner() = default;
  // Runs work, then done on the rules' thread. Work of a higher priority
  // starts first. Once *stop is set the work may be skipped or stopped part
  // way, and done is not called.
  virtual void run(Work work, Done done, int priority, std::shared_ptr<StopFlag> stop) = 0;

 protected:
  // A job a runner holds until it runs.
  struct Job {
    Work work;
    Done done;
    int priority;
    std::shared_ptr<StopFlag> stop;
  };

  // Work that throws (out of memory on a huge text) has failed like any
  // conversion: it leaves no result, and done shows the failure.
  static void runGuarded(const Work& work, const StopFlag& stop) noexcept {
    try {
      work(stop);
    } catch (const std::exception&) {
    }
  }
};

// Runs each conversion at once on the caller's thread: the rules then behave
// as a plain synchronous program (the command-line tool, headless tests).
class InlineRunner : public ConversionRunner {
 public:
  void run(Work work, Done done, int, std::shared_ptr<StopFlag> stop) override {
    runGuarded(work, *stop);
    if (!stop->load()) done();
  }
};

}  // namespace varnelo
