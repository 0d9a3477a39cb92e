#include "app/window/field_view.h"
#include "app/window/main_window.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <algorithm>
#include <random>
#include <vector>

#include "display/field_display.h"
#include "app/window/field_edit.h"
#include "app/rules/field_rules.h"
#include "tests/app/window/user_session.h"

namespace varnelo {
namespace {

// Stands between the rules and the real window and records every write, with
// the source key the rules held at that moment.
class RecordingWindow : public FieldWindow {
 public:
  explicit RecordingWindow(MainWindow& window) : window_(window) {}
  void watch(const FieldRules& rules) { rules_ = &rules; }

  FieldText getFieldText(int field) override { return window_.getFieldText(field); }
  void setFieldText(int field, const FieldText& text) override {
    writes.push_back({field, rules_ ? rules_->currentSource() : ""});
    window_.setFieldText(field, text);
  }
  bool fieldHasFocus(int field) override { return window_.fieldHasFocus(field); }
  void setWindowTitle(const FieldText& title) override { window_.setWindowTitle(title); }

  struct Write {
    int field;
    SourceKey sourceDuringWrite;
  };
  std::vector<Write> writes;

 private:
  MainWindow& window_;
  const FieldRules* rules_ = nullptr;
};

class MainWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    window.connect(rules);
    recorder.watch(rules);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    rules.onWindowCreated();
    recorder.writes.clear();
  }

  void focus(int field) {
    window.field(field)->setFocus();
    QCoreApplication::processEvents();
  }

  // The fields written, in number order: conversions may finish in any order.
  std::vector<int> writtenFields() const {
    std::vector<int> fields;
    for (const auto& write : recorder.writes) fields.push_back(write.field);
    std::sort(fields.begin(), fields.end());
    return fields;
  }

  MainWindow window;
  RecordingWindow recorder{window};
  FieldRules rules{recorder};
};

std::vector<int> convertersExcept(int skipped) {
  std::vector<int> fields;
  for (int field = 2; field <= FIELD_COUNT; ++field)
    if (field != skipped) fields.push_back(field);
  return fields;
}

TEST_F(MainWindowTest, IsBuiltFromTheRegistry) {
  EXPECT_EQ(window.windowTitle(), QString::fromUtf8(WINDOW_TITLE));
  EXPECT_EQ(window.size(), QSize(CLIENT_WIDTH, CLIENT_HEIGHT));
  EXPECT_EQ(window.minimumSize(), window.maximumSize());
  EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
  for (const ConversionField& row : FIELD_REGISTRY) {
    SCOPED_TRACE(row.number);
    auto* edit = window.findChild<FieldEdit*>(QString::fromUtf8(row.control));
    ASSERT_EQ(edit, window.field(row.number));
    EXPECT_EQ(edit->geometry(), QRect(row.geometry.x, row.geometry.y, row.geometry.width, row.geometry.height));
    auto* label = window.findChild<QLabel*>(QString::fromUtf8(row.labelControl));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->geometry().topLeft(), QPoint(row.labelGeometry.x, row.labelGeometry.y));
  }
  // Drawn as stored, "&&" as "&" (the label has a buddy, which makes "&" a mnemonic).
  EXPECT_EQ(window.findChild<QLabel*>("标签4")->text(), "&&#XXXXX;");
  EXPECT_EQ(QAccessible::queryAccessibleInterface(window.findChild<QLabel*>("标签4"))->text(QAccessible::Name),
            "&#XXXXX;");
  EXPECT_EQ(window.getFieldText(1), "Varnelo");
  EXPECT_EQ(window.getFieldText(13), "Varnelo");  // escape leaves letters alone
  EXPECT_EQ(window.getFieldText(15), "Varnelo");
}

TEST_F(MainWindowTest, KeyReleaseInFieldOneRefreshesEveryConverterFieldOnceForEachNewText) {
  focus(1);
  QTest::keyClick(window.field(1), Qt::Key_End);
  window.field(1)->insertPlainText(" a b");  // typed, its key not yet up
  recorder.writes.clear();
  QTest::keyRelease(window.field(1), Qt::Key_B);
  EXPECT_EQ(writtenFields(), convertersExcept(0));
  EXPECT_EQ(window.getFieldText(1), "Varnelo a b");
  EXPECT_EQ(window.getFieldText(13), "Varnelo%20a%20b");

  // Keys that change nothing (arrows, Shift, Ctrl+C) recompute nothing.
  recorder.writes.clear();
  QTest::keyRelease(window.field(1), Qt::Key_Right);
  QTest::keyRelease(window.field(1), Qt::Key_Shift);
  EXPECT_TRUE(recorder.writes.empty());
}

