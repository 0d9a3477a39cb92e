#include <gtest/gtest.h>

#include <future>
#include <new>

#include "refresh/conversion_runner.h"
#include "registry/field_registry.h"
#include "refresh/spliced_form.h"
#include "refresh/worker_pool.h"
#include "bench/mixed_text.h"
#include "native/byte_list.h"
#include "native/codepage936.h"
#include "tests/refresh/held_runner.h"

namespace varnelo {
namespace {

// Runs one job on a runner and reports whether its done was called.
using RunOne = bool (*)(ConversionRunner::Work work);

bool onInlineRunner(ConversionRunner::Work work) {
  InlineRunner runner;
  bool done = false;
  runner.run(std::move(work), [&] { done = true; }, 0, std::make_shared<StopFlag>(false));
  return done;
}

bool onHeldRunner(ConversionRunner::Work work) {
  HeldRunner runner;
  bool done = false;
  runner.run(std::move(work), [&] { done = true; }, 0, std::make_shared<StopFlag>(false));
  runner.arrive();
  return done;
}

bool onWorkerPool(ConversionRunner::Work work) {
  std::promise<std::function<void()>> posted;
  WorkerPool pool([&](std::function<void()> call) { posted.set_value(std::move(call)); }, 2);
  bool done = false;
  pool.run(std::move(work), [&] { done = true; }, 0, std::make_shared<StopFlag>(false));
  posted.get_future().get()();
  return done;
}

// A job that runs out of memory has failed like any conversion: its done
// still comes (so no field stays greyed) and finds no result.
TEST(ConversionRunners, AJobThatThrowsStillReportsItsFailure) {
  for (RunOne runOne : {onInlineRunner, onHeldRunner, onWorkerPool}) {
    auto result = std::make_shared<std::optional<FieldText>>();
    const bool done = runOne([result](const StopFlag&) {
      throw std::bad_alloc();
      *result = "never";
    });
    EXPECT_TRUE(done);
    EXPECT_FALSE(*result);
  }
}

// Every worker may use what a single engine may: a large decode that one
// engine does must not fail on a pool of many workers (field 7's decode takes
// tens of megabytes per megabyte of text).
TEST(WorkerPool, DoesWhatOneEngineDoesOnManyWorkers) {
  const Conversion& decode = fieldRow(7).decode;
  const ConversionInput escaped(*tryConversion(fieldRow(7).encode, ConversionInput(mixedChineseText(1 << 20))));
  const std::optional<FieldText> alone = tryConversion(decode, escaped);
  ASSERT_TRUE(alone);
  std::promise<std::function<void()>> posted;
  WorkerPool pool([&](std::function<void()> call) { posted.set_value(std::move(call)); }, 64);
  auto result = std::make_shared<std::optional<FieldText>>();
  pool.run([&](const StopFlag& stop) { *result = tryConversion(decode, escaped, &stop); }, [] {}, 0,
           std::make_shared<StopFlag>(false));
  posted.get_future().get()();
  EXPECT_EQ(*result, alone);
}

// Stopped work ends early, whatever is left of it, and yields no result.
TEST(StoppedConversions, EndEarlyAndGiveNothing) {
  const FieldText text = mixedChineseText(4 << 20);
  StopFlag stopped(true);
  EXPECT_LT(bytesToByteList(text, &stopped).size(), size_t{1} << 20);
  EXPECT_LT(byteListToBytes(bytesToByteList(text), &stopped).size(), size_t{1} << 20);
  EXPECT_LT(utf16leBytesToGbk(text, &stopped).size(), size_t{1} << 20);
  for (int field : {16, 17, 18}) {
    const Conversion& encode = fieldRow(field).encode;
    EXPECT_FALSE(tryConversion(encode, ConversionInput(text), &stopped)) << "field " << field;
    EXPECT_FALSE(convertSpliced(encode, Splice::Characters, std::make_shared<const ConversionInput>(text), nullptr,
                                &stopped))
        << "field " << field;
  }
}

}  // namespace
}  // namespace varnelo
