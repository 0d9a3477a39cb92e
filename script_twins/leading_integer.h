#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace varnelo {

// The number that the library's parseInteger reads at the start of a text in
// radix 8, 10 or 16: white space (ECMAScript's, without U+180E and U+FEFF,
// which give no number), a sign, "0x" or "0X" in radix 16, then the longest
// run of digits in the radix; whatever follows is ignored. No run: NaN.
// Inline, with the rest of this header: every escape and reference of a text
// is read through it.
struct LeadingInteger {
  bool isNumber = false;  // false: NaN
  bool negative = false;  // "-0" is -0: negative, with the value 0
  std::u16string_view digits;
};

// A digit's value in radixes up to 36: "0" to "9", then "a" to "z" in either
// case; 36 for anything else.
constexpr int digitOf(char16_t unit) {
  if (unit >= u'0' && unit <= u'9') return unit - u'0';
  if (unit >= u'a' && unit <= u'z') return unit - u'a' + 10;
  if (unit >= u'A' && unit <= u'Z') return unit - u'A' + 10;
  return 36;
}

// ECMAScript's white space and line terminators as parseInt skips them. The
// engine skips U+180E and U+FEFF too, but the library reads no number after
// them, as if they were not skipped: they are left out here.
constexpr bool isSkippedBeforeInteger(char16_t unit) {
  switch (unit) {
    case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20: case 0xA0: case 0x1680:
    case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
      return true;
    default:
      return unit >= 0x2000 && unit <= 0x200A;
  }
}

inline LeadingInteger readLeadingInteger(std::u16string_view text, int radix) {
  size_t i = 0;
  while (i < text.size() && isSkippedBeforeInteger(text[i])) ++i;
  LeadingInteger number;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) number.negative = text[i++] == u'-';
  if (radix == 16 && i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) i += 2;
  const size_t start = i;
  while (i < text.size() && digitOf(text[i]) < radix) ++i;
  number.digits = text.substr(start, i - start);
  number.isNumber = !number.digits.empty();
  return number;
}

// The value of a run of digits in the radix, or `cap` when it is cap or more.
inline std::uint64_t digitsValue(std::u16string_view digits, int radix, std::uint64_t cap) {
  std::uint64_t value = 0;
  for (const char16_t unit : digits) {
    value = value * radix + digitOf(unit);
    if (value >= cap) return cap;
  }
  return value;
}

}  // namespace varnelo
