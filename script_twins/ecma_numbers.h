#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "script_twins/unit_writer.h"

namespace varnelo {

// The Number the library's parseInteger reads at the start of text in radix
// 8, 10 or 16: white space (tab, line breaks, vertical tab, form feed, space,
// the Unicode space separators other than U+180E, U+2028, U+2029, U+FEFF
// excluded) skipped, an optional sign, in radix 16 an optional "0x" or "0X",
// then the longest run of digits, rounded to the nearest Number (ties to even;
// Infinity past the largest). NaN when the run is empty; "-0" gives -0.
double readInteger(std::u16string_view text, int radix);

// ToUint16: NaN and the infinities give 0; other values are truncated toward
// zero and reduced modulo 65536.
char16_t toUint16(double value);

// The unsigned integer in radix 10 or 16, upper-case digits, no leading zeros.
void putDigits(UnitWriter& out, uint32_t value, int radix);

}  // namespace varnelo
