#include "script_twins/leading_integer.h"

namespace varnelo {
namespace {

// ECMAScript's white space and line terminators as parseInt skips them. The
// engine skips U+180E and U+FEFF too, but the library reads no number after
// them, as if they were not skipped: they are left out here.
bool isSkippedSpace(char16_t unit) {
  switch (unit) {
    case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20: case 0xA0: case 0x1680:
    case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
      return true;
    default:
      return unit >= 0x2000 && unit <= 0x200A;
  }
}

}  // namespace

LeadingInteger readLeadingInteger(std::u16string_view text, int radix) {
  size_t i = 0;
  while (i < text.size() && isSkippedSpace(text[i])) ++i;
  LeadingInteger number;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) number.negative = text[i++] == u'-';
  if (radix == 16 && i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) i += 2;
  const size_t start = i;
  while (i < text.size() && digitOf(text[i]) < radix) ++i;
  number.digits = text.substr(start, i - start);
  number.isNumber = !number.digits.empty();
  return number;
}

std::uint64_t digitsValue(std::u16string_view digits, int radix, std::uint64_t cap) {
  std::uint64_t value = 0;
  for (const char16_t unit : digits) {
    value = value * radix + digitOf(unit);
    if (value >= cap) return cap;
  }
  return value;
}

}  // namespace varnelo
