#include "refresh/worker_pool.h"

#include <algorithm>


namespace varnelo {

// Each worker's script engine has the cap of a single engine: a share of one
// cap would fail a large conversion on a machine of many cores that one
// engine alone does.
WorkerPool::WorkerPool(Post post, unsigned threads) : post_(std::move(post)) {
  for (unsigned i = 0; i < threads; ++i) workers_.emplace_back([this] { serve(); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
    waiting_.clear();
    for (const auto& stop : running_) stop->store(true);
  }
  wake_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

void WorkerPool::run(Work work, Done done, int priority, std::shared_ptr<StopFlag> stop) {
  {
    std::lock_guard lock(mutex_);
    auto place = std::find_if(waiting_.begin(), waiting_.end(),
                              [priority](const Job& job) { return job.priority < priority; });
    waiting_.insert(place, Job{std::move(work), std::move(done), priority, std::move(stop)});
  }
  wake_.notify_one();
}

void WorkerPool::serve() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return closing_ || !waiting_.empty(); });
      if (closing_) return;
      job = std::move(waiting_.front());
      waiting_.pop_front();
      // Work that was superseded while it waited is dropped unstarted.
      if (job.stop->load()) continue;
      running_.push_back(job.stop);
    }
    runGuarded(job.work, *job.stop);
    {
      std::lock_guard lock(mutex_);
      running_.erase(std::find(running_.begin(), running_.end(), job.stop));
    }
    if (!job.stop->load()) post_(std::move(job.done));
  }
}

}  // namespace varnelo
