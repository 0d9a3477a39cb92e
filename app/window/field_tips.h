#pragma once
#include <QLocale>
#include <QString>
#include <QTranslator>
#include <memory>

#include "registry/field_registry.h"

namespace varnelo {

// The translation contexts of the fields' sentences (registry `about`) and
// names (registry `name`), in translations/varnelo_*.ts.
inline constexpr const char* FIELD_TIPS_CONTEXT = "FieldTips";
inline constexpr const char* FIELD_NAMES_CONTEXT = "FieldNames";

// A field's sentence in the language of the installed translators, as plain text.
QString fieldExplanation(const ConversionField& row);
// The tooltip of a field and its label: the sentence as rich text, so that a
// long tooltip wraps.
QString fieldTip(const ConversionField& row);
// Which field it is, for assistive technology: its number and what it holds,
// in the language of the installed translators ("9 Base64").
QString fieldName(const ConversionField& row);

// The translator of the window's texts for `locale`: Chinese in any script
// and territory gets the Chinese one; every other locale (C, the locale of a
// machine without one, too) none, and the window speaks English.
std::unique_ptr<QTranslator> windowTranslator(const QLocale& locale);

}  // namespace varnelo
