#include "app/window/accessibility.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QHelpEvent>
#include <QLabel>
#include <QTest>
#include <QToolTip>
#include <QTranslator>
#include <vector>

#include "app/rules/field_rules.h"
#include "app/rules/selection_marks.h"
#include "app/window/field_edit.h"
#include "app/window/field_tips.h"
#include "app/window/link_box.h"
#include "app/window/main_window.h"
#include "app/window/notices.h"
#include "tests/app/window/user_session.h"
#include "tests/refresh/held_runner.h"

namespace varnelo {
namespace {

const QString BASE64 = "5Lit5paH5piv5LiA56eN6K+t6KiA77yMVmFybmVsbw==";

// The window as assistive technology reads it, through Qt's own accessibility
// interfaces (no bus), with results arriving when the test lets them.
class AccessibilityTest : public testing::Test {
 protected:
  void SetUp() override {
    window.connect(rules);
    rules.showActivityIn(window);
    window.markSelections(marks);
    window.offerPasteHints(hints);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    rules.onWindowCreated();
    runner.arrive();
  }

  static QAccessibleInterface* accessible(QObject* object) { return QAccessible::queryAccessibleInterface(object); }
  QLabel* labelOf(int field) const {
    return window.findChild<QLabel*>(QString::fromUtf8(fieldRow(field).labelControl));
  }
  int focusedField() const {
    for (int field = 1; field <= FIELD_COUNT; ++field)
      if (window.field(field)->hasFocus()) return field;
    return 0;
  }
  void paste(const QString& text) {
    runner.arrive();  // field 1 takes no paste while a decode is on its way
    window.field(1)->setFocus();
    window.field(1)->selectAll();
    QGuiApplication::clipboard()->setText(text);
    window.field(1)->paste();
    QTest::keyRelease(window.field(1), Qt::Key_V, Qt::ControlModifier);
    runner.arrive();
    QCoreApplication::processEvents();
  }
  // Moves the caret of field 1 (or selects `length` characters from it), as keys do.
  void select(int at, int length) {
    QTextCursor cursor = window.field(1)->textCursor();
    cursor.setPosition(at);
    cursor.setPosition(at + length, QTextCursor::KeepAnchor);
    window.field(1)->setTextCursor(cursor);
    QCoreApplication::processEvents();
  }

  HeldRunner runner;
  InlineRunner hints;
  MainWindow window;
  FieldRules rules{window, runner};
  SelectionMarks marks{rules};
};

TEST_F(AccessibilityTest, EveryFieldIsNamedDescribedAndLabelled) {
  for (const ConversionField& row : FIELD_REGISTRY) {
    SCOPED_TRACE(row.number);
    QAccessibleInterface* field = accessible(window.field(row.number));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->role(), QAccessible::EditableText);
    EXPECT_EQ(field->text(QAccessible::Name), QString::number(row.number) + " " + row.name);
    // The explanation as it is read: no markup, "&#20013;" as written.
    EXPECT_EQ(field->text(QAccessible::Description).toStdString(), row.about);
    const QAccessible::State state = field->state();
    EXPECT_TRUE(state.multiLine && state.editable && state.focusable);
    EXPECT_FALSE(state.readOnly || state.busy);

    QLabel* label = labelOf(row.number);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->buddy(), window.field(row.number));
    EXPECT_EQ(accessible(label)->text(QAccessible::Name).toStdString(), drawnLabel(row.label));
    const auto labelledBy = field->relations(QAccessible::Label);
    ASSERT_EQ(labelledBy.size(), 1);
    EXPECT_EQ(labelledBy.front().first->object(), label);

    // Hovering the field explains it as hovering its label does.
    QHelpEvent hover(QEvent::ToolTip, QPoint(5, 5), window.field(row.number)->viewport()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(window.field(row.number)->viewport(), &hover);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), labelOf(row.number)->toolTip());
    QToolTip::hideText();
  }
  EXPECT_EQ(accessible(window.field(9))->text(QAccessible::Name), "9 Base64");
}

