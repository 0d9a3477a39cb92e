#pragma once
#include <algorithm>
#include <deque>

#include "refresh/conversion_runner.h"

namespace varnelo {

// Keeps every job until the test lets results arrive, so that a test decides
// exactly which events happen while work is on its way.
class HeldRunner : public ConversionRunner {
 public:
  void run(Work work, Done done, int priority, std::shared_ptr<StopFlag> stop) override {
    auto place = std::find_if(held_.begin(), held_.end(), [priority](const Job& job) { return job.priority < priority; });
    held_.insert(place, Job{std::move(work), std::move(done), priority, std::move(stop)});
  }

  // Runs the held jobs, highest priority first, and those their results start,
  // until none is left; a job stopped meanwhile is dropped.
  void arrive() {
    while (!held_.empty()) arriveOne();
  }

  // Runs the first held job only: the highest priority, the oldest of those.
  void arriveOne() { arriveAt(0); }

  // Runs the held job at `index` in the order they would start: workers
  // finish their jobs in any order.
  void arriveAt(size_t index) {
    if (index >= held_.size()) return;
    Job job = std::move(held_[index]);
    held_.erase(held_.begin() + static_cast<std::ptrdiff_t>(index));
    if (job.stop->load()) return;
    runGuarded(job.work, *job.stop);
    if (!job.stop->load()) job.done();
  }

  bool holdsWork() const { return !held_.empty(); }
  size_t heldCount() const { return held_.size(); }

 private:
  std::deque<Job> held_;
};

}  // namespace varnelo
