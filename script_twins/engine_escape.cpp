/*
 * Twins of the engine's escape and unescape, working one UTF-16 unit at a time. escape keeps ASCII
 * letters, digits and "@*_+-./" and writes every other unit as "%XX" or "%uXXXX"; unescape
 * reverses that.
 */
#include "script_twins/engine_escape.h"

#include <array>
#include <string>

namespace varnelo {
namespace {

constexpr char16_t HEX_DIGITS[] = u"0123456789ABCDEF";

constexpr std::array<bool, 128> UNCHANGED = [] {
  std::array<bool, 128> unchanged{};
  for (char c = 'A'; c <= 'Z'; ++c) unchanged[c] = true;
  for (char c = 'a'; c <= 'z'; ++c) unchanged[c] = true;
  for (char c = '0'; c <= '9'; ++c) unchanged[c] = true;
  for (char c : std::string_view("@*_+-./")) unchanged[c] = true;
  return unchanged;
}();

int hexValue(char16_t unit) {
  if (unit >= u'0' && unit <= u'9') return unit - u'0';
  if (unit >= u'a' && unit <= u'f') return unit - u'a' + 10;
  if (unit >= u'A' && unit <= u'F') return unit - u'A' + 10;
  return -1;
}

// The value of the hexadecimal digits that make up text; -1 when any is not one.
int hexRun(std::u16string_view text) {
  int value = 0;
  for (char16_t unit : text) {
    const int digit = hexValue(unit);
    if (digit < 0) return -1;
    value = value * 16 + digit;
  }
  return value;
}

}  // namespace

TwinResult escapeTwin(std::u16string_view text, std::u16string_view, std::u16string_view) {
  std::u16string out;
  out.reserve(text.size() * 3);
  for (char16_t unit : text) {
    // The test against 0x80 comes first so the 128-entry table is never read past its end.
    if (unit < 0x80 && UNCHANGED[unit]) {
      out.push_back(unit);
    } else if (unit < 0x100) {
      // Units from 0x80 to 0xFF take two digits, so U+00E9 becomes "%E9"; higher ones, such as
      // U+3042, become "%u3042".
      const char16_t escape[] = {u'%', HEX_DIGITS[unit >> 4], HEX_DIGITS[unit & 0xF]};
      out.append(escape, 3);
    } else {
      const char16_t escape[] = {u'%', u'u', HEX_DIGITS[unit >> 12], HEX_DIGITS[(unit >> 8) & 0xF],
                                 HEX_DIGITS[(unit >> 4) & 0xF], HEX_DIGITS[unit & 0xF]};
      out.append(escape, 6);
    }
  }
  return out;
}

TwinResult unescapeTwin(std::u16string_view text, std::u16string_view, std::u16string_view) {
  std::u16string out;
  out.reserve(text.size());
  for (size_t at = 0; at < text.size(); ++at) {
    char16_t unit = text[at];
    if (unit == u'%') {
      const std::u16string_view rest = text.substr(at + 1);
      int value;
      // The "%u" form is tried first, then two hex digits; when neither fits, the "%" is kept as
      // an ordinary unit.
      if (rest.size() >= 5 && rest[0] == u'u' && (value = hexRun(rest.substr(1, 4))) >= 0) {
        unit = static_cast<char16_t>(value);
        // Five here plus the loop's own step pass "u" and its four digits.
        at += 5;
      } else if (rest.size() >= 2 && (value = hexRun(rest.substr(0, 2))) >= 0) {
        unit = static_cast<char16_t>(value);
        at += 2;
      }
    }
    out.push_back(unit);
  }
  return out;
}

}  // namespace varnelo
