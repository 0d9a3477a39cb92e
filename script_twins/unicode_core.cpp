/*
 * Converts UTF-16 text to code points or UTF-8 bytes, and UTF-8 bytes back to text, the way the
 * codec library does. It also turns Numbers into UTF-16 units. Encoding goes through
 * forEachCodePoint. Decoding feeds bytes one at a time to a Utf8Reader and must end with finish.
 */
#include "script_twins/unicode_core.h"

#include <cmath>

namespace varnelo {

std::vector<char32_t> codePointsOf(std::u16string_view text) {
  std::vector<char32_t> codes;
  codes.reserve(text.size());
  forEachCodePoint(text, [&](char32_t code) { codes.push_back(code); });
  return codes;
}

std::string utf8Of(std::u16string_view text) {
  std::string bytes;
  bytes.reserve(text.size() * 3);
  forEachCodePoint(text, [&](char32_t c) {
    if (c < 0x80) {
      bytes.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      // U+00E9 gives 0xC0 + 3 = 0xC3, then 0x80 + 0x29 = 0xA9.
      bytes.push_back(static_cast<char>(0xC0 + (c >> 6)));
      bytes.push_back(static_cast<char>(0x80 + (c & 0x3F)));
    } else if (c < 0x10000) {
      bytes.push_back(static_cast<char>(0xE0 + (c >> 12)));
      bytes.push_back(static_cast<char>(0x80 + ((c >> 6) & 0x3F)));
      bytes.push_back(static_cast<char>(0x80 + (c & 0x3F)));
    } else {
      bytes.push_back(static_cast<char>(0xF0 + (c >> 18)));
      bytes.push_back(static_cast<char>(0x80 + ((c >> 12) & 0x3F)));
      bytes.push_back(static_cast<char>(0x80 + ((c >> 6) & 0x3F)));
      bytes.push_back(static_cast<char>(0x80 + (c & 0x3F)));
    }
  });
  return bytes;
}

char16_t toUint16(double value) {
  if (!std::isfinite(value)) return 0;
  // fmod keeps the dividend's sign, so -1 stays -1 here and becomes 65535 below.
  double wrapped = std::fmod(std::trunc(value), 65536.0);
  if (wrapped < 0) wrapped += 65536.0;
  return static_cast<char16_t>(wrapped);
}

void appendUnitsOfCodePoint(double codePoint, std::u16string& out) {
  if (codePoint < 0x10000) {
    out.push_back(toUint16(codePoint));
  } else {  // NaN too: the test above is false for it
    // For U+1F600, 0xF600 / 1024 = 61.5, and the fraction is dropped to give D83D. fmod(0x1F600,
    // 1024) = 0x200 gives DE00.
    out.push_back(toUint16(0xD800 + (codePoint - 0x10000) / 1024));
    out.push_back(toUint16(0xDC00 + std::fmod(codePoint, 1024.0)));
  }
}

std::u16string textOfUtf8(std::string_view bytes) {
  std::u16string units;
  units.reserve(bytes.size());
  Utf8Reader reader(units);
  for (const char byte : bytes) reader.read(static_cast<unsigned char>(byte));
  // read writes a code point only when the next lead byte arrives, so without finish the last
  // complete sequence would be lost.
  reader.finish();
  return units;
}

}  // namespace varnelo