TEST_F(AccessibilityTest, ChineseNamesAndDescriptions) {
  const std::unique_ptr<QTranslator> translator = windowTranslator(QLocale("zh_CN"));
  ASSERT_NE(translator, nullptr);
  QCoreApplication::installTranslator(translator.get());
  const MainWindow chinese;
  QCoreApplication::removeTranslator(translator.get());
  const char* const names[FIELD_COUNT] = {
      "1 纯文本",          "2 UTF-16 转义",           "3 码位转义",          "4 十进制字符引用",
      "5 十六进制字符引用", "6 Punycode",              "7 UTF-8 十六进制转义", "8 UTF-8 八进制转义",
      "9 Base64",          "10 Quoted-printable",     "11 URL 编码",         "12 MIME 编码字",
      "13 ECMAScript escape 转义", "14 繁体中文",     "15 UTF-8 读作 GBK",   "16 字节读作 UTF-16LE",
      "17 代码页 936 字节集", "18 UTF-8 十六进制"};
  for (const ConversionField& row : FIELD_REGISTRY) {
    SCOPED_TRACE(row.number);
    QAccessibleInterface* field = accessible(chinese.field(row.number));
    EXPECT_EQ(field->text(QAccessible::Name), QString::fromUtf8(names[row.number - 1]));
    EXPECT_NE(field->text(QAccessible::Description).toStdString(), row.about);
  }
}

TEST_F(AccessibilityTest, TabGoesColumnByColumnTopToBottomThenToTheHint) {
  const std::vector<int> shown{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 18, 17, 15, 16, 13, 14};
  window.field(1)->setFocus();
  std::vector<int> visited{focusedField()};
  for (size_t i = 1; i < shown.size(); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    visited.push_back(focusedField());
  }
  EXPECT_EQ(visited, shown);
  // Without a hint, Tab goes round to field 1; Shift+Tab goes back.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(focusedField(), 1);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  EXPECT_EQ(focusedField(), 14);

  // A hint stands after field 14; Enter follows it, as Space does.
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
    paste(BASE64);
    ASSERT_TRUE(window.linkBox()->offersHint());
    window.field(14)->setFocus();
    QTest::keyClick(window.field(14), Qt::Key_Tab);
    ASSERT_TRUE(window.linkBox()->hasFocus());
    QTest::keyClick(window.linkBox(), Qt::Key_Backtab);
    EXPECT_EQ(focusedField(), 14);
    QTest::keyClick(window.field(14), Qt::Key_Tab);
    QTest::keyClick(window.linkBox(), key);
    runner.arrive();
    EXPECT_EQ(focusedField(), 9);
    EXPECT_EQ(window.getFieldText(9), BASE64.toStdString());
    EXPECT_EQ(window.getFieldText(1), "\xD6\xD0\xCE\xC4\xCA\xC7\xD2\xBB\xD6\xD6\xD3\xEF\xD1\xD4\xA3\xAC" "Varnelo");
    EXPECT_FALSE(window.linkBox()->offersHint());
    EXPECT_EQ(window.linkBox()->focusPolicy(), Qt::NoFocus);
  }
}

// The events that tell of these changes are checked on the AT-SPI bus
// (tests/app/accessibility_bus_test.py): the offscreen platform has no bridge.
TEST_F(AccessibilityTest, AWaitingFieldIsReadOnlyAndBusy) {
  window.field(1)->setPlainText("abc");
  QTest::keyRelease(window.field(1), Qt::Key_C);
  const QAccessible::State waiting = accessible(window.field(9))->state();
  EXPECT_TRUE(waiting.readOnly && waiting.busy);
  EXPECT_FALSE(waiting.editable);
  EXPECT_TRUE(waiting.multiLine);
  runner.arrive();
  const QAccessible::State ready = accessible(window.field(9))->state();
  EXPECT_TRUE(ready.editable);
  EXPECT_FALSE(ready.readOnly || ready.busy);
}

