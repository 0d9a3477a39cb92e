// The real window on Qt's offscreen platform: how long until every field
// shows its result after a paste or a keystroke in field 1, and until a
// layered paste gets its hint.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <string>

#include "app/window/field_edit.h"
#include "app/rules/field_rules.h"
#include "app/rules/selection_marks.h"
#include "app/window/main_window.h"
#include "refresh/worker_pool.h"
#include "bench/layered_text.h"
#include "bench/mixed_text.h"
#include "native/codepage936.h"

namespace varnelo {
namespace {

// Counts the fields that wait for a result, and passes the news on to the window.
class PendingCount : public FieldActivity {
 public:
  explicit PendingCount(FieldActivity& shown) : shown_(shown) {}
  void showPending(int field, bool pending) override {
    waiting_ += pending ? 1 : -1;
    if (field == 6) punycodeWaits_ = pending;
    shown_.showPending(field, pending);
  }
  int waiting() const { return waiting_; }
  bool punycodeWaits() const { return punycodeWaits_; }

 private:
  FieldActivity& shown_;
  int waiting_ = 0;
  bool punycodeWaits_ = false;
};

// Passes the rules' calls on to the window, and counts the fields written
// since the count was last started.
class FirstWrites : public FieldWindow {
 public:
  explicit FirstWrites(FieldWindow& shown) : shown_(shown) {}
  FieldText getFieldText(int field) override { return shown_.getFieldText(field); }
  void setFieldText(int field, const FieldText& text) override {
    count(field);
    shown_.setFieldText(field, text);
  }
  void setSharedFieldText(int field, std::shared_ptr<const FieldText> text) override {
    count(field);
    shown_.setSharedFieldText(field, std::move(text));
  }
  bool fieldHasFocus(int field) override { return shown_.fieldHasFocus(field); }
  void setWindowTitle(const FieldText& title) override { shown_.setWindowTitle(title); }

  void startCount() {
    written_.fill(false);
    count_ = 0;
  }
  bool wasWritten(int field) const { return written_[field]; }
  int count() const { return count_; }

 private:
  void count(int field) {
    if (!written_[field]) ++count_;
    written_[field] = true;
  }

  FieldWindow& shown_;
  std::array<bool, FIELD_COUNT + 1> written_{};
  int count_ = 0;
};

struct WindowUnderTest {
  MainWindow window;
  WorkerPool workers{[this](std::function<void()> call) { window.postToWindowThread(std::move(call)); }};
  PendingCount pending{window};
  FirstWrites writes{window};
  FieldRules rules{writes, workers};
  SelectionMarks marks{rules};

  WindowUnderTest() {
    rules.showActivityIn(pending);
    window.connect(rules);
    window.markSelections(marks, &workers);
    window.show();
    window.field(PLAIN_TEXT_FIELD)->setFocus();
    rules.onWindowCreated();
    settle();
  }
  // Serves the window's events until no field waits, or only Punycode does,
  // and every field shows the whole of its text.
  void settle(bool punycodeToo = true) {
    while (pending.waiting() > (punycodeToo || !pending.punycodeWaits() ? 0 : 1) || window.showsTextInSteps())
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  FieldEdit* plain() { return window.field(PLAIN_TEXT_FIELD); }
  // Ctrl+V into field 1, the keys coming up after it.
  void pasteByKeys() {
    plain()->paste();
    QTest::keyRelease(plain(), Qt::Key_V, Qt::ControlModifier);
    QTest::keyRelease(plain(), Qt::Key_Control);
  }
};

QString shown(const FieldText& text) {
  std::u16string units = decodeCp936(text);
  return QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size()));
}

// How late the window's thread answers: the longest gap between the ticks of
// a timer that asks every 10 ms, less those 10 ms.
class AnswerDelay {
 public:
  AnswerDelay() {
    ticks_.setInterval(10);
    QObject::connect(&ticks_, &QTimer::timeout, [this] {
      longest_ = std::max(longest_, sinceTick_.restart() - 10);
    });
    sinceTick_.start();
    ticks_.start();
  }
  qint64 longestMs() const { return std::max(longest_, sinceTick_.elapsed() - 10); }

