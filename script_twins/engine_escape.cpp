#include "script_twins/engine_escape.h"

#include <array>

#include "script_twins/unit_writer.h"

namespace varnelo::twin {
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

// The value of count hexadecimal digits at the start of text; -1 when any is not one.
int hexRun(std::u16string_view text, size_t count) {
  int value = 0;
  for (size_t i = 0; i < count; ++i) {
    const int digit = hexValue(text[i]);
    if (digit < 0) return -1;
    value = value * 16 + digit;
  }
  return value;
}

}  // namespace

TwinResult escape(std::u16string_view text, std::u16string_view, std::u16string_view) {
  UnitWriter out(text.size() * 6);
  for (char16_t unit : text) {
    if (unit < 0x80 && UNCHANGED[unit]) {
      out.put(unit);
    } else if (unit < 0x100) {
      out.put({u'%', HEX_DIGITS[unit >> 4], HEX_DIGITS[unit & 0xF]});
    } else {
      out.put({u'%', u'u', HEX_DIGITS[unit >> 12], HEX_DIGITS[(unit >> 8) & 0xF], HEX_DIGITS[(unit >> 4) & 0xF],
               HEX_DIGITS[unit & 0xF]});
    }
  }
  return std::move(out).finish();
}

TwinResult unescape(std::u16string_view text, std::u16string_view, std::u16string_view) {
  UnitWriter out(text.size());
  for (size_t at = 0; at < text.size(); ++at) {
    char16_t unit = text[at];
    if (unit == u'%') {
      const std::u16string_view rest = text.substr(at + 1);
      int value;
      if (rest.size() >= 5 && rest[0] == u'u' && (value = hexRun(rest.substr(1), 4)) >= 0) {
        unit = static_cast<char16_t>(value);
        at += 5;
      } else if (rest.size() >= 2 && (value = hexRun(rest, 2)) >= 0) {
        unit = static_cast<char16_t>(value);
        at += 2;
      }
    }
    out.put(unit);
  }
  return std::move(out).finish();
}

}  // namespace varnelo::twin