TEST_F(AccessibilityTest, TheLinkBoxIsAStatusBarWhoseHintHasAPressAction) {
  paste(BASE64);
  QAccessibleInterface* link = accessible(window.linkBox());
  EXPECT_EQ(link->role(), QAccessible::StatusBar);
  EXPECT_EQ(link->text(QAccessible::Name), QString::fromUtf8("looks like Base64 → decode"));
  EXPECT_TRUE(link->state().focusable);
  ASSERT_TRUE(link->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
  link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  runner.arrive();
  EXPECT_EQ(window.getFieldText(9), BASE64.toStdString());
  EXPECT_FALSE(link->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
  EXPECT_FALSE(link->state().focusable);

  // A character's facts are its name then, as plain text.
  window.field(1)->setFocus();
  select(0, 1);
  EXPECT_EQ(link->text(QAccessible::Name), QString::fromUtf8("U+4E2D 中  UTF-8 E4 B8 AD  GBK D6 D0"));
}

TEST_F(AccessibilityTest, F1AndShiftF1ExplainTheFocusedField) {
  const auto explanationShown = [] {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (widget->inherits("QWhatsThat") && widget->isVisible()) return true;
    return false;
  };
  for (const QKeyCombination key : {QKeyCombination(Qt::Key_F1), QKeyCombination(Qt::ShiftModifier, Qt::Key_F1)}) {
    window.field(9)->setFocus();
    ASSERT_FALSE(explanationShown());
    QTest::keyClick(window.field(9), key.key(), key.keyboardModifiers());
    QCoreApplication::processEvents();
    EXPECT_TRUE(explanationShown()) << key.toCombined();
    // The explanation shown is field 9's, as a screen reader reads it.
    QWidget* shown = QApplication::activePopupWidget();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(accessible(shown)->text(QAccessible::Description).toStdString(), fieldRow(9).about);
    EXPECT_EQ(accessible(shown)->text(QAccessible::Name), "9 Base64");
    QTest::keyClick(QApplication::activePopupWidget() ? QApplication::activePopupWidget() : window.field(9),
                    Qt::Key_Escape);
    QCoreApplication::processEvents();
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (widget->inherits("QWhatsThat")) widget->close();
    QCoreApplication::processEvents();
  }
}

// After a paste or a drop that brings no hint, the box tells of characters again.
TEST_F(AccessibilityTest, APasteOrDropWithoutAHintLeavesTheFactsShowing) {
  paste(QString::fromUtf8("hello 中文"));
  EXPECT_FALSE(window.linkBox()->offersHint());
  select(6, 1);
  EXPECT_EQ(window.linkBox()->spoken(), QString::fromUtf8("U+4E2D 中  UTF-8 E4 B8 AD  GBK D6 D0"));
  select(0, 0);
  EXPECT_EQ(window.linkBox()->spoken(), "U+0068 h  UTF-8 68  GBK 68");

  window.field(1)->setFocus();
  select(0, 0);
  dropText(window.field(1), window.field(1)->cursorRect().center(), QString::fromUtf8("文"));
  QCoreApplication::processEvents();
  runner.arrive();
  ASSERT_TRUE(window.getFieldText(1).find("\xCE\xC4") != FieldText::npos);  // the drop went in
  select(0, 1);
  EXPECT_EQ(window.linkBox()->spoken(), QString::fromUtf8("U+6587 文  UTF-8 E6 96 87  GBK CE C4"));
}

// A character field 1 cannot hold shows as "?", and the box says so.
TEST_F(AccessibilityTest, ACharacterShownAsAQuestionMarkIsToldOf) {
  window.field(1)->setFocus();
  window.field(1)->selectAll();
  window.field(1)->insertPlainText(QString::fromUtf8("a😀b"));
  QTest::keyRelease(window.field(1), Qt::Key_B);
  runner.arrive();
  QCoreApplication::processEvents();
  EXPECT_EQ(window.getFieldText(1), "a?b");
  const QString notice = QString::fromUtf8("😀 (U+1F600) is not in code page 936: 1 character shown as \"?\"");
  EXPECT_EQ(window.linkBox()->spoken(), notice);
  EXPECT_EQ(accessible(window.linkBox())->text(QAccessible::Name), notice);
  // It stays until the user moves the caret, or edits field 1 again.
  QCoreApplication::processEvents();
  EXPECT_EQ(window.linkBox()->spoken(), notice);
  select(0, 1);
  QCoreApplication::processEvents();
  EXPECT_NE(window.linkBox()->spoken(), notice);

  // Pasted, too.
  paste(QString::fromUtf8("가나"));
  EXPECT_EQ(window.linkBox()->spoken(),
            QString::fromUtf8("가 (U+AC00) and other characters are not in code page 936: 2 characters shown as \"?\""));
}

// A field left empty because its form cannot hold the text says why: in its
// description, and in the link box while it has the focus.
TEST_F(AccessibilityTest, AFieldLeftEmptySaysWhy) {
  const FieldText overflowing = FieldText(32845, 'a') + "\xA3\xA4";  // past Punycode's bound
  window.field(1)->setFocus();
  window.setFieldText(1, overflowing);
  QTest::keyRelease(window.field(1), Qt::Key_A);
  runner.arrive();
  QCoreApplication::processEvents();
  ASSERT_EQ(window.getFieldText(6), "");
  const QString why = "6 Punycode is empty: the text is too long for this form";
  EXPECT_TRUE(accessible(window.field(6))->text(QAccessible::Description).startsWith(why + ". "));
  EXPECT_NE(window.linkBox()->spoken(), why);
  window.field(6)->setFocus();
  QCoreApplication::processEvents();
  EXPECT_EQ(window.linkBox()->spoken(), why);
  // It goes with the focus, and comes back with it.
  window.field(7)->setFocus();
  QCoreApplication::processEvents();
  EXPECT_EQ(window.linkBox()->spoken(), "");
  window.field(6)->setFocus();
  QCoreApplication::processEvents();
  EXPECT_EQ(window.linkBox()->spoken(), why);

  window.field(1)->setFocus();
  window.setFieldText(1, "short");
  QTest::keyRelease(window.field(1), Qt::Key_A);
  runner.arrive();
  QCoreApplication::processEvents();
  EXPECT_EQ(accessible(window.field(6))->text(QAccessible::Description).toStdString(), fieldRow(6).about);
  EXPECT_NE(window.linkBox()->spoken(), why);
}

// What a decode left out is told in the strip, which a screen reader hears,
// until field 1 changes again; a decode that took everything says nothing.
TEST_F(AccessibilityTest, ADecodeThatLeftSomethingOutSaysWhat) {
  const auto type = [&](int field, const char* text) {
    window.field(field)->setFocus();
    window.field(field)->selectAll();
    window.field(field)->insertPlainText(QString::fromUtf8(text));
    QTest::keyRelease(window.field(field), Qt::Key_F);
    runner.arrive();
    QCoreApplication::processEvents();
  };
  type(11, "discount 50% off");
  ASSERT_EQ(window.getFieldText(1), "discount 50ff");
  const QString told = R"(11 %XX   URL: "% o" is not an escaped byte: left out)";
  EXPECT_EQ(window.linkBox()->spoken(), told);
  EXPECT_EQ(accessible(window.linkBox())->text(QAccessible::Name), told);
  type(9, "5Lit");
  EXPECT_EQ(window.getFieldText(1), "\xD6\xD0");
  EXPECT_NE(window.linkBox()->spoken(), told);

  type(11, "discount 50% off");
  EXPECT_EQ(window.linkBox()->spoken(), told);
  type(1, "x");
  EXPECT_NE(window.linkBox()->spoken(), told);
}

// The Chinese interface tells every part of an account in Chinese.
TEST(DecodeAccountNotice, ChineseTranslationCoversEverySentence) {
  const std::unique_ptr<QTranslator> translator = windowTranslator(QLocale("zh_CN"));
  ASSERT_NE(translator, nullptr);
  for (const char* sentence : accountSentences())
    EXPECT_FALSE(translator->translate(NOTICES_CONTEXT, sentence).isEmpty()) << sentence;
  QCoreApplication::installTranslator(translator.get());
  DecodeAccount account;
  account.strayPieces = 2;
  account.firstStray = u"<p>";
  account.cutAfter = 0;
  const QString told = decodeAccountNotice(fieldRow(4), account);
  QCoreApplication::removeTranslator(translator.get());
  EXPECT_EQ(told, QString::fromUtf8("4 &#XXXXX;：“<p>”及另外 1 段不是字符引用：字段 1 在它们之前结束"));
}

// A long one-line result is shown in pieces; assistive technology reads
// the text a copy gives, with offsets in its characters.
TEST_F(AccessibilityTest, AFieldsTextHasNoBreaksWhereItsLongLineIsCut) {
  window.field(1)->setFocus();
  window.setFieldText(1, FieldText(2250, 'a'));
  QTest::keyRelease(window.field(1), Qt::Key_A);
  runner.arrive();
  QString base64;
  for (int i = 0; i < 750; ++i) base64 += "YWFh";
  FieldEdit* edit = window.field(9);
  ASSERT_EQ(edit->document()->characterCount() - 1, 3002);  // three pieces
  QAccessibleTextInterface* text = accessible(edit)->textInterface();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->characterCount(), 3000);
  EXPECT_EQ(accessible(edit)->text(QAccessible::Value), base64);
  EXPECT_EQ(text->text(1020, 1030), base64.mid(1020, 10));  // across the first cut
  EXPECT_EQ(text->text(2990, 4000), base64.mid(2990));

  text->setSelection(0, 2042, 2050);
  int start = 0, end = 0;
  text->selection(0, &start, &end);
  EXPECT_EQ(std::pair(start, end), std::pair(2042, 2050));
  EXPECT_EQ(edit->textBetween(edit->textCursor().selectionStart(), edit->textCursor().selectionEnd()),
            base64.mid(2042, 8));
  text->setCursorPosition(2500);
  EXPECT_EQ(text->cursorPosition(), 2500);
  EXPECT_EQ(edit->shownOffsetOf(edit->textCursor().position()), 2500);
}

// A hint is about field 1's text when it was pasted: a decode that writes
// another text into field 1 takes it away.
TEST_F(AccessibilityTest, AHintGoesWhenADecodeRewritesFieldOne) {
  paste("%E4%B8%AD%E6%96%87");
  ASSERT_TRUE(window.linkBox()->offersHint());
  EXPECT_EQ(window.linkBox()->spoken(), QString::fromUtf8("looks like URL encoding → decode"));
  window.field(2)->setFocus();
  window.field(2)->selectAll();
  window.field(2)->insertPlainText("\\u0041");
  QTest::keyRelease(window.field(2), Qt::Key_1);
  runner.arrive();
  QCoreApplication::processEvents();
  ASSERT_EQ(window.getFieldText(1), "A");
  EXPECT_FALSE(window.linkBox()->offersHint());
  EXPECT_EQ(window.linkBox()->spoken(), "");
}

// A drop is a paste by the mouse: it gets the same hint.
TEST_F(AccessibilityTest, ADropIntoFieldOneGetsAHintAsAPasteDoes) {
  window.field(1)->setFocus();
  window.field(1)->selectAll();
  window.field(1)->textCursor().removeSelectedText();
  dropText(window.field(1), window.field(1)->cursorRect().center(), BASE64);
  QCoreApplication::processEvents();
  runner.arrive();
  QCoreApplication::processEvents();
  ASSERT_EQ(window.getFieldText(1), BASE64.toStdString());
  EXPECT_TRUE(window.linkBox()->offersHint());
  EXPECT_EQ(window.linkBox()->spoken(), QString::fromUtf8("looks like Base64 → decode"));
}

// The hint offers the form detection puts first, worded in the interface's language.
TEST_F(AccessibilityTest, AHintOffersTheFormDetectionPutsFirst) {
  const struct {
    const char* pasted;
    int field;
    const char* link;
    const char* chineseLink;
  } cases[] = {
      {"E4BDA0E5A5BD", 18, "looks like hex → decode", "看起来是十六进制 → 解码"},
      {"%u4F60%u597D", 13, "looks like %u escapes → decode", "看起来是%u 转义 → 解码"},
      {"Subject: =?GBK?B?xOO6ww==?=", 12, "looks like a MIME word → decode", "看起来是MIME 编码字 → 解码"},
  };
  const std::unique_ptr<QTranslator> translator = windowTranslator(QLocale("zh_CN"));
  ASSERT_NE(translator, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pasted);
    paste(c.pasted);
    EXPECT_EQ(window.linkBox()->spoken(), QString::fromUtf8(c.link));
    QCoreApplication::installTranslator(translator.get());
    paste(c.pasted);
    QCoreApplication::removeTranslator(translator.get());
    EXPECT_EQ(window.linkBox()->spoken(), QString::fromUtf8(c.chineseLink));
    window.linkBox()->activateHint();
    runner.arrive();
    EXPECT_EQ(focusedField(), c.field);
    EXPECT_EQ(window.getFieldText(c.field), c.pasted);
  }
}