TEST_F(MainWindowTest, AHeldKeyComesUpOnce) {
  focus(1);
  window.field(1)->insertPlainText("aaa");
  QTest::sendKeyEvent(QTest::KeyAction::Release, window.field(1), Qt::Key_A, 'a', Qt::NoModifier);
  const size_t afterOneRelease = recorder.writes.size();
  window.field(1)->insertPlainText("a");
  QKeyEvent repeated(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a", /*autorep=*/true);
  QCoreApplication::sendEvent(window.field(1), &repeated);
  EXPECT_EQ(afterOneRelease, 17u);
  EXPECT_EQ(recorder.writes.size(), afterOneRelease);
}

TEST_F(MainWindowTest, KeyReleaseInAConverterFieldDecodesIntoFieldOne) {
  focus(13);
  window.field(13)->selectAll();
  window.field(13)->insertPlainText("a%20b%");
  recorder.writes.clear();
  QTest::keyRelease(window.field(13), Qt::Key_Shift);

  ASSERT_FALSE(recorder.writes.empty());
  EXPECT_EQ(recorder.writes.front().field, 1);
  EXPECT_EQ(recorder.writes.front().sourceDuringWrite, "escape");
  std::vector<int> written = writtenFields();
  std::vector<int> refreshed(written.begin() + 1, written.end());
  EXPECT_EQ(refreshed, convertersExcept(13));
  for (const auto& write : recorder.writes) EXPECT_EQ(write.sourceDuringWrite, "escape");
  EXPECT_EQ(rules.currentSource(), "");
  EXPECT_EQ(window.getFieldText(1), "a b%");
  EXPECT_EQ(window.getFieldText(13), "a%20b%");  // left as typed, not re-encoded
  EXPECT_EQ(window.getFieldText(15), "a b%");
}

// A paste from the menu, an input method's commit and undo from the menu
// change a field without a key: each acts once, after it, as a key would.
TEST_F(MainWindowTest, AChangeWithoutAKeyActsOnceAfterIt) {
  focus(1);
  window.field(1)->moveCursor(QTextCursor::End);
  QInputMethodEvent commit(QString(), {});
  commit.setCommitString(QString::fromUtf8("中文"));
  QCoreApplication::sendEvent(window.field(1), &commit);
  EXPECT_TRUE(recorder.writes.empty());  // not before the change is done
  QCoreApplication::processEvents();
  EXPECT_EQ(writtenFields(), convertersExcept(0));
  EXPECT_EQ(window.getFieldText(18), runConversion(fieldRow(18).encode, "Varnelo\xD6\xD0\xCE\xC4"));

  recorder.writes.clear();
  QGuiApplication::clipboard()->setText("!");
  window.field(1)->paste();
  QCoreApplication::processEvents();
  EXPECT_EQ(window.getFieldText(13), "Varnelo%u4E2D%u6587%21");
  recorder.writes.clear();
  window.view(1).undo();  // as the context menu's Undo does
  QCoreApplication::processEvents();
  EXPECT_EQ(writtenFields(), convertersExcept(0));
  EXPECT_EQ(window.getFieldText(13), "Varnelo%u4E2D%u6587");

  // In a converter field: a decode.
  focus(13);
  QGuiApplication::clipboard()->setText("%u4E2D");
  window.field(13)->selectAll();
  window.field(13)->paste();
  QCoreApplication::processEvents();
  EXPECT_EQ(window.getFieldText(1), "\xD6\xD0");
}

// A character that code page 936 lacks (here outside the BMP) is shown as
// the "?" it is held as, so that later edits land where the user sees them.
TEST_F(MainWindowTest, AFieldShowsWhatItReadsBack) {
  focus(1);
  window.field(1)->selectAll();
  QGuiApplication::clipboard()->setText(QString::fromUtf8("I ❤️ 😀 abc"));
  window.field(1)->paste();
  QCoreApplication::processEvents();
  EXPECT_EQ(window.field(1)->shownText(), "I ?? ? abc");
  QTest::keyClick(window.field(1), Qt::Key_End);
  QTest::keyClick(window.field(1), Qt::Key_Backspace);
  EXPECT_EQ(window.getFieldText(1), "I ?? ? ab");
  EXPECT_EQ(window.getFieldText(18), "49203F3F203F206162");
}

TEST_F(MainWindowTest, WritingTheSameTextRaisesTextChangedAgain) {
  struct CountingEvents : FieldEvents {
    void onWindowCreated() override {}
    void onKeyReleased(int) override {}
    void onTextChanged(int field) override { changes += field == 1; }
    void onPlainTextChosen(const FieldText&) override {}
    int changes = 0;
  } counter;
  window.connect(counter);
  window.setFieldText(1, "Varnelo");
  window.setFieldText(1, "Varnelo");
  EXPECT_EQ(counter.changes, 2);
  window.connect(rules);
}

TEST_F(MainWindowTest, TheSameTextWrittenAgainIsNotShownAnewUnlessTheUserChangedIt) {
  window.setFieldText(9, "abc");
  window.field(9)->moveCursor(QTextCursor::End);
  window.setFieldText(9, "abc");
  EXPECT_EQ(window.field(9)->textCursor().position(), 3);

  focus(9);
  window.field(9)->insertPlainText(QString::fromUtf8("가"));  // not in code page 936
  EXPECT_EQ(window.getFieldText(9), "abc?");
  window.setFieldText(9, "abc?");
  EXPECT_EQ(window.field(9)->toPlainText(), "abc?");
}

// The key that moved the focus comes up in a field that still shows the
// form the program wrote: it changed nothing there, so nothing is decoded.
TEST_F(MainWindowTest, TabMovesTheFocusAndItsReleaseChangesNothing) {
  focus(16);
  QTest::keyPress(window.field(16), Qt::Key_Tab);
  ASSERT_TRUE(window.fieldHasFocus(13));
  QTest::keyRelease(window.field(13), Qt::Key_Tab);
  EXPECT_TRUE(recorder.writes.empty());
  QTest::keyClicks(window.field(13), "%41");
  ASSERT_FALSE(recorder.writes.empty());
  EXPECT_EQ(recorder.writes.front().sourceDuringWrite, "escape");
}

TEST_F(MainWindowTest, EnterInsertsACrLfLineBreak) {
  focus(1);
  QTest::keyClick(window.field(1), Qt::Key_End);
  QTest::keyClick(window.field(1), Qt::Key_Return);
  QTest::keyClicks(window.field(1), "x");
  EXPECT_EQ(window.getFieldText(1), "Varnelo\r\nx");
  EXPECT_EQ(window.getFieldText(13), "Varnelo%0D%0Ax");
}

TEST_F(MainWindowTest, LongRunsWithoutWhiteSpaceWrapAnywhereSoTheyCanBeLaidOut) {
  window.setFieldText(9, FieldText(5000, 'Q'));
  EXPECT_EQ(window.field(9)->wordWrapMode(), QTextOption::WrapAnywhere);
  window.setFieldText(9, "short words wrap at their boundaries");
  EXPECT_EQ(window.field(9)->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);

  QGuiApplication::clipboard()->setText(QString(5000, u'Q'));
  focus(9);
  window.field(9)->paste();
  EXPECT_EQ(window.field(9)->wordWrapMode(), QTextOption::WrapAnywhere);
}

TEST_F(MainWindowTest, LineFeedsOfADecodeSurviveTypingInFieldOne) {
  focus(9);
  window.field(9)->selectAll();
  window.field(9)->insertPlainText("YQpi");  // "a", LF, "b"
  QTest::keyRelease(window.field(9), Qt::Key_I);
  ASSERT_EQ(window.getFieldText(1), "a\nb");
  focus(1);
  QTest::keyClick(window.field(1), Qt::Key_End, Qt::ControlModifier);
  QTest::keyClick(window.field(1), Qt::Key_Exclam);
  EXPECT_EQ(window.getFieldText(1), "a\nb!");
  EXPECT_EQ(window.getFieldText(18), "610A6221");
}

TEST_F(MainWindowTest, ALongTextChangedInOneStretchIsEditedInPlace) {
  FieldText text;
  for (int i = 0; i < 3000; ++i) text += "\xD6\xD0" "abc\r\n\\u4E2D";
  window.setFieldText(10, text);
  window.field(10)->verticalScrollBar()->setValue(40);
  FieldText changed = text;
  changed.replace(20000, 7, "X\r\nY\xCE\xC4");
  window.setFieldText(10, changed);
  EXPECT_TRUE(window.field(10)->shownText().toStdU16String() == fieldTextToDisplay(changed));
  EXPECT_EQ(window.field(10)->verticalScrollBar()->value(), 40);  // a whole new text would start at the top
  changed.erase(0, 5);
  window.setFieldText(10, changed);
  EXPECT_TRUE(window.field(10)->shownText().toStdU16String() == fieldTextToDisplay(changed));
}

// A Base64 form after an edit: every letter after it changed, in a line cut
// into pieces. Only the changed tail is rebuilt, cut as a whole text would be;
// the view and the cursor before it stay where they were.
TEST_F(MainWindowTest, ALongChangedTailIsEditedInPlaceInPieces) {
  const auto repeated = [](const char* group, size_t length) {
    FieldText text;
    while (text.size() < length) text += group;
    return text;
  };
  const FieldText text = repeated("AB12", 40000);
  window.setFieldText(9, text);
  FieldEdit* edit = window.field(9);
  QTextCursor cursor = edit->textCursor();
  cursor.setPosition(10);
  edit->setTextCursor(cursor);
  edit->verticalScrollBar()->setValue(5);
  const FieldText changed = text.substr(0, 20001) + "x" + repeated("CD34", 30000);
  window.setFieldText(9, changed);
  EXPECT_TRUE(window.getFieldText(9) == changed);
  EXPECT_TRUE(edit->shownText().toStdU16String() == fieldTextToDisplay(changed));
  EXPECT_EQ(edit->verticalScrollBar()->value(), 5);
  EXPECT_EQ(edit->textCursor().position(), 10);
  for (QTextBlock block = edit->document()->firstBlock(); block.isValid(); block = block.next())
    EXPECT_LE(block.length() - 1, 2 * FieldEdit::LINE_PIECE_LENGTH);
  edit->selectAll();
  edit->copy();
  EXPECT_TRUE(QGuiApplication::clipboard()->text().toStdU16String() == fieldTextToDisplay(changed));
}

// A text of megabytes is shown a step at a time, greyed until it is all
// there; whatever the user does to such a field acts on the whole text.
TEST_F(MainWindowTest, ALongTextIsShownInStepsAndWholeBeforeTheUserActs) {
  FieldText text;
  while (text.size() < (3 << 20)) text += "\\u4E2D\\u6587 ";
  window.setFieldText(2, text);
  EXPECT_TRUE(window.showsTextInSteps());
  EXPECT_LT(static_cast<size_t>(window.field(2)->document()->characterCount()), text.size());
  EXPECT_TRUE(window.getFieldText(2) == text);
  EXPECT_NE(window.field(2)->palette().color(QPalette::Text), QColor(Qt::black));
  while (window.showsTextInSteps()) QCoreApplication::processEvents();
  EXPECT_TRUE(window.field(2)->shownText().toStdU16String() == fieldTextToDisplay(text));
  EXPECT_EQ(window.field(2)->palette().color(QPalette::Text), QColor(Qt::black));

  window.setFieldText(3, text);
  focus(3);
  QTest::keyClick(window.field(3), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(window.field(3), Qt::Key_Delete);
  EXPECT_EQ(window.getFieldText(3), "");
  EXPECT_FALSE(window.showsTextInSteps());
}

// The document keeps a deleted stretch's block with the state of its last
// part: deleting from one piece into the next must not turn the line break
// before the first into a join.
TEST_F(MainWindowTest, DeletingAcrossAJoinKeepsTheLineBreakBeforeIt) {
  const FieldText a(1500, 'a'), b(1500, 'b');
  window.setFieldText(2, a + "\r\n" + b);
  FieldEdit* edit = window.field(2);
  focus(2);
  const int piece = static_cast<int>(FieldEdit::LINE_PIECE_LENGTH);
  const int bStart = 1500 + 2;  // a's two pieces and their join, then the line break
  QTextCursor cursor = edit->textCursor();
  cursor.setPosition(bStart + 10);
  cursor.setPosition(bStart + piece + 1 + 10, QTextCursor::KeepAnchor);  // past b's join
  edit->setTextCursor(cursor);
  QTest::keyClick(edit, Qt::Key_Delete);
  const FieldText expected = a + "\r\n" + b.substr(0, 10) + b.substr(piece + 10);
  EXPECT_TRUE(window.getFieldText(2) == expected);
  edit->selectAll();
  edit->copy();
  EXPECT_TRUE(QGuiApplication::clipboard()->text().toStdU16String() == fieldTextToDisplay(expected));
}

// A field the user edits is read back in part: only the stretch the edits
// touched, the rest kept from the bytes before. That must be what reading the
// whole field gives, over line breaks, joins between pieces and double-byte text.
TEST_F(MainWindowTest, AnEditReadBackInPartIsWhatTheWholeFieldReadsAs) {
  FieldText text;
  for (int line = 0; line < 40; ++line) {
    text += line % 3 ? "\xD6\xD0\xCE\xC4 words " : FieldText(1500, 'x');
    text += "\r\n";
  }
  window.setFieldText(2, text);
  FieldEdit* edit = window.field(2);
  std::mt19937 random(5);
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE(round);
    for (int edits = 0; edits <= round % 3; ++edits) {  // one to three edits per read
      const int end = edit->document()->characterCount() - 1;
      QTextCursor cursor(edit->document());
      cursor.setPosition(std::uniform_int_distribution<int>(0, end)(random));
      switch (std::uniform_int_distribution<int>(0, 3)(random)) {
        case 0: cursor.insertText(QString::fromUtf16(u"y\u6587")); break;
        case 1: cursor.insertText("\n"); break;
        case 2: cursor.deletePreviousChar(); break;
        case 3:
          cursor.setPosition(std::min(end, cursor.position() + 1500), QTextCursor::KeepAnchor);
          cursor.removeSelectedText();
          break;
      }
    }
    const FieldText before = text;
    text = window.getFieldText(2);
    EXPECT_TRUE(text == displayToFieldText(edit->shownText().toStdU16String(), lineBreakOf(before)));
  }
}

TEST_F(MainWindowTest, APastedFormOffersToDecodeItInItsField) {
  InlineRunner runner;
  window.offerPasteHints(runner);
  const QString base64 = "5Lit5paH5piv5LiA56eN6K+t6KiA77yMVmFybmVsbw==";
  focus(1);
  window.field(1)->selectAll();
  QGuiApplication::clipboard()->setText(base64);
  window.field(1)->paste();
  QTest::keyRelease(window.field(1), Qt::Key_V, Qt::ControlModifier);
  QCoreApplication::processEvents();  // the hint is worked out once the paste is in
  ASSERT_TRUE(window.linkBox()->text().contains("Base64"));

  emit window.linkBox()->linkActivated("decode");
  EXPECT_TRUE(window.fieldHasFocus(9));
  EXPECT_EQ(window.getFieldText(9), base64.toStdString());
  EXPECT_EQ(window.getFieldText(1), "\xD6\xD0\xCE\xC4\xCA\xC7\xD2\xBB\xD6\xD6\xD3\xEF\xD1\xD4\xA3\xAC" "Varnelo");
  EXPECT_EQ(window.getFieldText(13), runConversion(fieldRow(13).encode, window.getFieldText(1)));
  EXPECT_TRUE(window.linkBox()->text().isEmpty());

  // Clicked while its field still shows a long text in steps: the field then
  // holds and shows the pasted text alone.
  focus(1);
  window.field(1)->selectAll();
  window.field(1)->paste();
  QCoreApplication::processEvents();
  ASSERT_FALSE(window.linkBox()->text().isEmpty());
  window.setFieldText(9, FieldText(3 << 20, 'Q'));
  ASSERT_TRUE(window.showsTextInSteps());
  emit window.linkBox()->linkActivated("decode");
  while (window.showsTextInSteps()) QCoreApplication::processEvents();
  EXPECT_EQ(window.getFieldText(9), base64.toStdString());
  EXPECT_EQ(window.field(9)->shownText(), base64);

  // Plain text offers nothing.
  focus(1);
  window.field(1)->selectAll();
  QGuiApplication::clipboard()->setText("plain words");
  window.field(1)->paste();
  QCoreApplication::processEvents();
  EXPECT_TRUE(window.linkBox()->text().isEmpty());
}

// Text dropped near a line's end carries the caret past the line's old end
// (here the end of a long line's first piece).
TEST_F(MainWindowTest, ADropNearALinesEndGoesIn) {
  const FieldText line(2000, 'a');
  window.setFieldText(1, line);
  FieldEdit* edit = window.field(1);
  const int at = static_cast<int>(FieldEdit::LINE_PIECE_LENGTH) - 10;
  QTextCursor place(edit->document());
  place.setPosition(at);
  edit->setTextCursor(place);
  const QPoint point = edit->cursorRect().center();
  ASSERT_EQ(edit->cursorForPosition(point).position(), at);
  dropText(edit, point, QString(20, 'X'));
  QCoreApplication::processEvents();
  EXPECT_TRUE(window.getFieldText(1) == FieldText(line).insert(static_cast<size_t>(at), 20, 'X'));
}

TEST_F(MainWindowTest, EscapeClosesTheWindow) {
  focus(5);
  QTest::keyClick(window.field(5), Qt::Key_Escape);
  EXPECT_FALSE(window.isVisible());
}

TEST_F(MainWindowTest, WrittenBytesComeBackExactlyAndSurviveAnEdit) {
  // The UTF-8 bytes of "中" and a lone CR are not text a widget can hold as such.
  const FieldText written = "\xE4\xB8\xAD\r";
  window.setFieldText(15, written);
  EXPECT_EQ(window.getFieldText(15), written);

  focus(15);
  QTest::keyClick(window.field(15), Qt::Key_Home);
  QTest::keyClicks(window.field(15), "A");
  EXPECT_EQ(window.getFieldText(15), "A\xE4\xB8\xAD\r");
  QTest::keyRelease(window.field(15), Qt::Key_A);
  EXPECT_EQ(window.getFieldText(1), "A\xD6\xD0\r");
}

TEST_F(MainWindowTest, ALongLineIsShownInPiecesThatReadBackAndCopyWithoutBreaks) {
  // Three pieces of escapes with no white space, then a short line.
  FieldText line;
  for (int i = 0; i < 2000; ++i) line += "\\u4E2D";
  const FieldText written = line + "\r\nend";
  window.setFieldText(2, written);
  FieldEdit* edit = window.field(2);
  EXPECT_GT(edit->document()->blockCount(), 3);
  EXPECT_TRUE(window.getFieldText(2) == written);

  edit->selectAll();
  edit->copy();
  EXPECT_TRUE(QGuiApplication::clipboard()->text().toStdString() == line + "\nend");

  // Enter inside a piece breaks the line; Backspace and Delete next to a join
  // delete the characters the user sees there, and join nothing else.
  // (Document positions count the join after the first piece.)
  focus(2);
  const size_t piece = FieldEdit::LINE_PIECE_LENGTH;
  QTextCursor cursor = edit->textCursor();
  cursor.setPosition(static_cast<int>(piece) + 2);
  edit->setTextCursor(cursor);
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_TRUE(window.getFieldText(2) == line.substr(0, piece + 1) + "\r\n" + line.substr(piece + 1) + "\r\nend");
  cursor.setPosition(static_cast<int>(piece) + 1);
  edit->setTextCursor(cursor);
  QTest::keyClick(edit, Qt::Key_Backspace);
  QTest::keyClick(edit, Qt::Key_Backspace);
  QTest::keyClick(edit, Qt::Key_Delete);
  EXPECT_TRUE(window.getFieldText(2) == line.substr(0, piece - 2) + "\r\n" + line.substr(piece + 1) + "\r\nend");
}

}  // namespace
}  // namespace varnelo
