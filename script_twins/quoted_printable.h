#pragma once
#include <string>
#include <string_view>

#include "script_twins/script_twin.h"

namespace varnelo {

// Quoted-printable of the bytes: control characters, "=", "?", "_" and
// everything above "~" as "=XX"; no line-length limit, no soft line breaks.
std::u16string quotedPrintableOf(std::string_view bytes);

// The text a quoted-printable form stands for in UTF-8: "_" is a space, "="
// before LF or CR LF a soft line break.
std::u16string textOfQuotedPrintable(std::u16string_view form);

// Twins of escapeToQuotedPrintable and unescapeFromQuotedPrintable (text, charset): UTF-8 only.
TwinResult escapeToQuotedPrintableTwin(std::u16string_view text, std::u16string_view charset, std::u16string_view);
TwinResult unescapeFromQuotedPrintableTwin(std::u16string_view text, std::u16string_view charset, std::u16string_view);

}  // namespace varnelo
