#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>

#include "app/rules/field_rules.h"
#include "app/rules/selection_marks.h"
#include "app/window/field_edit.h"
#include "app/window/main_window.h"
#include "native/codepage936.h"
#include "tests/refresh/held_runner.h"

namespace varnelo {
namespace {

class SelectionMarkerTest : public testing::Test {
 protected:
  void SetUp() override {
    window.connect(rules);
    rules.showActivityIn(window);
    window.markSelections(marks, &runner);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    rules.onWindowCreated();
    runner.arrive();
  }

  // Field 1 holds the text, and every field its form.
  void typeIntoFieldOne(const char* utf8) {
    window.field(1)->setPlainText(QString::fromUtf8(utf8));
    QTest::keyRelease(window.field(1), Qt::Key_A);
    runner.arrive();
    QCoreApplication::processEvents();
  }

  // Selects shown units [from, to) of a field, as the mouse would, and lets
  // the work on its way land: a user's own text is read beside the window,
  // and its marks follow.
  void select(int field, int from, int to) {
    selectOnly(field, from, to);
    runner.arrive();
    QCoreApplication::processEvents();
  }
  void selectOnly(int field, int from, int to) {
    FieldEdit* edit = window.field(field);
    edit->setFocus();
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(edit->positionOf(from));
    cursor.setPosition(edit->positionOf(to), QTextCursor::KeepAnchor);
    edit->setTextCursor(cursor);
    QCoreApplication::processEvents();
  }

  // What the link box tells, as it reads.
  QString linkText() const {
    QTextDocument document;
    document.setHtml(window.linkBox()->text());
    return document.toPlainText();
  }

  // The text a field's mark covers; empty for none.
  QString markIn(int field) const {
    const QList<QTextEdit::ExtraSelection> selections = window.field(field)->extraSelections();
    if (selections.empty()) return {};
    const QTextCursor& cursor = selections.front().cursor;
    return window.field(field)->textBetween(cursor.selectionStart(), cursor.selectionEnd());
  }

