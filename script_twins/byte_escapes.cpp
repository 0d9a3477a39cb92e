/*
 * Twins of the library's per-byte escapes: the text's UTF-8 bytes become "\xHH" (base 16) or
 * "\OOO" (base 8). Reading back feeds each escaped value to a UTF-8 reader that rebuilds the
 * units. Any other base or charset is declined and left to the library.
 */
#include "script_twins/byte_escapes.h"

#include "script_twins/charset_name.h"
#include "script_twins/escaped_codes.h"
#include "script_twins/unicode_core.h"

namespace varnelo {
namespace {

// The radix a base names, 0 for a base a twin leaves to the library.
int radixOf(std::u16string_view base) { return base == u"16" ? 16 : base == u"8" ? 8 : 0; }

}  // namespace

TwinResult escapeToEscapedBytesTwin(std::u16string_view text, std::u16string_view base, std::u16string_view charset) {
  const int radix = radixOf(base);
  if (!radix || charsetNamed(charset) != CharsetName::Utf8) return TwinDeclines{};
  static constexpr char16_t DIGITS[] = u"0123456789ABCDEF";
  const std::string bytes = utf8Of(text);
  // Every escape is four units and already starts with the backslash this fill writes, so each
  // step only sets the other three.
  std::u16string escapes(bytes.size() * 4, u'\\');
  char16_t* out = escapes.data();
  for (const char byte : bytes) {
    const unsigned value = static_cast<unsigned char>(byte);
    if (radix == 16) {
      out[1] = u'x';
      out[2] = DIGITS[value >> 4];
      out[3] = DIGITS[value & 0xF];
    } else {
      // Three octal digits cover a byte: 0xE4 = 228 gives 3, 4 and 4, "\344".
      out[1] = DIGITS[value >> 6];
      out[2] = DIGITS[(value >> 3) & 7];
      out[3] = DIGITS[value & 7];
    }
    out += 4;
  }
  return escapes;
}

TwinResult unescapeFromEscapedBytesTwin(std::u16string_view text, std::u16string_view base,
                                        std::u16string_view charset) {
  const int radix = radixOf(base);
  if (!radix || charsetNamed(charset) != CharsetName::Utf8) return TwinDeclines{};
  const std::u16string_view prefix = radix == 16 ? u"\\x" : u"\\";
  std::u16string units;
  Utf8Reader reader(units);
  forEachEscapedCode(text, prefix, radix, 8, [&reader](uint32_t value) { reader.read(static_cast<std::int32_t>(value)); });
  reader.finish();
  return units;
}

}  // namespace varnelo
