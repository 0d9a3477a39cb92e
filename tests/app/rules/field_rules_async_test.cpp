#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "app/rules/field_rules.h"
#include "app/rules/memory_window.h"
#include "refresh/worker_pool.h"
#include "tests/refresh/held_runner.h"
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
    while (!done()) {
      std::function<void()> call;
      {
        std::unique_lock lock(mutex_);
        if (!posted_.wait_for(lock, std::chrono::minutes(1), [this] { return !calls_.empty(); })) return false;
        call = std::move(calls_.front());
        calls_.pop_front();
      }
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
  void showPending(int, bool pending) override { waiting += pending ? 1 : -1; }
  int waiting = 0;
};

// Records every write the rules make.
class RecordingWindow : public MemoryWindow {
 public:
  void setSharedFieldText(int field, std::shared_ptr<const FieldText> text) override {
    writes.push_back({field, *text});
    MemoryWindow::setSharedFieldText(field, std::move(text));
  }
  std::vector<std::pair<int, FieldText>> writes;
};

// What a person does, one step of a sequence, or results arriving.
struct Step {
  enum Action {
    Type,    // the field gets the text (an edit only if it differs) and a key comes up in it
    Paste,   // the field gets the text, no key comes up
    Key,     // a key comes up in the field without an edit (Tab into it, Shift, an arrow)
    Arrive,     // every result on its way arrives
    ArriveOne,  // the first result on its way arrives (with a held runner; with workers, all do)
  };
  Action action;
  int field = 0;
  FieldText text;
};

Step type(int field, FieldText text) { return {Step::Type, field, std::move(text)}; }
Step paste(int field, FieldText text) { return {Step::Paste, field, std::move(text)}; }
Step key(int field) { return {Step::Key, field, {}}; }
const Step ARRIVE{Step::Arrive, 0, {}};
const Step ARRIVE_ONE{Step::ArriveOne, 0, {}};

struct Sequence {
  const char* name;
  std::vector<Step> steps;
};
void PrintTo(const Sequence& sequence, std::ostream* out) { *out << sequence.name; }

// Performs a person's step; results arriving is the runner's business.
void perform(MemoryWindow& window, FieldRules& rules, const Step& step) {
  if (step.action == Step::Arrive || step.action == Step::ArriveOne) return;
  window.focus(step.field);
  if (step.action != Step::Key && window.getFieldText(step.field) != step.text)
    window.userEdits(step.field, step.text);
  if (step.action != Step::Paste) rules.onKeyReleased(step.field);
}

const FieldText LONG_TEXT = mixedChineseText(64 << 10);
// Long enough that each field shows its first screen before the whole.
const FieldText VERY_LONG_TEXT = mixedChineseText(300 << 10);

const Sequence SEQUENCES[] = {
    {"TypingInFieldOne", {type(1, "\xD6\xD0"), type(1, "\xD6\xD0\xCE\xC4"), type(1, "\xD6\xD0\xCE\xC4 Varnelo")}},
    {"PasteWithoutKeyThenKeys", {paste(1, "pasted"), type(1, "pasted"), type(1, "pasted")}},
    {"DecodeThenTypeInFieldOne", {type(9, "5Lit5paH"), type(1, "abc")}},
    {"DecodesInSeveralFields", {type(13, "%u4E2D"), type(9, "QUI="), type(17, "{65,66}"), type(18, "41E4B8AD")}},
    {"LongTextSupersededByAShortOne", {type(1, LONG_TEXT), type(1, "x")}},
    {"ShortTextSupersededByALongOne", {type(1, "x"), type(1, LONG_TEXT)}},
    {"EditingAFieldWhoseResultIsOnItsWay", {type(1, "abc"), type(18, "41")}},
    {"KeysThatChangeNothing", {type(9, "QUI="), type(9, "QUI="), type(1, "AB"), type(14, "\xD6\xD0"), type(14, "\xD6\xD0")}},
    {"AFailedDecode", {type(4, "abc;"), type(1, "y")}},
    // A key in a field still waiting for its form must not bring back the older text it shows.
    {"KeyInAWaitingFieldAfterTyping", {type(1, "abc"), ARRIVE, type(1, "abcd"), key(9), ARRIVE}},
    {"PasteIntoFieldOneThenTab", {type(1, "abc"), ARRIVE, paste(1, LONG_TEXT), key(1), key(2), ARRIVE}},
    {"KeyInAnotherFieldWhileADecodeIsOnItsWay", {type(1, "xyz"), ARRIVE, type(9, "QUI="), key(10), ARRIVE}},
    {"KeyInFieldOneWhileADecodeIsOnItsWay", {type(9, "QUI"), key(1), ARRIVE}},
    {"AnEditInAWaitingFieldStillWins", {type(1, "abc"), ARRIVE, type(1, "abcd"), type(9, "QUI="), ARRIVE}},
    {"KeysInWaitingFieldsThenMoreTyping", {type(1, "a"), key(9), key(10), type(1, "ab"), key(11), ARRIVE, key(9)}},
    // Punycode arrives, then field 2's first screen while the rest is on its
    // way: a key there decodes nothing.
    {"KeyInAFieldShowingItsFirstScreen",
     {type(1, "abc"), ARRIVE, paste(1, VERY_LONG_TEXT), key(1), ARRIVE_ONE, ARRIVE_ONE, key(2), ARRIVE}},
};