// A text in layers (a catalogue's message, its UTF-8 in Base64 inside a URL
// query) is offered as a whole, in the interface's language; a screen
// reader's press puts the plain text into field 1, and every field follows.
TEST_F(AccessibilityTest, ALayeredPasteOffersToUndoEveryLayerAtOnce) {
  const QString pasted = "5LiN6IO96L%2Be5o6l5YiwICVz77yaJXPvvJo%3D";
  const std::unique_ptr<QTranslator> translator = windowTranslator(QLocale("zh_CN"));
  ASSERT_NE(translator, nullptr);
  QCoreApplication::installTranslator(translator.get());
  paste(pasted);
  QCoreApplication::removeTranslator(translator.get());
  EXPECT_EQ(window.linkBox()->spoken(), QString::fromUtf8("看起来是URL 编码里的Base64 → 两层都解码"));
  paste(pasted);
  EXPECT_EQ(window.linkBox()->spoken(), QString::fromUtf8("looks like Base64 inside URL encoding → decode both"));

  accessible(window.linkBox())->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  runner.arrive();
  EXPECT_EQ(focusedField(), 1);
  EXPECT_EQ(window.field(1)->toPlainText(), QString::fromUtf8("不能连接到 %s：%s："));
  const FieldText undone = window.getFieldText(1);
  for (const ConversionField& row : FIELD_REGISTRY) {
    if (row.number != PLAIN_TEXT_FIELD) {
      EXPECT_TRUE(window.getFieldText(row.number) == runConversion(row.encode, undone)) << "field " << row.number;
    }
  }
  EXPECT_FALSE(window.linkBox()->offersHint());

  // The plain text went in as one step of field 1's history: Ctrl+Z gives
  // back the pasted text, byte for byte, and every field follows.
  QTest::keyClick(window.field(1), Qt::Key_Z, Qt::ControlModifier);
  runner.arrive();
  EXPECT_EQ(window.getFieldText(1), pasted.toStdString());
  EXPECT_EQ(window.getFieldText(11), "5LiN6IO96L%252Be5o6l5YiwICVz77yaJXPvvJo%253D");
}

