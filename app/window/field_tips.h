#pragma once
#include <QLocale>
#include <QString>
#include <QTranslator>
#include <memory>

#include "registry/field_registry.h"

namespace varnelo {

// The translation context of the fields' sentences (registry `about`), in
// translations/varnelo_*.ts.
inline constexpr const char* FIELD_TIPS_CONTEXT = "FieldTips";

// The tooltip of a field's label: its sentence in the language of the
// installed translators, as rich text, so that a long tooltip wraps.
QString fieldTip(const ConversionField& row);

// The translator of the window's texts for `locale`: Chinese in any script
// and territory gets the Chinese one; every other locale (C, the locale of a
// machine without one, too) none, and the window speaks English.
std::unique_ptr<QTranslator> windowTranslator(const QLocale& locale);

}  // namespace varnelo