class AsyncRules : public testing::TestWithParam<Sequence> {
 protected:
  // The fields the synchronous rules give for the sequence.
  std::array<FieldText, FIELD_COUNT + 1> synchronousFields() {
    MemoryWindow expected;
    FieldRules synchronous(expected);
    expected.connect(synchronous);
    synchronous.onWindowCreated();
    for (const Step& step : GetParam().steps) perform(expected, synchronous, step);
    std::array<FieldText, FIELD_COUNT + 1> fields;
    for (int field = 1; field <= FIELD_COUNT; ++field) fields[field] = expected.getFieldText(field);
    return fields;
  }

  void expectFields(MemoryWindow& window) {
    const auto expected = synchronousFields();
    for (int field = 1; field <= FIELD_COUNT; ++field)
      EXPECT_TRUE(window.getFieldText(field) == expected[field]) << "field " << field;
  }
};

// Results arrive exactly where the sequence says, and at its end.
TEST_P(AsyncRules, SettleToTheFieldsOfTheSynchronousRulesWithResultsArrivingBetweenSteps) {
  HeldRunner held;
  WaitingFields waiting;
  MemoryWindow window;
  FieldRules rules(window, held);
  rules.showActivityIn(waiting);
  window.connect(rules);
  rules.onWindowCreated();
  for (const Step& step : GetParam().steps) {
    if (step.action == Step::Arrive) held.arrive();
    if (step.action == Step::ArriveOne) held.arriveOne();
    perform(window, rules, step);
  }
  held.arrive();
  EXPECT_EQ(waiting.waiting, 0);
  EXPECT_EQ(rules.currentSource(), "");
  expectFields(window);
}

// Results arrive whenever the workers finish.
TEST_P(AsyncRules, SettleToTheFieldsOfTheSynchronousRulesOnWorkerThreads) {
  PostedCalls posted;
  WaitingFields waiting;
  MemoryWindow window;
  {
    WorkerPool workers([&posted](std::function<void()> call) { posted.post(std::move(call)); });
    FieldRules rules(window, workers);
    rules.showActivityIn(waiting);
    window.connect(rules);
    rules.onWindowCreated();
    for (const Step& step : GetParam().steps) {
      if (step.action == Step::Arrive || step.action == Step::ArriveOne) {
        ASSERT_TRUE(posted.serveUntil([&] { return waiting.waiting == 0; }));
      }
      perform(window, rules, step);
    }
    ASSERT_TRUE(posted.serveUntil([&] { return waiting.waiting == 0; }));
    EXPECT_EQ(rules.currentSource(), "");
  }
  expectFields(window);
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
  perform(window, rules, type(1, mixedChineseText(1 << 20)));
  perform(window, rules, type(1, "x"));
  ASSERT_TRUE(posted.serveUntil([&] { return waiting.waiting == 0; }));

  std::vector<int> written;
  for (const auto& [field, text] : window.writes) {
    if (field == PLAIN_TEXT_FIELD) continue;
    written.push_back(field);
    EXPECT_TRUE(text == runConversion(fieldRow(field).encode, "x")) << "field " << field;
  }
  EXPECT_EQ(written.size(), 17u);
}

// A field that shows only its first screen waits for its whole form: a
// window takes no edit of it, and a key there decodes nothing, so the long
// text in field 1 stays.
TEST(AsyncRefresh, AFieldShowingItsFirstScreenTakesNoEdit) {
  HeldRunner runner;
  MemoryWindow window;
  FieldRules rules(window, runner);
  rules.showActivityIn(window);
  window.connect(rules);
  perform(window, rules, type(1, VERY_LONG_TEXT));
  runner.arriveOne();  // Punycode
  runner.arriveOne();  // field 2's first screen
  const FieldText firstScreen = window.getFieldText(2);
  ASSERT_LT(firstScreen.size(), runConversion(fieldRow(2).encode, VERY_LONG_TEXT).size());
  EXPECT_TRUE(rules.waits(2));
  EXPECT_FALSE(window.userEdits(2, firstScreen + "x"));
  rules.onKeyReleased(2);
  runner.arrive();
  EXPECT_TRUE(window.getFieldText(1) == VERY_LONG_TEXT);
  EXPECT_TRUE(window.getFieldText(2) == runConversion(fieldRow(2).encode, VERY_LONG_TEXT));
  EXPECT_FALSE(rules.waits(2));
}

