#include "script_twins/character_escapes.h"

#include <cmath>
#include <string>

#include "script_twins/escaped_codes.h"
#include "script_twins/nearest_number.h"
#include "script_twins/unicode_core.h"

namespace varnelo {
namespace {

constexpr char16_t HEX_DIGITS[] = u"0123456789ABCDEF";

// "\u" or "\U" and the value as WIDTH upper-case hexadecimal digits.
template <int WIDTH>
void appendFixedHexEscape(std::u16string& out, char16_t letter, uint32_t value) {
  char16_t escape[2 + WIDTH] = {u'\\', letter};
  for (int i = 0; i < WIDTH; ++i) escape[2 + i] = HEX_DIGITS[(value >> (4 * (WIDTH - 1 - i))) & 0xF];
  out.append(escape, 2 + WIDTH);
}

// "&#" (radix 10) or "&#x" (16), the code point's upper-case digits and ";".
void appendReference(std::u16string& out, char32_t codePoint, int radix) {
  char16_t reference[12];
  char16_t* end = reference + 12;
  char16_t* at = end;
  *--at = u';';
  do {
    *--at = HEX_DIGITS[codePoint % radix];
    codePoint /= radix;
  } while (codePoint != 0);
  if (radix == 16) *--at = u'x';
  *--at = u'#';
  *--at = u'&';
  out.append(at, end);
}

// The units the library makes of a value read from an escape: by integer
// arithmetic where it is a whole code point below 2^21 (nearly always).
void appendUnitsOfValue(double value, std::u16string& out) {
  if (value >= 0 && value < 0x200000 && value == std::trunc(value)) {
    appendUnitsOfCodePoint(static_cast<int32_t>(value), out);
  } else {
    appendUnitsOfCodePoint(value, out);
  }
}

// The radix a character reference's base text names; 0 for a base the twins
// leave to the library.
int referenceRadix(std::u16string_view base) { return base == u"10" ? 10 : base == u"16" ? 16 : 0; }

}  // namespace

TwinResult escapeToUtf16Twin(std::u16string_view text, std::u16string_view, std::u16string_view) {
  std::u16string out;
  out.reserve(text.size() * 6);
  for (char16_t unit : text) appendFixedHexEscape<4>(out, u'u', unit);
  return out;
}

TwinResult unescapeFromUtf16Twin(std::u16string_view text, std::u16string_view, std::u16string_view) {
  std::u16string out;
  forEachEscapedCode(text, u"\\u", 16, 16, [&out](uint32_t code) { out.push_back(static_cast<char16_t>(code)); });
  return out;
}

TwinResult escapeToUtf32Twin(std::u16string_view text, std::u16string_view, std::u16string_view) {
  std::u16string out;
  out.reserve(text.size() * 10);
  forEachCodePoint(text, [&out](char32_t codePoint) { appendFixedHexEscape<8>(out, u'U', codePoint); });
  return out;
}

TwinResult unescapeFromUtf32Twin(std::u16string_view text, std::u16string_view, std::u16string_view) {
  std::u16string out;
  forEachEscapedCode(text, u"\\U", 16, 32, [&out](uint32_t code) { appendUnitsOfValue(code, out); });
  return out;
}

TwinResult escapeToNumRefTwin(std::u16string_view text, std::u16string_view base, std::u16string_view) {
  const int radix = referenceRadix(base);
  if (!radix) return TwinDeclines{};
  std::u16string out;
  out.reserve(text.size() * 8);
  forEachCodePoint(text, [&](char32_t codePoint) { appendReference(out, codePoint, radix); });
  return out;
}

// Every piece before a ";" is one reference, "&#x" or "&#" at its start
// removed whatever the base; its reading, whatever it is, gives one or two units.
constexpr std::u16string_view HEX_REFERENCE_START = u"&#x", REFERENCE_START = u"&#";

TwinResult unescapeFromNumRefTwin(std::u16string_view text, std::u16string_view base, std::u16string_view) {
  const int radix = referenceRadix(base);
  if (!radix) return TwinDeclines{};
  std::u16string out;
  size_t start = 0;
  for (size_t end = text.find(u';'); end != std::u16string_view::npos; start = end + 1, end = text.find(u';', start)) {
    std::u16string_view piece = text.substr(start, end - start);
    if (piece.starts_with(HEX_REFERENCE_START)) {
      piece.remove_prefix(HEX_REFERENCE_START.size());
    } else if (piece.starts_with(REFERENCE_START)) {
      piece.remove_prefix(REFERENCE_START.size());
    }
    appendUnitsOfValue(nearestNumber(readLeadingInteger(piece, radix), radix), out);
  }
  return out;
}

}  // namespace varnelo
