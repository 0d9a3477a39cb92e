// What the user did not touch keeps its bytes: line breaks of every kind, the
// index of a field's places, the undo history.
#include <gtest/gtest.h>

#include <QClipboard>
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
  EXPECT_NE(window.getFieldText(PLAIN_TEXT_FIELD), "hello world");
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
