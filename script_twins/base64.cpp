/*
 * Converts between UTF-8 bytes and padded Base64 for the twins of the library's Base64 escape and
 * unescape, which decline any charset but UTF-8. Encoding grows the output once and writes four
 * letters per group of three bytes straight into it. Decoding looks letters up in a table, skips
 * white space and turns each window of four into bytes when the window ends.
 */
#include "script_twins/base64.h"

#include <array>

#include "script_twins/charset_name.h"
#include "script_twins/unicode_core.h"

namespace varnelo {
namespace {

constexpr std::string_view ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Each ASCII unit's letter value; -1 for what is not a letter.
constexpr std::array<signed char, 128> LETTER_VALUES = [] {
  std::array<signed char, 128> values{};
  // The table starts zeroed, so this fill is what makes "=" and every other non-letter read as -1.
  values.fill(-1);
  for (size_t k = 0; k < ALPHABET.size(); ++k) values[static_cast<unsigned char>(ALPHABET[k])] = static_cast<signed char>(k);
  return values;
}();

}  // namespace

void appendBase64(std::string_view bytes, std::u16string& out) {
  const size_t start = out.size();
  // Four letters per started group of three bytes: 4 bytes give (4 + 2) / 3 * 4 = 8 letters, and
  // the loop and tail below fill exactly that many units.
  out.resize(start + (bytes.size() + 2) / 3 * 4);
  char16_t* letter = out.data() + start;
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t whole = bytes.size() - bytes.size() % 3;
  for (size_t i = 0; i < whole; i += 3) {
    // The three bytes form 24 bits, cut into four 6-bit letter values from the top.
    const unsigned group = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
    *letter++ = ALPHABET[group >> 18];
    *letter++ = ALPHABET[(group >> 12) & 0x3F];
    *letter++ = ALPHABET[(group >> 6) & 0x3F];
    *letter++ = ALPHABET[group & 0x3F];
  }
  // One leftover byte gives two letters and "==", two give three letters and "=". The byte 0xFF
  // alone gives 63 "/" and (3 << 4) = 48 "w", so "/w==".
  if (whole < bytes.size()) {
    const unsigned b0 = data[whole];
    const bool two = whole + 1 < bytes.size();
    const unsigned b1 = two ? data[whole + 1] : 0;
    *letter++ = ALPHABET[b0 >> 2];
    *letter++ = ALPHABET[((b0 & 3) << 4) | (b1 >> 4)];
    *letter++ = two ? ALPHABET[(b1 & 0xF) << 2] : u'=';
    *letter++ = u'=';
  }
}

std::string bytesOfBase64(std::u16string_view text) {
  std::string bytes;
  bytes.reserve(text.size() / 4 * 3 + 3);
  int values[4];
  int count = 0;     // letters read in the current window
  int position = 0;  // of the current character within its window
  bool stopped = false;
  // A window gives one byte fewer than its letters; a single letter holds only six bits and gives
  // nothing.
  const auto endWindow = [&] {
    if (count >= 2) bytes.push_back(static_cast<char>((values[0] << 2) | (values[1] >> 4)));
    if (count >= 3) bytes.push_back(static_cast<char>(((values[1] & 0xF) << 4) | (values[2] >> 2)));
    if (count >= 4) bytes.push_back(static_cast<char>(((values[2] & 3) << 6) | values[3]));
    count = 0;
  };
  for (const char16_t unit : text) {
    if (unit == u' ' || unit == u'\t' || unit == u'\r' || unit == u'\n') continue;
    // After a non-letter such as "=", the rest of the window is ignored but still counted, so the
    // next window starts on the usual boundary of four.
    if (!stopped) {
      const int value = unit < 128 ? LETTER_VALUES[unit] : -1;
      if (value < 0) stopped = true;
      else values[count++] = value;
    }
    if (++position == 4) {
      endWindow();
      position = 0;
      stopped = false;
    }
  }
  // The last window may be short; whatever letters it got are turned into bytes here.
  endWindow();
  return bytes;
}

TwinResult escapeToBase64Twin(std::u16string_view text, std::u16string_view charset, std::u16string_view) {
  if (charsetNamed(charset) != CharsetName::Utf8) return TwinDeclines{};
  std::u16string letters;
  appendBase64(utf8Of(text), letters);
  return letters;
}

TwinResult unescapeFromBase64Twin(std::u16string_view text, std::u16string_view charset, std::u16string_view) {
  if (charsetNamed(charset) != CharsetName::Utf8) return TwinDeclines{};
  return textOfUtf8(bytesOfBase64(text));
}

}  // namespace varnelo
