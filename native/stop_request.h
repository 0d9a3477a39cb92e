#pragma once
#include <atomic>
#include <cstddef>

namespace varnelo {

// Set by a caller that no longer wants a result. The long loops of the native
// conversions and the script engine's interrupt check ask it every so often
// and then stop early; what they return then is partial or nothing, and the
// caller drops it.
using StopRequest = std::atomic<bool>;

// Asked once per step of a long loop: whether to stop. It reads the request
// every 64 Ki steps, which keeps the atomic load off the hot path and still
// stops within a millisecond.
class StopCheck {
 public:
  explicit StopCheck(const StopRequest* stop) : stop_(stop) {}
  bool operator()() { return stop_ && ++steps_ % 65536 == 0 && stop_->load(std::memory_order_relaxed); }

 private:
  const StopRequest* stop_;
  size_t steps_ = 0;
};

}  // namespace varnelo
