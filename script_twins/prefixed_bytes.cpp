/*
 * Writes bytes as a form where the chosen byte values become the prefix and two hexadecimal
 * digits. It also reads such forms back into text by passing each unit or escaped value to a
 * Utf8Reader.
 */
#include "script_twins/prefixed_bytes.h"

#include "script_twins/leading_integer.h"

namespace varnelo {

std::u16string prefixedBytes(std::string_view bytes, char16_t prefix, const EscapedBytes& escaped) {
  static constexpr char16_t HEX[] = u"0123456789ABCDEF";
  size_t length = bytes.size();
  // A first pass sizes the form exactly: each escaped byte adds two units. "a=" with "=" escaped
  // gives length 4, that is "a=3D".
  for (const char byte : bytes) length += escaped[static_cast<unsigned char>(byte)] ? 2 : 0;
  std::u16string form(length, u'\0');
  char16_t* out = form.data();
  for (const char byte : bytes) {
    const unsigned char value = static_cast<unsigned char>(byte);
    if (escaped[value]) {
      *out++ = prefix;
      *out++ = HEX[value >> 4];
      *out++ = HEX[value & 0xF];
    } else {
      *out++ = value;
    }
  }
  return form;
}

std::u16string textOfPrefixedBytes(std::u16string_view text, const PrefixedReading& reading) {
  // With underscoreIsSpace, "_" is mapped everywhere, so "=_A" reads its digits as " A", and the
  // space is skipped as parseInt skips it.
  const auto unitAt = [&](size_t i) { return reading.underscoreIsSpace && text[i] == u'_' ? u' ' : text[i]; };
  std::u16string units;
  units.reserve(text.size());
  Utf8Reader reader(units);
  size_t i = 0;
  while (i < text.size()) {
    const char16_t unit = unitAt(i);
    if (unit != reading.prefix) {
      reader.read(unit);
      ++i;
      continue;
    }
    if (reading.softBreaks && i + 1 < text.size() && text[i + 1] == u'\n') {
      i += 2;
      continue;
    }
    if (reading.softBreaks && i + 2 < text.size() && text[i + 1] == u'\r' && text[i + 2] == u'\n') {
      i += 3;
      continue;
    }
    char16_t digits[2];
    size_t count = 0;
    // Takes at most two units after the prefix, and fewer at the end of the text.
    for (size_t k = i + 1; k < text.size() && count < 2; ++k) digits[count++] = unitAt(k);
    const LeadingInteger number = readLeadingInteger(std::u16string_view(digits, count), 16);
    if (number.isNumber) {
      // At most two hexadecimal digits can remain, so the value never passes 0xFF. "=-5" passes -5
      // to the reader.
      const auto value = static_cast<std::int32_t>(digitsValue(number.digits, 16, 0x100));
      reader.read(number.negative ? -value : value);
    }
    // Moves on three units whatever they held. "=G1" gives nothing and skips the "1" as well.
    i += 3;
  }
  reader.finish();
  return units;
}

}  // namespace varnelo
