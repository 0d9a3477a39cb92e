#pragma once
#include <functional>
#include <memory>
#include <optional>

#include "codec_host/codec_host.h"
#include "native/field_text.h"

namespace varnelo {

// Where the event rules get their conversions done: at once, or beside the
// window with the result handed back to the rules' thread.
class ConversionRunner {
 public:
  using Result = std::optional<FieldText>;
  using Work = std::function<Result(const StopFlag& stop)>;
  using Done = std::function<void(Result)>;

  virtual ~ConversionRunner() = default;
  // Runs work, then done with its result on the rules' thread. Work of a
  // higher priority starts first. Once *stop is set the work may be skipped
  // or stopped part way, and done is not called.
  virtual void run(Work work, Done done, int priority, std::shared_ptr<StopFlag> stop) = 0;
};

// Runs each conversion at once on the caller's thread: the rules then behave
// as a plain synchronous program (the command-line tool, headless tests).
class InlineRunner : public ConversionRunner {
 public:
  void run(Work work, Done done, int, std::shared_ptr<StopFlag> stop) override {
    Result result = work(*stop);
    if (!stop->load()) done(std::move(result));
  }
};

}  // namespace varnelo