// The search runs on the hint's runner, and a change of field 1 before it
// lands stops it: no hint comes.
TEST_F(AccessibilityTest, ChangingFieldOneStopsTheSearchForAHint) {
  struct KeptRunner : HeldRunner {
    void run(Work work, Done done, int priority, std::shared_ptr<StopFlag> stop) override {
      stops.push_back(stop);
      HeldRunner::run(std::move(work), std::move(done), priority, std::move(stop));
    }
    std::vector<std::shared_ptr<StopFlag>> stops;
  } held;
  window.offerPasteHints(held);
  paste("5LiN6IO96L%2Be5o6l5YiwICVz77yaJXPvvJo%3D");
  ASSERT_EQ(held.stops.size(), 1u);
  EXPECT_FALSE(held.stops.front()->load());
  QTest::keyClick(window.field(1), Qt::Key_X);
  EXPECT_TRUE(held.stops.front()->load());
  held.arrive();
  EXPECT_FALSE(window.linkBox()->offersHint());
  window.offerPasteHints(hints);
}

// Typing into a field that waits for its result changes nothing, and the
// box says why until the result lands or the focus leaves.
TEST_F(AccessibilityTest, TypingIntoAWaitingFieldIsToldOf) {
  const QString notice = "9 Base64 is waiting for its result: typing resumes when it lands";
  window.field(1)->setFocus();
  window.field(1)->setPlainText("abc");
  QTest::keyRelease(window.field(1), Qt::Key_C);
  ASSERT_TRUE(accessible(window.field(9))->state().busy);
  window.field(9)->setFocus();
  const QString before = window.field(9)->toPlainText();
  QTest::keyClick(window.field(9), Qt::Key_Right);  // moves the caret: nothing to tell
  EXPECT_EQ(window.linkBox()->spoken(), "");
  QTest::keyClick(window.field(9), Qt::Key_X);
  EXPECT_EQ(window.field(9)->toPlainText(), before);
  EXPECT_EQ(window.linkBox()->spoken(), notice);
  EXPECT_EQ(accessible(window.linkBox())->text(QAccessible::Name), notice);
  window.field(8)->setFocus();
  QCoreApplication::processEvents();
  EXPECT_EQ(window.linkBox()->spoken(), "");

  window.field(9)->setFocus();
  QTest::keyClick(window.field(9), Qt::Key_Backspace);
  EXPECT_EQ(window.linkBox()->spoken(), notice);
  runner.arrive();
  EXPECT_EQ(window.linkBox()->spoken(), "");
  QTest::keyClick(window.field(9), Qt::Key_X);
  EXPECT_NE(window.linkBox()->spoken(), notice);

  const std::unique_ptr<QTranslator> translator = windowTranslator(QLocale("zh_CN"));
  QCoreApplication::installTranslator(translator.get());
  EXPECT_EQ(waitingFieldNotice(fieldRow(9)), QString::fromUtf8("9 Base64 正在等待结果：结果到达后可继续输入"));
  QCoreApplication::removeTranslator(translator.get());
}

