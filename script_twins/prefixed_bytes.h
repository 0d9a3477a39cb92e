#pragma once
#include <array>
#include <string>
#include <string_view>

#include "script_twins/unicode_core.h"

namespace varnelo {

// Which byte values a form writes as its prefix and two hexadecimal digits.
using EscapedBytes = std::array<bool, 256>;

// Each byte as itself, or as the prefix and two upper-case hexadecimal digits.
std::u16string prefixedBytes(std::string_view bytes, char16_t prefix, const EscapedBytes& escaped);

// How a form of prefixed bytes is read back.
struct PrefixedReading {
  char16_t prefix;
  bool softBreaks;          // the prefix before LF or CR LF is a soft line break, and gives nothing
  bool underscoreIsSpace;   // "_" reads as a space everywhere, the prefix's digits too
};

// The values the library's prefix decoder puts in its byte list, read as
// UTF-8: the prefix takes the next two characters (fewer at the end) as a
// hexadecimal number with white space, a sign and "0x" as parseInt reads them,
// and moves on three characters whatever they held; no number (NaN) gives
// nothing. Any other character gives its UTF-16 unit.
std::u16string textOfPrefixedBytes(std::u16string_view text, const PrefixedReading& reading);

}  // namespace varnelo
