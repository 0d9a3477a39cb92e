/*
 * Checks that FieldRules running its conversions on a WorkerPool ends with the same field texts as
 * the synchronous FieldRules. Workers hand finished results to PostedCalls, and the test thread
 * runs them one at a time. WaitingFields counts the fields shown as pending, and serving stops
 * once that count is back to zero. Each Sequence is replayed on both kinds of rules, and then
 * every field is compared.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "app/field_rules.h"
#include "app/memory_window.h"
#include "app/worker_pool.h"
#include "bench/mixed_text.h"

namespace varnelo {
namespace {

// The calls that workers hand back to the rules' thread, served by the test.
class PostedCalls {
 public:
  void post(std::function<void()> call) {
    {
      std::lock_guard lock(mutex_);
      calls_.push_back(std::move(call));
    }
    posted_.notify_one();
  }
  // Serves posted calls until done() holds after one; false if the workers
  // post nothing for a minute (work lost: the test would hang).
  bool serveUntil(const std::function<bool()>& done) {
    // done() is checked before any wait, so if nothing is pending the call returns at once.
    while (!done()) {
      std::function<void()> call;
      {
        std::unique_lock lock(mutex_);
        // The predicate covers spurious wakeups and calls posted before the wait began. A minute
        // with an empty queue returns false, so the assertion fails instead of the test hanging.
        if (!posted_.wait_for(lock, std::chrono::minutes(1), [this] { return !calls_.empty(); })) return false;
        call = std::move(calls_.front());
        calls_.pop_front();
      }
      // The call runs outside the lock because it may post again, and post() takes the same
      // non-recursive mutex.
      call();
    }
    return true;
  }

 private:
  std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<std::function<void()>> calls_;
};

class WaitingFields : public FieldActivity {
 public:
  // Each pending mark adds one and each cleared mark subtracts one, so zero means every mark has
  // been cleared.
  void showPending(int, bool pending) override { waiting += pending ? 1 : -1; }
  int waiting = 0;
};

// Records every write the rules make.
class RecordingWindow : public MemoryWindow {
 public:
  void setFieldText(int field, const FieldText& text) override {
    writes.push_back({field, text});
    MemoryWindow::setFieldText(field, text);
  }
  std::vector<std::pair<int, FieldText>> writes;
};

// What a person does, one step of a sequence.
struct Step {
  int field;
  FieldText text;    // the field's new text
  bool keyUp = true;  // and a key comes up in it
};

struct Sequence {
  const char* name;
  std::vector<Step> steps;
};

void perform(MemoryWindow& window, FieldRules& rules, const Step& step) {
  window.focus(step.field);
  // The edit happens only when the text differs, so repeating a step is a key release without an
  // edit.
  if (window.getFieldText(step.field) != step.text) window.userEdits(step.field, step.text);
  if (step.keyUp) rules.onKeyReleased(step.field);
}

const FieldText LONG_TEXT = mixedChineseText(64 << 10);

const Sequence SEQUENCES[] = {
    {"TypingInFieldOne", {{1, "\xD6\xD0"}, {1, "\xD6\xD0\xCE\xC4"}, {1, "\xD6\xD0\xCE\xC4 Varnelo"}}},
    {"PasteWithoutKeyThenKeys", {{1, "pasted", false}, {1, "pasted"}, {1, "pasted"}}},
    {"DecodeThenTypeInFieldOne", {{9, "5Lit5paH"}, {1, "abc"}}},
    {"DecodesInSeveralFields", {{13, "%u4E2D"}, {9, "QUI="}, {17, "{65,66}"}, {18, "41E4B8AD"}}},
    {"LongTextSupersededByAShortOne", {{1, LONG_TEXT}, {1, "x"}}},
    {"ShortTextSupersededByALongOne", {{1, "x"}, {1, LONG_TEXT}}},
    {"EditingAFieldWhoseResultIsOnItsWay", {{1, "abc"}, {18, "41"}}},
    {"KeysThatChangeNothing", {{9, "QUI="}, {9, "QUI="}, {1, "AB"}, {14, "\xD6\xD0"}, {14, "\xD6\xD0"}}},
    {"AFailedDecode", {{4, "abc;"}, {1, "y"}}},
};

class AsyncRules : public testing::TestWithParam<Sequence> {};

TEST_P(AsyncRules, SettleToTheFieldsOfTheSynchronousRules) {
  MemoryWindow expected;
  FieldRules synchronous(expected);
  expected.connect(synchronous);
  synchronous.onWindowCreated();
  for (const Step& step : GetParam().steps) perform(expected, synchronous, step);

  PostedCalls posted;
  WaitingFields waiting;
  MemoryWindow window;
  {
    // The pool and the rules live only in this block, so both are destroyed before the fields are
    // compared.
    WorkerPool workers([&posted](std::function<void()> call) { posted.post(std::move(call)); });
    FieldRules rules(window, workers);
    rules.showActivityIn(waiting);
    window.connect(rules);
    rules.onWindowCreated();
    for (const Step& step : GetParam().steps) perform(window, rules, step);
    ASSERT_TRUE(posted.serveUntil([&] { return waiting.waiting == 0; }));
    EXPECT_EQ(rules.currentSource(), "");
  }
  for (int field = 1; field <= FIELD_COUNT; ++field)
    EXPECT_TRUE(window.getFieldText(field) == expected.getFieldText(field)) << "field " << field;
}

INSTANTIATE_TEST_SUITE_P(EventSequences, AsyncRules, testing::ValuesIn(SEQUENCES),
                         [](const auto& info) { return info.param.name; });

TEST(AsyncRefresh, ASupersededRefreshNeverWritesAField) {
  PostedCalls posted;
  WaitingFields waiting;
  RecordingWindow window;
  WorkerPool workers([&posted](std::function<void()> call) { posted.post(std::move(call)); });
  FieldRules rules(window, workers);
  rules.showActivityIn(waiting);
  window.connect(rules);
  window.focus(PLAIN_TEXT_FIELD);
  // The 1 << 20 text is replaced by "x" before any posted call is served, so all of its results
  // are already superseded.
  perform(window, rules, {1, mixedChineseText(1 << 20)});
  perform(window, rules, {1, "x"});
  ASSERT_TRUE(posted.serveUntil([&] { return waiting.waiting == 0; }));

  std::vector<int> written;
  // Writes to field 1 are the test's own edits. Each of the 17 other writes must be the form of
  // "x", so no result of the long text reached a field.
  for (const auto& [field, text] : window.writes) {
    if (field == PLAIN_TEXT_FIELD) continue;
    written.push_back(field);
    EXPECT_TRUE(text == runConversion(fieldRow(field).encode, "x")) << "field " << field;
  }
  EXPECT_EQ(written.size(), 17u);
}

}  // namespace
}  // namespace varnelo