// The layered hint's words, innermost form first, in English and Chinese.
TEST(LayersHintLink, NamesTheLayersInnermostFirst) {
  const struct {
    std::vector<int> fields;
    const char* link;
    const char* chineseLink;
  } cases[] = {
      {{11, 9}, "looks like Base64 inside URL encoding → decode both", "看起来是URL 编码里的Base64 → 两层都解码"},
      {{11, 9, 2}, "looks like \\u escapes inside Base64 inside URL encoding → decode all three",
       "看起来是URL 编码里的Base64里的\\u 转义 → 三层都解码"},
  };
  const std::unique_ptr<QTranslator> translator = windowTranslator(QLocale("zh_CN"));
  ASSERT_NE(translator, nullptr);
  for (const auto& c : cases) {
    EXPECT_EQ(layersHintLink(c.fields), QString::fromUtf8(c.link));
    QCoreApplication::installTranslator(translator.get());
    EXPECT_EQ(layersHintLink(c.fields), QString::fromUtf8(c.chineseLink));
    QCoreApplication::removeTranslator(translator.get());
  }
}

// Every form's name in the hint has its Chinese.
TEST(PasteHintLink, EveryFormNameHasItsChinese) {
  const std::unique_ptr<QTranslator> translator = windowTranslator(QLocale("zh_CN"));
  ASSERT_NE(translator, nullptr);
  for (const ConversionField& row : FIELD_REGISTRY) {
    if (!row.detection.scanner) continue;
    EXPECT_FALSE(translator->translate(FORM_NAMES_CONTEXT, row.detection.name).isEmpty()) << row.detection.name;
  }
}

TEST(ReplacedCharactersNotice, NamesTheFirstCharacterAndCountsThemAll) {
  const struct {
    const char* replaced;
    const char* notice;
  } cases[] = {
      {"😀", "😀 (U+1F600) is not in code page 936: 1 character shown as \"?\""},
      {"a😀b😀", "😀 (U+1F600) is not in code page 936: 2 characters shown as \"?\""},
      {"가中😀", "가 (U+AC00) and other characters are not in code page 936: 2 characters shown as \"?\""},
      {"ab中?", ""},          // all held
      {"\u2029", ""},         // a paragraph separator becomes a line break, not "?"
  };
  for (const auto& c : cases)
    EXPECT_EQ(replacedCharactersNotice(QString::fromUtf8(c.replaced).toStdU16String()), QString::fromUtf8(c.notice))
        << c.replaced;
}

}  // namespace
}  // namespace varnelo
