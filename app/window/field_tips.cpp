#include "app/window/field_tips.h"

#include <QCoreApplication>

namespace varnelo {

QString fieldExplanation(const ConversionField& row) {
  return QCoreApplication::translate(FIELD_TIPS_CONTEXT, row.about);
}

QString fieldTip(const ConversionField& row) {
  // Escaped: the sentences show forms such as "&#20013;" as they are written.
  return "<p>" + fieldExplanation(row).toHtmlEscaped() + "</p>";
}

QString fieldName(const ConversionField& row) {
  return QString::number(row.number) + " " + QCoreApplication::translate(FIELD_NAMES_CONTEXT, row.name);
}

std::unique_ptr<QTranslator> windowTranslator(const QLocale& locale) {
  if (locale.language() != QLocale::Chinese) return nullptr;
  auto translator = std::make_unique<QTranslator>();
  // One Simplified Chinese text serves every Chinese locale. It is compiled
  // into the program (app/window/CMakeLists.txt); were it missing, the window
  // would speak English.
  if (!translator->load(":/translations/varnelo_zh.qm")) return nullptr;
  return translator;
}

}  // namespace varnelo
