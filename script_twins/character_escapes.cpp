#include "script_twins/character_escapes.h"

#include <optional>

#include "script_twins/ecma_numbers.h"
#include "script_twins/escaped_codes.h"
#include "script_twins/unicode_core.h"
#include "script_twins/unit_writer.h"

namespace varnelo::twin {
namespace {

constexpr char16_t HEX_DIGITS[] = u"0123456789ABCDEF";

// The value as width upper-case hexadecimal digits.
void putFixedHex(UnitWriter& out, uint32_t value, int width) {
  for (int shift = 4 * (width - 1); shift >= 0; shift -= 4) out.put(HEX_DIGITS[(value >> shift) & 0xF]);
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
  UnitWriter out(text.size() * 6);
  for (char16_t unit : text) {
    out.put(u"\\u");
    putFixedHex(out, unit, 4);
  }
  return std::move(out).finish();
}

TwinResult unescapeFromUtf16(std::u16string_view text, std::u16string_view, std::u16string_view) {
  UnitWriter out(text.size());
  forEachEscapedCode(text, u"\\u", 16, 16, [&out](uint32_t code) { out.put(static_cast<char16_t>(code)); });
  return std::move(out).finish();
}

TwinResult escapeToUtf32(std::u16string_view text, std::u16string_view, std::u16string_view) {
  UnitWriter out(text.size() * 10);
  forEachCodePoint(text, [&out](char32_t codePoint) {
    out.put(u"\\U");
    putFixedHex(out, codePoint, 8);
  });
  return std::move(out).finish();
}

// An escape takes at least three units and gives at most two.
TwinResult unescapeFromUtf32(std::u16string_view text, std::u16string_view, std::u16string_view) {
  UnitWriter out(text.size());
  forEachEscapedCode(text, u"\\U", 16, 32, [&out](uint32_t code) { putCodePointUnits(out, code); });
  return std::move(out).finish();
}

// A code point takes at most seven digits.
TwinResult escapeToNumRef(std::u16string_view text, std::u16string_view base, std::u16string_view) {
  const auto radix = referenceRadix(base);
  if (!radix) return TwinDeclines{};
  const std::u16string_view prefix = *radix == 10 ? u"&#" : u"&#x";
  UnitWriter out(text.size() * (prefix.size() + 8));
  forEachCodePoint(text, [&](char32_t codePoint) {
    out.put(prefix);
    putDigits(out, codePoint, *radix);
    out.put(u';');
  });
  return std::move(out).finish();
}

// Every piece before a ";" is one reference, "&#x" or "&#" at its start
// removed whatever the base; its reading, whatever it is, gives one or two units.
TwinResult unescapeFromNumRef(std::u16string_view text, std::u16string_view base, std::u16string_view) {
  const auto radix = referenceRadix(base);
  if (!radix) return TwinDeclines{};
  UnitWriter out(text.size() * 2);
  size_t start = 0;
  for (size_t end = text.find(u';'); end != std::u16string_view::npos; start = end + 1, end = text.find(u';', start)) {
    std::u16string_view piece = text.substr(start, end - start);
    if (piece.starts_with(u"&#x")) {
      piece.remove_prefix(3);
    } else if (piece.starts_with(u"&#")) {
      piece.remove_prefix(2);
    }
    putCodePointUnits(out, readInteger(piece, *radix));
  }
  return std::move(out).finish();
}

}  // namespace varnelo::twin