  HeldRunner runner;
  MainWindow window;
  FieldRules rules{window, runner};
  SelectionMarks marks{rules};
};

// Field 14's form is text character for character: a character selected
// there is told as itself, where field 1 holds its Simplified form.
TEST_F(SelectionMarkerTest, ACharacterSelectedInFieldFourteenIsToldAsItself) {
  typeIntoFieldOne("发a");
  ASSERT_EQ(window.field(14)->toPlainText(), QString::fromUtf8("發a"));
  select(14, 0, 1);
  EXPECT_EQ(linkText(), QString::fromUtf8("U+767C 發  UTF-8 E7 99 BC  GBK B0 6C"));
  EXPECT_EQ(markIn(1), QString::fromUtf8("发"));
  select(14, 1, 2);
  EXPECT_EQ(linkText(), QString::fromUtf8("U+0061 a  UTF-8 61  GBK 61"));
  select(14, 0, 2);
  EXPECT_EQ(linkText(), "");  // two characters
  // Elsewhere a selection stands for field 1's character.
  select(2, 0, 6);  // \u53D1
  EXPECT_EQ(linkText(), QString::fromUtf8("U+53D1 发  UTF-8 E5 8F 91  GBK B7 A2"));
}

TEST_F(SelectionMarkerTest, ASelectionInFieldOneMarksItsFormInEveryField) {
  typeIntoFieldOne("中文abc");
  select(1, 1, 2);  // 文
  const std::vector<std::pair<int, const char*>> expected{
      {1, "文"},        {2, "\\u6587"},    {3, "\\U00006587"}, {4, "&#25991;"},        {5, "&#x6587;"},
      {6, ""},          {7, "\\xE6\\x96\\x87"}, {8, "\\346\\226\\207"}, {9, "5paH"}, {10, "=E6=96=87"},
      {11, "%E6%96%87"}, {12, "5paH"},   {13, "%u6587"},     {14, "文"},             {16, "?"},
      {17, "206,196"},   {18, "E69687"}};
  for (const auto& [field, mark] : expected) EXPECT_EQ(markIn(field), QString::fromUtf8(mark)) << "field " << field;
  // UTF-8 bytes read as code page 936 pair up across characters: AD E6, 96 87.
  const std::u16string acrossCharacters = decodeCp936("\xAD\xE6\x96\x87");
  EXPECT_EQ(markIn(15), QString::fromStdU16String(acrossCharacters));
  EXPECT_EQ(linkText(), QString::fromUtf8("U+6587 文  UTF-8 E6 96 87  GBK CE C4"));
  EXPECT_EQ(window.field(2)->extraSelections().front().format.background().color(), QColor(0xD0, 0x78, 0x00));  // orange

  // Punycode copies the basic characters only: "a" is marked, "文" never.
  select(1, 1, 3);
  EXPECT_EQ(markIn(6), "a");
  EXPECT_EQ(linkText(), "");  // two characters
}

// Field 1 shows a CR LF as one line break: a selection of either half of its
// form stands for the whole break, in every field and in the link box.
TEST_F(SelectionMarkerTest, HalfOfACrLfStandsForTheWholeLineBreak) {
  typeIntoFieldOne("a\r\nb");
  ASSERT_EQ(window.getFieldText(11), "a%0D%0Ab");
  for (const auto& [from, to] : {std::pair{4, 7}, std::pair{1, 4}}) {
    select(11, from, to);
    for (int field : {1, 6, 14, 15}) EXPECT_EQ(markIn(field), "\n") << "field " << field << " from " << from;
    EXPECT_EQ(markIn(11), "%0D%0A");
    EXPECT_EQ(markIn(18), "0D0A");
    EXPECT_EQ(linkText(), "U+000D U+000A  UTF-8 0D 0A  GBK 0D 0A");
  }
}

// With nothing selected, the link box tells the line break after the caret
// as the bytes it is, whatever kinds the text mixes.
TEST_F(SelectionMarkerTest, TheBreakAfterTheCaretIsToldAsItsOwnKind) {
  window.field(1)->setFocus();
  window.setFieldText(1, "a\nb\r\nc\rd");
  runner.arrive();
  const std::pair<int, const char*> expected[] = {
      {1, "U+000A  UTF-8 0A  GBK 0A"}, {3, "U+000D U+000A  UTF-8 0D 0A  GBK 0D 0A"}, {5, "U+000D  UTF-8 0D  GBK 0D"}};
  for (const auto& [position, facts] : expected) {
    select(1, position, position);
    EXPECT_EQ(linkText(), facts) << "at " << position;
  }
}

TEST_F(SelectionMarkerTest, ASelectionThatCutsAnEscapeMarksItsWholeCharacters) {
  typeIntoFieldOne("中文abc");
  select(2, 3, 8);  // "E2D\u6"
  EXPECT_EQ(markIn(1), QString::fromUtf8("中文"));
  EXPECT_EQ(markIn(2), "\\u4E2D\\u6587");
  EXPECT_EQ(markIn(9), "5Lit5paH");
  // The frame of the MIME word stands for no character.
  select(12, 0, 5);
  for (int field = 1; field <= FIELD_COUNT; ++field) EXPECT_EQ(markIn(field), "") << "field " << field;
}

TEST_F(SelectionMarkerTest, TheUsersOwnFormIsReadAsItsDecodeReadsIt) {
  // Wrapped Base64 typed into field 9: the line break stands for nothing,
  // a cut group for its whole characters.
  window.field(9)->setFocus();
  window.field(9)->setPlainText("5Lit\n5paH");
  QTest::keyRelease(window.field(9), Qt::Key_A);
  runner.arrive();
  QCoreApplication::processEvents();
  ASSERT_EQ(window.getFieldText(1), "\xD6\xD0\xCE\xC4");
  // Read beside the window: no mark until the reading lands.
  window.field(9)->selectAll();
  QCoreApplication::processEvents();
  EXPECT_TRUE(marks.reading(9));
  EXPECT_EQ(markIn(1), "");
  runner.arrive();
  QCoreApplication::processEvents();
  EXPECT_EQ(markIn(1), QString::fromUtf8("中文"));
  select(9, 4, 6);  // the line break and "5"
  EXPECT_EQ(markIn(1), QString::fromUtf8("文"));
  EXPECT_EQ(markIn(9), "5paH");
  EXPECT_EQ(markIn(2), "\\u6587");
  select(9, 4, 5);
  EXPECT_EQ(markIn(1), "");
  // From field 1, the user's own text is marked too.
  select(1, 0, 1);
  EXPECT_EQ(markIn(9), "5Lit");
}

TEST_F(SelectionMarkerTest, TheCaretInFieldOneTellsTheCharacterAfterIt) {
  typeIntoFieldOne("a中");
  select(1, 1, 1);
  EXPECT_EQ(linkText(), QString::fromUtf8("U+4E2D 中  UTF-8 E4 B8 AD  GBK D6 D0"));
  select(1, 0, 0);
  EXPECT_EQ(linkText(), QString::fromUtf8("U+0061 a  UTF-8 61  GBK 61"));
  for (int field = 1; field <= FIELD_COUNT; ++field) EXPECT_EQ(markIn(field), "") << "an empty selection, field " << field;
}

TEST_F(SelectionMarkerTest, APasteHintStaysOverACharactersFacts) {
  InlineRunner hints;
  window.offerPasteHints(hints);
  window.field(1)->setFocus();
  window.field(1)->selectAll();
  QGuiApplication::clipboard()->setText("5Lit5paH5piv5LiA56eN6K+t6KiA77yMVmFybmVsbw==");
  window.field(1)->paste();
  QTest::keyRelease(window.field(1), Qt::Key_V, Qt::ControlModifier);
  runner.arrive();
  QCoreApplication::processEvents();
  ASSERT_TRUE(linkText().contains("Base64"));
  select(1, 2, 2);
  EXPECT_TRUE(linkText().contains("Base64"));
  select(1, 2, 3);
  EXPECT_TRUE(linkText().contains("Base64"));
  EXPECT_EQ(markIn(2), "\\u0069");  // the marks come all the same
}

TEST_F(SelectionMarkerTest, AnEditClearsTheMarks) {
  typeIntoFieldOne("中文abc");
  select(1, 0, 2);
  ASSERT_EQ(markIn(2), "\\u4E2D\\u6587");
  window.field(1)->textCursor().insertText("x");
  QCoreApplication::processEvents();
  for (int field = 1; field <= FIELD_COUNT; ++field) EXPECT_EQ(markIn(field), "") << "field " << field;
}

TEST_F(SelectionMarkerTest, AWaitingFieldShowsItsMarkWhenItsResultLands) {
  window.field(1)->setPlainText(QString::fromUtf8("中文"));
  QTest::keyRelease(window.field(1), Qt::Key_A);
  runner.arriveOne();  // one field's result; the others wait
  QCoreApplication::processEvents();
  selectOnly(1, 0, 1);
  int marked = 0;
  for (int field = 2; field <= FIELD_COUNT; ++field) marked += !markIn(field).isEmpty();
  EXPECT_LE(marked, 2);  // the field that landed (and a field that wraps it)
  runner.arrive();
  QCoreApplication::processEvents();
  EXPECT_EQ(markIn(2), "\\u4E2D");
  EXPECT_EQ(markIn(9), "5Lit");
}

TEST_F(SelectionMarkerTest, AFieldScrollsToAMarkOutOfViewButTheSelectedFieldStays) {
  std::string lines;
  for (int i = 0; i < 400; ++i) lines += "中文abc\n";
  typeIntoFieldOne(lines.c_str());
  FieldEdit* plain = window.field(1);
  plain->verticalScrollBar()->setValue(plain->verticalScrollBar()->maximum());
  const int plainScroll = plain->verticalScrollBar()->value();
  ASSERT_EQ(window.field(2)->verticalScrollBar()->value(), 0);
  const int last = 400 * 6 - 2;  // "c" in the last line
  select(1, last, last + 1);
  EXPECT_EQ(plain->verticalScrollBar()->value(), plainScroll);
  FieldEdit* escapes = window.field(2);
  const QTextCursor mark = escapes->extraSelections().front().cursor;
  QTextCursor start(escapes->document());
  start.setPosition(mark.selectionStart());
  EXPECT_TRUE(escapes->viewport()->rect().intersects(escapes->cursorRect(start)));

  // A mark already in view is left where it is.
  const int escapesScroll = escapes->verticalScrollBar()->value();
  select(1, last - 1, last + 1);
  EXPECT_EQ(escapes->verticalScrollBar()->value(), escapesScroll);
}

}  // namespace
}  // namespace varnelo
