#include "script_twins/character_escapes.h"

#include <optional>

#include "script_twins/ecma_numbers.h"
#include "script_twins/escaped_codes.h"
#include "script_twins/unicode_core.h"

namespace varnelo::twin {
namespace {

constexpr char16_t HEX_DIGITS[] = u"0123456789ABCDEF";

// prefix and then the value as width upper-case hexadecimal digits.
void appendFixedHex(std::u16string& out, std::u16string_view prefix, uint32_t value, int width) {
  out += prefix;
  for (int shift = 4 * (width - 1); shift >= 0; shift -= 4) out += HEX_DIGITS[(value >> shift) & 0xF];
}

// The radix a character reference's base text names; nothing for a base the
// twins leave to the library.
std::optional<int> referenceRadix(std::u16string_view base) {
  if (base == u"10") return 10;
  if (base == u"16") return 16;
  return std::nullopt;
}

}  // namespace

TwinResult escapeToUtf16(std::u16string_view text, std::u16string_view, std::u16string_view) {
  std::u16string out;
  out.reserve(text.size() * 6);
  for (char16_t unit : text) appendFixedHex(out, u"\\u", unit, 4);
  return out;
}

TwinResult unescapeFromUtf16(std::u16string_view text, std::u16string_view, std::u16string_view) {
  std::u16string out;
  for (uint32_t code : readEscapedCodes(text, u"\\u", 16, 16)) out += static_cast<char16_t>(code);
  return out;
}

TwinResult escapeToUtf32(std::u16string_view text, std::u16string_view, std::u16string_view) {
  std::u16string out;
  out.reserve(text.size() * 10);
  forEachCodePoint(text, [&out](char32_t codePoint) { appendFixedHex(out, u"\\U", codePoint, 8); });
  return out;
}

TwinResult unescapeFromUtf32(std::u16string_view text, std::u16string_view, std::u16string_view) {
  std::u16string out;
  for (uint32_t code : readEscapedCodes(text, u"\\U", 16, 32)) appendCodePointUnits(out, code);
  return out;
}

TwinResult escapeToNumRef(std::u16string_view text, std::u16string_view base, std::u16string_view) {
  const auto radix = referenceRadix(base);
  if (!radix) return TwinDeclines{};
  const std::u16string_view prefix = *radix == 10 ? u"&#" : u"&#x";
  std::u16string out;
  out.reserve(text.size() * 8);
  forEachCodePoint(text, [&](char32_t codePoint) {
    out += prefix;
    appendDigits(out, codePoint, *radix);
    out += u';';
  });
  return out;
}

// Every piece before a ";" is one reference, "&#x" or "&#" at its start
// removed whatever the base; its reading, whatever it is, gives units.
TwinResult unescapeFromNumRef(std::u16string_view text, std::u16string_view base, std::u16string_view) {
  const auto radix = referenceRadix(base);
  if (!radix) return TwinDeclines{};
  std::u16string out;
  size_t start = 0;
  for (size_t end = text.find(u';'); end != std::u16string_view::npos; start = end + 1, end = text.find(u';', start)) {
    std::u16string_view piece = text.substr(start, end - start);
    if (piece.starts_with(u"&#x")) {
      piece.remove_prefix(3);
    } else if (piece.starts_with(u"&#")) {
      piece.remove_prefix(2);
    }
    appendCodePointUnits(out, readInteger(piece, *radix));
  }
  return out;
}

}  // namespace varnelo::twin