 private:
  QTimer ticks_;
  QElapsedTimer sinceTick_;
  qint64 longest_ = 0;
};

// Ctrl+V into field 1 of a window just opened, then the keys coming up,
// until every field shows its result. "first_screen_ms": until every field
// but Punycode (whole by nature) shows at least the beginning of its result;
// "answer_ms": how late the window answered at worst meanwhile, the paste
// into field 1 itself included.
void BM_WindowPaste(benchmark::State& state) {
  const QString text = shown(mixedChineseText(state.range(0)));
  double firstScreenMs = 0;
  qint64 answerMs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto test = std::make_unique<WindowUnderTest>();
    test->plain()->selectAll();
    QGuiApplication::clipboard()->setText(text);
    test->writes.startCount();
    state.ResumeTiming();
    AnswerDelay answers;
    QElapsedTimer timer;
    timer.start();
    test->pasteByKeys();
    const int allButPunycode = FIELD_COUNT - 1 - 1;
    while (test->writes.count() - (test->writes.wasWritten(1) ? 1 : 0) - (test->writes.wasWritten(6) ? 1 : 0) <
           allButPunycode)
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    firstScreenMs += static_cast<double>(timer.nsecsElapsed()) / 1e6;
    test->settle();
    answerMs = std::max(answerMs, answers.longestMs());
    state.PauseTiming();
    test.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
  state.counters["first_screen_ms"] = benchmark::Counter(firstScreenMs / static_cast<double>(state.iterations()));
  state.counters["answer_ms"] = benchmark::Counter(static_cast<double>(answerMs));
  // The process's peak so far: run one size per process to read it for that size.
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_mb"] = benchmark::Counter(static_cast<double>(usage.ru_maxrss) / 1024);
}
BENCHMARK(BM_WindowPaste)->Arg(64 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WindowPaste)->Arg(10 << 20)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Ctrl+V into field 1 of about 64 KB in two layers (Base64 inside URL
// encoding), until the strip offers to undo both: the search runs on a
// worker beside the fields' own work. "answer_ms" as for BM_WindowPaste.
void BM_WindowLayersHint(benchmark::State& state) {
  const QString text = shown(textInLayers({11, 9}, static_cast<size_t>(state.range(0))));
  double hintMs = 0;
  qint64 answerMs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto test = std::make_unique<WindowUnderTest>();
    test->window.offerPasteHints(test->workers);
    test->plain()->selectAll();
    QGuiApplication::clipboard()->setText(text);
    state.ResumeTiming();
    AnswerDelay answers;
    QElapsedTimer timer;
    timer.start();
    test->pasteByKeys();
    while (!test->window.linkBox()->offersHint() && timer.elapsed() < 10000)
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    if (!test->window.linkBox()->offersHint()) state.SkipWithError("no hint came");
    hintMs += static_cast<double>(timer.nsecsElapsed()) / 1e6;
    answerMs = std::max(answerMs, answers.longestMs());
    state.PauseTiming();
    test->settle();
    test.reset();
    state.ResumeTiming();
  }
  state.counters["hint_ms"] = benchmark::Counter(hintMs / static_cast<double>(state.iterations()));
  state.counters["answer_ms"] = benchmark::Counter(static_cast<double>(answerMs));
}
BENCHMARK(BM_WindowLayersHint)->Arg(64 << 10)->Unit(benchmark::kMillisecond)->UseRealTime();

enum Edit { TYPE_A_CHARACTER, DELETE_A_CHARACTER, PASTE_1_KB };

// An edit in the middle of field 1, until every field but Punycode shows its
// result; the figure "punycode_ms" says when Punycode followed.
void BM_WindowKeystroke(benchmark::State& state) {
  WindowUnderTest test;
  test.plain()->setPlainText(shown(mixedChineseText(state.range(0))));
  QTest::keyRelease(test.plain(), Qt::Key_Control);
  test.settle();
  QTextCursor cursor = test.plain()->textCursor();
  cursor.setPosition(test.plain()->document()->characterCount() / 2);
  test.plain()->setTextCursor(cursor);
  QGuiApplication::clipboard()->setText(shown(mixedChineseText(1 << 10)));
  double punycodeMs = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    switch (state.range(1)) {
      case TYPE_A_CHARACTER: QTest::keyClick(test.plain(), Qt::Key_X); break;
      case DELETE_A_CHARACTER: QTest::keyClick(test.plain(), Qt::Key_Backspace); break;
      case PASTE_1_KB:
        test.plain()->paste();
        QTest::keyRelease(test.plain(), Qt::Key_V, Qt::ControlModifier);
        break;
    }
    test.settle(false);
    state.PauseTiming();
    test.settle();
    punycodeMs += static_cast<double>(timer.nsecsElapsed()) / 1e6;
    state.ResumeTiming();
  }
  state.counters["punycode_ms"] = benchmark::Counter(punycodeMs / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_WindowKeystroke)
    ->ArgsProduct({{1 << 10, 64 << 10, 1 << 20}, {TYPE_A_CHARACTER}})
    ->ArgsProduct({{1 << 20}, {DELETE_A_CHARACTER, PASTE_1_KB}})
    ->ArgNames({"bytes", "edit"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

enum Place { START, MIDDLE, END };

// A new selection of ten characters near a place of a 1 MB text, in field 1
// or in field 9 (Base64), until every field shows its mark: the work of the
// window's thread. The first selection of a text counts field 1's characters
// and walks the forms converted whole once, which the window does by itself
// once the results have stopped landing for a moment: "first_ms" is the first
// selection after such a pause, "first_at_once_ms" one the moment the last
// result has landed.
void BM_WindowMark(benchmark::State& state) {
  WindowUnderTest test;
  const int field = static_cast<int>(state.range(1));
  FieldEdit* edit = test.window.field(field);
  int place = 0, shift = 0;
  auto newText = [&](const FieldText& text) {
    test.plain()->setFocus();
    test.plain()->setPlainText(shown(text));
    QTest::keyRelease(test.plain(), Qt::Key_Control);
    test.settle();
    const int length = edit->document()->characterCount() - 1;
    place = state.range(0) == START ? 20 : state.range(0) == MIDDLE ? length / 2 : length - 40;
    edit->setFocus();
  };
  auto select = [&] {
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(place + shift);
    cursor.setPosition(place + shift + 10, QTextCursor::KeepAnchor);
    edit->setTextCursor(cursor);
    QCoreApplication::processEvents();  // the marks are worked out once the selection's events are done
    shift = (shift + 1) % 8;
  };
  auto timed = [&](auto&& action) {
    QElapsedTimer timer;
    timer.start();
    action();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
  };
  newText("x" + mixedChineseText((1 << 20) - 1));
  const double firstAtOnceMs = timed(select);
  newText(mixedChineseText(1 << 20));
  QTest::qWait(400);
  const double firstMs = timed(select);
  for (auto _ : state) select();
  state.counters["first_ms"] = benchmark::Counter(firstMs);
  state.counters["first_at_once_ms"] = benchmark::Counter(firstAtOnceMs);
}
BENCHMARK(BM_WindowMark)
    ->ArgsProduct({{START, MIDDLE, END}, {PLAIN_TEXT_FIELD, 9}})
    ->ArgNames({"place", "field"})
    ->Unit(benchmark::kMillisecond);

// A user at a 1 MB text, as the window's thread lives it: a key in field 1,
// a selection, a paste of a long escape text of the user's own (lower-case
// escapes, which only the field's decode reads) into field 2, a digit typed
// into fields 2 and 17, each with a selection after the results landed and
// after the window's idle work. Each counter is how late the window's thread
// answered at worst in that part (AnswerDelay: its event loop's longest turn,
// a user's action included, as a real event would start a turn); no turn
// should take more than a frame or two.
void BM_WindowLongestTurn(benchmark::State& state) {
  const auto bytes = static_cast<size_t>(state.range(0));
  std::map<std::string, double> longest;
  for (auto _ : state) {
    WindowUnderTest test;
    test.plain()->setPlainText(shown(mixedChineseText(bytes)));
    QTest::keyRelease(test.plain(), Qt::Key_Control);
    test.settle();
    const auto part = [&](const std::string& name, auto&& action) {
      AnswerDelay answers;
      action();
      test.settle();
      QTest::qWait(300);  // the idle work a first selection needs
      longest[name] = std::max(longest[name], static_cast<double>(answers.longestMs()));
    };
    const auto select = [&](int field, int at) {
      FieldEdit* edit = test.window.field(field);
      QTextCursor cursor = edit->textCursor();
      cursor.setPosition(std::min(at, edit->document()->characterCount() - 11));
      cursor.setPosition(cursor.position() + 10, QTextCursor::KeepAnchor);
      edit->setTextCursor(cursor);
      QCoreApplication::processEvents();
    };
    const auto typeAt = [&](int field, int at, Qt::Key key) {
      FieldEdit* edit = test.window.field(field);
      edit->setFocus();
      QTextCursor cursor = edit->textCursor();
      cursor.setPosition(at);
      edit->setTextCursor(cursor);
      QTest::keyClick(edit, key, Qt::NoModifier);
    };
    const int middle = test.plain()->document()->characterCount() / 2;
    part("type_field1_ms", [&] {
      test.plain()->setFocus();
      typeAt(PLAIN_TEXT_FIELD, middle, Qt::Key_X);
    });
    part("select_field1_ms", [&] { select(PLAIN_TEXT_FIELD, middle); });
    QGuiApplication::clipboard()->setText(
        shown(runConversion(fieldRow(2).encode, mixedChineseText(bytes - 1) + "y")).toLower());
    part("paste_field2_ms", [&] {
      FieldEdit* field2 = test.window.field(2);
      field2->setFocus();
      field2->selectAll();
      field2->paste();
      QTest::keyRelease(field2, Qt::Key_V, Qt::ControlModifier);
    });
    part("select_field2_ms", [&] { select(2, 1000); });
    part("digit_field2_ms", [&] { typeAt(2, 1, Qt::Key_5); });
    part("select_after_digit_field2_ms", [&] { select(2, 1000); });
    part("digit_field17_ms", [&] { typeAt(17, 1, Qt::Key_1); });
    part("select_after_digit_field17_ms", [&] { select(17, 1000); });
  }
  double worst = 0;
  for (const auto& [name, ms] : longest) {
    state.counters[name] = benchmark::Counter(ms);
    worst = std::max(worst, ms);
  }
  state.counters["longest_turn_ms"] = benchmark::Counter(worst);
}
BENCHMARK(BM_WindowLongestTurn)->Arg(1 << 20)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Writing one field's new result into its widget: field 2's escapes of a
// mixed text, which differ from what the field showed by one character.
void BM_ShowResult(benchmark::State& state) {
  WindowUnderTest test;
  const FieldText text = runConversion(fieldRow(2).encode, mixedChineseText(state.range(0)));
  FieldText changed = text;
  changed[changed.size() / 2] = 'X';
  bool flip = false;
  for (auto _ : state) {
    test.window.setFieldText(2, flip ? changed : text);
    QCoreApplication::processEvents();
    flip = !flip;
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ShowResult)->Arg(1 << 10)->Arg(16 << 10)->Arg(64 << 10)->Arg(256 << 10)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace varnelo

int main(int argc, char* argv[]) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