// A key that changes nothing in a converter field (an arrow, Shift, a copy)
// leaves every field alone: no decode, nothing waits, and text typed into
// field 1 meanwhile stands. Field 16's form does not even read back to
// field 1 ("?" for a lone byte), so a decode would rewrite field 1.
TEST(AsyncRules, AKeyThatChangesNothingInAConverterFieldDecodesNothing) {
  for (int field : {9, 16}) {
    HeldRunner runner;
    WaitingFields waiting;
    MemoryWindow window;
    FieldRules rules(window, runner);
    rules.showActivityIn(waiting);
    window.connect(rules);
    perform(window, rules, type(1, "ab\xD6"));
    runner.arrive();
    const FieldText form = window.getFieldText(field);
    window.focus(field);
    rules.onKeyReleased(field);
    EXPECT_EQ(waiting.waiting, 0) << "field " << field;
    window.focus(PLAIN_TEXT_FIELD);
    perform(window, rules, type(1, "xyz"));
    runner.arrive();
    EXPECT_EQ(window.getFieldText(PLAIN_TEXT_FIELD), "xyz") << "field " << field;
    EXPECT_TRUE(window.getFieldText(field) == runConversion(fieldRow(field).encode, "xyz")) << "field " << field;
    // Once the user changes the field, a key there decodes it again.
    window.focus(field);
    window.userEdits(field, form);
    rules.onKeyReleased(field);
    runner.arrive();
    EXPECT_EQ(window.getFieldText(PLAIN_TEXT_FIELD), runConversion(fieldRow(field).decode, form)) << "field " << field;
  }
}

// A text chosen for field 1 (a layered text undone) is written there over a
// decode still on its way, and every converter field follows it, the one the
// user typed into too.
TEST(AsyncRules, AChosenPlainTextWinsOverADecodeOnItsWayAndEveryFieldFollows) {
  HeldRunner runner;
  WaitingFields waiting;
  MemoryWindow window;
  FieldRules rules(window, runner);
  rules.showActivityIn(waiting);
  window.connect(rules);
  rules.onWindowCreated();
  runner.arrive();
  window.focus(9);
  window.userEdits(9, "QUI=");
  rules.onKeyReleased(9);
  ASSERT_TRUE(rules.waits(PLAIN_TEXT_FIELD));
  window.focus(PLAIN_TEXT_FIELD);
  const FieldText chosen = "A\xD6\xD0";
  rules.onPlainTextChosen(chosen);
  runner.arrive();
  EXPECT_EQ(window.getFieldText(PLAIN_TEXT_FIELD), chosen);
  for (const ConversionField& row : FIELD_REGISTRY) {
    if (row.number != PLAIN_TEXT_FIELD)
      EXPECT_TRUE(window.getFieldText(row.number) == runConversion(row.encode, chosen)) << "field " << row.number;
  }
  EXPECT_EQ(waiting.waiting, 0);
}

// Workers take jobs as they come: a long new text's jobs are queued in the
// order they should start, every high-priority one (Punycode, then the first
// screens) before any other whole form, which would hold a worker for long.
TEST(AsyncRefresh, ALongNewTextQueuesTheFirstScreensBeforeTheWholeForms) {
  struct QueueOrder : ConversionRunner {
    void run(Work, Done, int priority, std::shared_ptr<StopFlag>) override { priorities.push_back(priority); }
    std::vector<int> priorities;
  } queue;
  MemoryWindow window;
  FieldRules rules(window, queue);
  window.connect(rules);
  window.userEdits(PLAIN_TEXT_FIELD, VERY_LONG_TEXT);
  constexpr size_t WHOLES = 16, FIRST_SCREENS = 15;  // field 12 wraps 9's form; Punycode has no first screen
  ASSERT_EQ(queue.priorities.size(), WHOLES + FIRST_SCREENS);
  const auto firstWhole = std::find_if(queue.priorities.begin() + 1, queue.priorities.end(),
                                       [&](int priority) { return priority < queue.priorities[1]; });
  EXPECT_EQ(static_cast<size_t>(firstWhole - queue.priorities.begin()), 1 + FIRST_SCREENS);  // after Punycode
  EXPECT_TRUE(std::all_of(firstWhole, queue.priorities.end(), [](int priority) { return priority <= 0; }));
}

}  // namespace
}  // namespace varnelo
