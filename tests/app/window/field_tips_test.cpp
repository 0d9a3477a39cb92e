#include "app/window/field_tips.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QTextDocumentFragment>
#include <QToolTip>
#include <algorithm>

#include "app/window/main_window.h"

namespace varnelo {
namespace {

QLabel* labelOf(const MainWindow& window, const ConversionField& row) {
  return window.findChild<QLabel*>(QString::fromUtf8(row.labelControl));
}

// A tooltip's text as it is shown.
QString shown(const QString& tip) { return QTextDocumentFragment::fromHtml(tip).toPlainText(); }

bool isHan(QChar character) { return character.script() == QChar::Script_Han; }

// The quoted texts (“…”) of a sentence: examples and names, the same in
// every language.
QStringList quotedIn(const QString& sentence) {
  QStringList quoted;
  for (qsizetype open = sentence.indexOf(u'“'); open >= 0; open = sentence.indexOf(u'“', open + 1))
    quoted.append(sentence.mid(open + 1, sentence.indexOf(u'”', open) - open - 1));
  return quoted;
}

TEST(FieldTipsTest, HoveringALabelExplainsItsFieldInEnglish) {
  MainWindow window;
  window.show();
  for (const ConversionField& row : FIELD_REGISTRY) {
    SCOPED_TRACE(row.number);
    QLabel* label = labelOf(window, row);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name).toStdString(),
              drawnLabel(row.label));
    QHelpEvent hover(QEvent::ToolTip, QPoint(2, 2), label->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(label, &hover);
    ASSERT_TRUE(QToolTip::isVisible());
    const QString tip = shown(QToolTip::text());
    QToolTip::hideText();
    // As written in the registry: "&#20013;" is not read as markup.
    EXPECT_EQ(tip.toStdString(), row.about);
    EXPECT_FALSE(tip.trimmed().isEmpty());
    EXPECT_NE(tip.toStdString(), drawnLabel(row.label));
  }
}

// Every Chinese locale, whatever its script and territory, reads the tooltips
// in Chinese, with the English examples as they are.
TEST(FieldTipsTest, ChineseLocalesReadEveryTooltipInChinese) {
  const MainWindow english;
  for (const QLocale& locale : {QLocale("zh_CN"), QLocale("zh_TW"), QLocale("zh_HK"), QLocale("zh_SG")}) {
    SCOPED_TRACE(locale.name().toStdString());
    const std::unique_ptr<QTranslator> translator = windowTranslator(locale);
    ASSERT_NE(translator, nullptr);
    QCoreApplication::installTranslator(translator.get());
    const MainWindow window;
    QCoreApplication::removeTranslator(translator.get());
    for (const ConversionField& row : FIELD_REGISTRY) {
      SCOPED_TRACE(row.number);
      const QString chinese = shown(labelOf(window, row)->toolTip());
      const QString englishTip = shown(labelOf(english, row)->toolTip());
      // Han characters of its own, beyond those of the examples: not the English.
      EXPECT_TRUE(std::any_of(chinese.begin(), chinese.end(),
                              [&](QChar c) { return isHan(c) && !englishTip.contains(c); }))
          << chinese.toStdString();
      for (const QString& quoted : quotedIn(englishTip))
        EXPECT_TRUE(chinese.contains(quoted)) << quoted.toStdString() << " in " << chinese.toStdString();
    }
  }
}

// Any other locale keeps English: the C locale of a machine without one, and
// Japanese, which shares the Han characters but not the language.
TEST(FieldTipsTest, OtherLocalesKeepEnglish) {
  for (const QLocale& locale : {QLocale::c(), QLocale("en_US"), QLocale("ja_JP"), QLocale("de_DE")}) {
    EXPECT_EQ(windowTranslator(locale), nullptr) << locale.name().toStdString();
  }
}

}  // namespace
}  // namespace varnelo
