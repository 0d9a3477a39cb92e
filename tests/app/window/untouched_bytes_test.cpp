// What the user did not touch keeps its bytes: line breaks of every kind, the
// index of a field's places, the undo history.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QGuiApplication>
#include <QTest>
#include <functional>

#include "app/rules/field_rules.h"
#include "app/window/field_edit.h"
#include "app/window/field_view.h"
#include "app/window/main_window.h"
#include "display/field_display.h"
#include "tests/app/window/user_session.h"

namespace varnelo {
namespace {

class UntouchedBytes : public testing::Test {
 public:
  void SetUp() override {
    window.connect(rules);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    rules.onWindowCreated();
  }
  FieldEdit* field1() { return window.field(PLAIN_TEXT_FIELD); }
  void caretAt(int position) {
    QTextCursor cursor = field1()->textCursor();
    cursor.setPosition(position);
    field1()->setTextCursor(cursor);
  }
  void paste(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    field1()->paste();
    QCoreApplication::processEvents();
  }

  MainWindow window;
  FieldRules rules{window};
};

struct Edit {
  const char* name;
  FieldText before;
  std::function<void(UntouchedBytes&)> edit;
  FieldText after;
};

// Field 1 holds `before`; the edit is made with the focus in it.
const Edit EDITS[] = {
    {"TypingAtTheEndKeepsMixedBreaks", "a\nb\r\nc\rd",
     [](UntouchedBytes& t) {
       t.field1()->moveCursor(QTextCursor::End);
       QTest::keyClicks(t.field1(), "x");
     },
     "a\nb\r\nc\rdx"},
    {"EnterIsTheTextsOwnKind", "a\nb",
     [](UntouchedBytes& t) {
       t.field1()->moveCursor(QTextCursor::End);
       QTest::keyClick(t.field1(), Qt::Key_Return);
     },
     "a\nb\n"},
    {"EnterBeforeALoneCrLeavesItAfterTheCaret", "a\r\n\rb\r\n",
     [](UntouchedBytes& t) {
       t.caretAt(2);
       QTest::keyClick(t.field1(), Qt::Key_Return);
     },
     "a\r\n\r\n\rb\r\n"},
    {"APasteKeepsItsOwnBreaks", "a\r\nb",
     [](UntouchedBytes& t) {
       t.field1()->moveCursor(QTextCursor::End);
       t.paste("1\r2\n3\r\n4");
     },
     "a\r\nb1\r2\n3\r\n4"},
    {"ADropKeepsItsOwnBreaks", "a\r\nb",
     [](UntouchedBytes& t) {
       t.field1()->moveCursor(QTextCursor::End);
       dropText(t.field1(), t.field1()->cursorRect().center(), "1\n2\r\n3\r4");
       QCoreApplication::processEvents();
     },
     "a\r\nb1\n2\r\n3\r4"},
    {"APasteOverTheSameTextStillGivesItsBreaks", "a\r\nb",
     [](UntouchedBytes& t) {
       t.field1()->selectAll();
       t.paste("a\nb");
     },
     "a\nb"},
    {"ALongPastedLineKeepsItsBytes", "x\ny",
     [](UntouchedBytes& t) {
       t.field1()->moveCursor(QTextCursor::End);
       t.paste(QString(200000, u'a') + "\r\nb\rc");
       // It goes in cut into pieces (a block each), which show as one line.
       EXPECT_GT(t.field1()->document()->blockCount(), 200000 / FieldEdit::LINE_PIECE_LENGTH);
     },
     "x\ny" + FieldText(200000, 'a') + "\r\nb\rc"},
    {"DeletingALineKeepsTheOthers", "a\rb\nc\r\nd",
     [](UntouchedBytes& t) {
       t.caretAt(4);  // the start of "c"
       QTest::keyClick(t.field1(), Qt::Key_Backspace);
     },
     "a\rbc\r\nd"},
    {"ACrMetByAnLfIsOneBreak", "a\rx\nb",
     [](UntouchedBytes& t) {
       t.caretAt(3);  // after "x"
       QTest::keyClick(t.field1(), Qt::Key_Backspace);
     },
     "a\r\nb"},
};

void PrintTo(const Edit& edit, std::ostream* out) { *out << edit.name; }

class EditsKeepUntouchedBytes : public UntouchedBytes, public testing::WithParamInterface<Edit> {};

TEST_P(EditsKeepUntouchedBytes, AndShowWhatTheyHold) {
  const Edit& row = GetParam();
  window.setFieldText(PLAIN_TEXT_FIELD, row.before);
  field1()->setFocus();
  row.edit(*this);
  EXPECT_EQ(window.getFieldText(PLAIN_TEXT_FIELD), row.after);
  EXPECT_EQ(field1()->shownText().toStdU16String(), fieldTextToDisplay(row.after));
}

INSTANTIATE_TEST_SUITE_P(Field1, EditsKeepUntouchedBytes, testing::ValuesIn(EDITS),
                         [](const auto& info) { return std::string(info.param.name); });

// A form decoded from Base64 with an LF and a CR LF keeps both when field 1
// is typed into far from them: the hex of its UTF-8 bytes shows it.
TEST_F(UntouchedBytes, TypingKeepsTheBreaksADecodeGave) {
  window.field(9)->setFocus();
  window.field(9)->selectAll();
  QTest::keyClicks(window.field(9), "YQpiDQpj");
  ASSERT_EQ(window.getFieldText(PLAIN_TEXT_FIELD), "a\nb\r\nc");
  field1()->setFocus();
  field1()->moveCursor(QTextCursor::End);
  QTest::keyClicks(field1(), "x");
  EXPECT_EQ(window.getFieldText(18), "610A620D0A6378");
}

// A character code page 936 lacks shows as "?" as part of the edit that
// brought it: one undo takes back both, and the history stays.
TEST_F(UntouchedBytes, UndoTakesBackACharacterShownAsHeld) {
  field1()->setFocus();
  field1()->selectAll();
  QTest::keyClicks(field1(), "hello world");
  paste(QString::fromUtf8("😀"));
  ASSERT_EQ(window.getFieldText(PLAIN_TEXT_FIELD), "hello world?");
  QTest::keyClick(field1(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(window.getFieldText(PLAIN_TEXT_FIELD), "hello world");
  QTest::keyClick(field1(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(window.getFieldText(PLAIN_TEXT_FIELD), INITIAL_PLAIN_TEXT);
  QTest::keyClick(field1(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  QTest::keyClick(field1(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(window.getFieldText(PLAIN_TEXT_FIELD), "hello world?");
}

// A character pasted over the "?" it is held as changes no byte, and still
// shows as that "?".
TEST_F(UntouchedBytes, ACharacterPastedOverItsQuestionMarkShowsAsHeld) {
  window.setFieldText(PLAIN_TEXT_FIELD, "a?b");
  field1()->setFocus();
  caretAt(1);
  QTextCursor cursor = field1()->textCursor();
  cursor.setPosition(2, QTextCursor::KeepAnchor);
  field1()->setTextCursor(cursor);
  paste(QString::fromUtf8("😀"));
  EXPECT_EQ(window.getFieldText(PLAIN_TEXT_FIELD), "a?b");
  EXPECT_EQ(field1()->shownText(), "a?b");
}

// Undo and redo bring back the bytes the text had, line breaks of every kind.
TEST_F(UntouchedBytes, UndoAndRedoBringBackTheBytesOfLineBreaks) {
  window.setFieldText(PLAIN_TEXT_FIELD, "a\rb\nc");
  field1()->setFocus();
  caretAt(2);
  QTest::keyClick(field1(), Qt::Key_Backspace);
  ASSERT_EQ(window.getFieldText(PLAIN_TEXT_FIELD), "ab\nc");
  field1()->moveCursor(QTextCursor::End);
  paste("1\r2\r\n");
  ASSERT_EQ(window.getFieldText(PLAIN_TEXT_FIELD), "ab\nc1\r2\r\n");
  QTest::keyClick(field1(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(window.getFieldText(PLAIN_TEXT_FIELD), "ab\nc");
  QTest::keyClick(field1(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(window.getFieldText(PLAIN_TEXT_FIELD), "a\rb\nc");
  QTest::keyClick(field1(), Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(window.getFieldText(PLAIN_TEXT_FIELD), "ab\nc");
  QTest::keyClick(field1(), Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(window.getFieldText(PLAIN_TEXT_FIELD), "ab\nc1\r2\r\n");
}

// Each fault sequence of a change guessed back from the screen, in the real
// window: every undo and redo gives exact bytes, by every route.
class FieldHistoryRoutes : public UntouchedBytes {
 public:
  FieldText field1Bytes() { return window.getFieldText(PLAIN_TEXT_FIELD); }
  void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(field1(), key, modifiers); }
  void undo() { key(Qt::Key_Z, Qt::ControlModifier); }
  void redo() { key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }
  // Picks an action of the field's own context menu, as the user does.
  void fromMenu(const char* action) {
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), field1()->viewport()->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(field1()->viewport(), &event);
    QWidget* menu = QApplication::activePopupWidget();
    ASSERT_NE(menu, nullptr);
    QAction* picked = menu->findChild<QAction*>(action);
    ASSERT_NE(picked, nullptr);
    ASSERT_TRUE(picked->isEnabled());
    picked->trigger();
    menu->close();
    QCoreApplication::processEvents();
  }
};

TEST_F(FieldHistoryRoutes, AMovedStretchKeepsTheBreaksItPassed) {
  window.setFieldText(PLAIN_TEXT_FIELD, "B1\r2E");
  // A drag inside the field: one edit block that removes at one place and inserts at another.
  QTextCursor cursor(field1()->document());
  cursor.beginEditBlock();
  cursor.setPosition(0);
  cursor.setPosition(1, QTextCursor::KeepAnchor);
  cursor.removeSelectedText();
  cursor.movePosition(QTextCursor::End);
  cursor.insertText("B");
  cursor.endEditBlock();
  QCoreApplication::processEvents();  // a change without a key counts after it
  EXPECT_EQ(field1Bytes(), "1\r2EB");
  EXPECT_EQ(window.getFieldText(18), "310D324542");
}

TEST_F(FieldHistoryRoutes, UndoAfterALongTypedRunGivesBackTheBreakDeletedBeforeIt) {
  window.setFieldText(PLAIN_TEXT_FIELD, "a\rb");
  field1()->setFocus();
  key(Qt::Key_End, Qt::ControlModifier);
  key(Qt::Key_Left);
  key(Qt::Key_Backspace);
  ASSERT_EQ(field1Bytes(), "ab");
  QTest::keyClicks(field1(), "0123456789abcdefghij");
  undo();
  EXPECT_EQ(field1Bytes(), "ab");
  undo();
  EXPECT_EQ(field1Bytes(), "a\rb");
  redo();
  redo();
  EXPECT_EQ(field1Bytes(), "a0123456789abcdefghijb");
}

TEST_F(FieldHistoryRoutes, APasteThatChangesOnlyTheKindOfBreakIsUndoneAndRedone) {
  window.setFieldText(PLAIN_TEXT_FIELD, "a\r\nb");
  field1()->setFocus();
  field1()->selectAll();
  paste("a\nb");
  ASSERT_EQ(window.getFieldText(18), "610A62");
  undo();
  EXPECT_EQ(window.getFieldText(18), "610D0A62");
  redo();
  EXPECT_EQ(window.getFieldText(18), "610A62");
}

TEST_F(FieldHistoryRoutes, TheContextMenuUndoesAndRedoesExactBytes) {
  window.setFieldText(PLAIN_TEXT_FIELD, "ab");
  field1()->setFocus();
  field1()->moveCursor(QTextCursor::End);
  paste("1\r2");
  ASSERT_EQ(field1Bytes(), "ab1\r2");
  fromMenu("edit-undo");
  EXPECT_EQ(field1Bytes(), "ab");
  fromMenu("edit-redo");
  EXPECT_EQ(field1Bytes(), "ab1\r2");
  undo();
  redo();
  EXPECT_EQ(field1Bytes(), "ab1\r2");
}

TEST_F(FieldHistoryRoutes, AnUndoOfNothingLeavesEnterTheTextsOwnBreak) {
  // The first text is no step: there is nothing to undo.
  field1()->setFocus();
  undo();
  ASSERT_EQ(field1Bytes(), INITIAL_PLAIN_TEXT);
  window.setFieldText(PLAIN_TEXT_FIELD, "a\rb\n" + FieldText(2000, 'x'));
  caretAt(1);
  key(Qt::Key_Backspace);
  undo();
  ASSERT_EQ(field1Bytes(), "a\rb\n" + FieldText(2000, 'x'));
  undo();
  undo();  // past the first text: nothing
  EXPECT_EQ(field1Bytes(), INITIAL_PLAIN_TEXT);
  field1()->moveCursor(QTextCursor::End);
  key(Qt::Key_Return);
  EXPECT_EQ(field1Bytes(), FieldText(INITIAL_PLAIN_TEXT) + "\r\n");
}

TEST_F(FieldHistoryRoutes, FrameMarksInAPasteTakeNoBreakBytesFromTheBreaksAfterThem) {
  window.setFieldText(PLAIN_TEXT_FIELD, "x");
  field1()->setFocus();
  field1()->moveCursor(QTextCursor::End);
  paste(QString::fromUtf16(u"1\uFDD02\uFDD13\r4\n5"));
  EXPECT_EQ(field1Bytes(), "x1?2?3\r4\n5");
  EXPECT_EQ(field1()->shownText(), "x1?2?3\n4\n5");
}

TEST_F(FieldHistoryRoutes, ADecodesWriteIsAStepOfFieldOnesHistory) {
  field1()->setFocus();
  field1()->selectAll();
  QTest::keyClicks(field1(), "hello world");
  window.field(4)->setFocus();
  window.field(4)->selectAll();
  QTest::keyClicks(window.field(4), "<p>&#20013; ok</p>");
  ASSERT_NE(field1Bytes(), "hello world");
  const FieldText fourth = window.getFieldText(4);
  field1()->setFocus();
  undo();
  EXPECT_EQ(field1Bytes(), "hello world");
  EXPECT_EQ(window.getFieldText(18), "68656C6C6F20776F726C64");
  redo();
  EXPECT_EQ(field1Bytes(), "");
}

TEST_F(FieldHistoryRoutes, AKeyThatChangesNothingInFieldOneRewritesNoField) {
  window.field(2)->setFocus();
  window.field(2)->selectAll();
  QTest::keyClicks(window.field(2), "{\"msg\":\"\\u4f60\\u597d\"}");
  const FieldText second = window.getFieldText(2);
  ASSERT_EQ(second, "{\"msg\":\"\\u4f60\\u597d\"}");
  field1()->setFocus();
  key(Qt::Key_Home);
  EXPECT_EQ(window.getFieldText(2), second);
}

// A long line pasted goes in pieces, and the field keeps its history: an
// undo gives back the bytes before it, a redo the line's.
TEST_F(FieldHistoryRoutes, ALongPastedLineIsUndoneAndRedoneWhole) {
  window.setFieldText(PLAIN_TEXT_FIELD, "x\ry");
  field1()->setFocus();
  field1()->moveCursor(QTextCursor::End);
  paste(QString(100000, u'a') + "\r\nb");
  const FieldText pasted = "x\ry" + FieldText(100000, 'a') + "\r\nb";
  ASSERT_EQ(field1Bytes(), pasted);
  undo();
  EXPECT_EQ(field1Bytes(), "x\ry");
  EXPECT_EQ(field1()->document()->blockCount(), 2);
  redo();
  EXPECT_EQ(field1Bytes(), pasted);
  EXPECT_EQ(field1()->shownText().toStdU16String(), fieldTextToDisplay(pasted));
}

// A long pasted line of Chinese and emoji goes in pieces and shows its emoji
// as the "?" it holds. Pasted with the focus elsewhere (from the context
// menu), the rules read field 1 as the editor tells of the change: the
// change is in its bytes by then, and undo gives back the text before.
TEST_F(FieldHistoryRoutes, ALongPastedLineOfChineseAndEmojiKeepsItsBytes) {
  window.setFieldText(PLAIN_TEXT_FIELD, "x\ry");
  window.field(2)->setFocus();
  caretAt(1);
  QString line;
  FieldText held;
  for (int i = 0; i < 12000; ++i) {
    line += QString::fromUtf8("中文 😀 ");
    held += "\xD6\xD0\xCE\xC4 ? ";
  }
  ASSERT_GT(line.size(), 64 << 10);
  paste(line);
  const FieldText pasted = "x" + held + "\ry";
  ASSERT_EQ(field1Bytes(), pasted);
  EXPECT_EQ(field1()->shownText().toStdU16String(), fieldTextToDisplay(pasted));
  undo();
  EXPECT_EQ(field1Bytes(), "x\ry");
  EXPECT_EQ(field1()->shownText(), "x\ny");
}

// Read while the paste is still being made, field 1 hands out bytes it does
// not show yet ("?" for a character code page 936 lacks); once it shows them,
// they are its held text, with no second read.
TEST(FieldReadDuringAChange, HoldsTheReadBytesOnceItShowsThem) {
  MainWindow window;
  window.setFieldText(PLAIN_TEXT_FIELD, "ab");
  FieldView& view = window.view(PLAIN_TEXT_FIELD);
  FieldText readDuringChange;
  QObject::connect(&view, &FieldView::changedByUser, &view, [&] { readDuringChange = view.read(); });
  FieldEdit* field = window.field(PLAIN_TEXT_FIELD);
  QTextCursor cursor = field->textCursor();
  cursor.setPosition(1);
  field->setTextCursor(cursor);
  QGuiApplication::clipboard()->setText(QString::fromUtf8("😀"));
  field->paste();
  EXPECT_EQ(readDuringChange, "a?b");
  QCoreApplication::processEvents();
  EXPECT_FALSE(view.editedSinceRead());
  EXPECT_EQ(*view.heldText(), "a?b");
  EXPECT_EQ(field->shownText(), "a?b");
}

// A field's index of its places is made from the text it shows now, never
// one before it, even where a new text takes the old one's memory.
TEST_F(UntouchedBytes, TheIndexOfPlacesIsOfTheTextShownNow) {
  for (const FieldText& text : {FieldText("abc"), FieldText("0123456789"), FieldText("\xD6\xD0\xCE\xC4 0123456789")}) {
    window.setFieldText(14, text);
    EXPECT_EQ(window.view(14).displayIndex().displayOffsetOf(9), displayLength(std::string_view(text).substr(0, 9)));
  }
}

}  // namespace
}  // namespace varnelo
