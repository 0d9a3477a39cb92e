/*
 * Reproduces the engine's number rules that the twins need: parseInt's reading of a leading
 * integer, ToUint16 and writing an unsigned value's digits. readInteger skips space, sign and a
 * hexadecimal prefix, then sums short digit runs exactly and passes long ones to strtod, which
 * does the rounding.
 */
#include "script_twins/ecma_numbers.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace varnelo {
namespace {

bool isSkippedSpace(char16_t unit) {
  switch (unit) {
    case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20: case 0xA0:
    case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
      return true;
    default:
      return unit >= 0x2000 && unit <= 0x200A;
  }
}

int digitValue(char16_t unit) {
  if (unit >= u'0' && unit <= u'9') return unit - u'0';
  if (unit >= u'a' && unit <= u'z') return unit - u'a' + 10;
  if (unit >= u'A' && unit <= u'Z') return unit - u'A' + 10;
  // 36 is above every radix used, so any non-digit ends a run.
  return 36;
}

// A digit run without leading zeros, of any length, rounded as strtod rounds
// (to nearest, ties to even), which both decimal and hexadecimal text allow.
double longRunValue(std::u16string_view digits, int radix) {
  std::string text = radix == 16 ? "0x" : "";
  text.reserve(text.size() + digits.size());
  for (char16_t unit : digits) text += static_cast<char>(unit);
  if (radix == 8) {
    // Three bits per digit, written out as hexadecimal for strtod.
    std::string bits;
    for (char16_t unit : digits) {
      const int d = unit - u'0';
      bits += static_cast<char>('0' + ((d >> 2) & 1));
      bits += static_cast<char>('0' + ((d >> 1) & 1));
      bits += static_cast<char>('0' + (d & 1));
    }
    // The bits are padded in front to whole nibbles: octal "17" gives 001111, padded to 00001111
    // and read as "0x0f", 15.
    bits.insert(0, (4 - bits.size() % 4) % 4, '0');
    text = "0x";
    for (size_t i = 0; i < bits.size(); i += 4) {
      const int nibble = (bits[i] - '0') * 8 + (bits[i + 1] - '0') * 4 + (bits[i + 2] - '0') * 2 + (bits[i + 3] - '0');
      text += "0123456789abcdef"[nibble];
    }
  }
  return std::strtod(text.c_str(), nullptr);
}

}  // namespace

double readInteger(std::u16string_view text, int radix) {
  size_t at = 0;
  while (at < text.size() && isSkippedSpace(text[at])) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == u'+' || text[at] == u'-')) {
    negative = text[at] == u'-';
    ++at;
  }
  // The prefix is skipped only when both characters are there, so "0x" alone leaves an empty run
  // and gives NaN.
  if (radix == 16 && at + 1 < text.size() && text[at] == u'0' && (text[at + 1] == u'x' || text[at + 1] == u'X')) {
    at += 2;
  }
  const size_t start = at;
  while (at < text.size() && text[at] == u'0') ++at;
  const size_t significant = at;
  while (at < text.size() && digitValue(text[at]) < radix) ++at;
  // start counts leading zeros as digits, so "000" gives 0 and "-0" gives -0, while a lone "-"
  // gives NaN.
  if (at == start) return std::numeric_limits<double>::quiet_NaN();
  const std::u16string_view run = text.substr(significant, at - significant);
  double value;
  if (run.size() <= 13) {  // below 2^52 in every radix used
    uint64_t exact = 0;
    for (char16_t unit : run) exact = exact * radix + digitValue(unit);
    value = static_cast<double>(exact);
  } else {
    value = longRunValue(run, radix);
  }
  return negative ? -value : value;
}

char16_t toUint16(double value) {
  if (value >= 0 && value < 65536) return static_cast<char16_t>(value);
  if (!std::isfinite(value)) return 0;
  // fmod keeps the dividend's sign, so a negative remainder is lifted: -1 gives 65535.
  double wrapped = std::fmod(std::trunc(value), 65536.0);
  if (wrapped < 0) wrapped += 65536.0;
  return static_cast<char16_t>(wrapped);
}

void putDigits(UnitWriter& out, uint32_t value, int radix) {
  char16_t digits[10];
  int count = 0;
  // The do-while writes "0" for zero; digits come out lowest first and are put back reversed. Ten
  // slots hold 4294967295 in radix 10.
  do {
    digits[count++] = u"0123456789ABCDEF"[value % radix];
    value /= radix;
  } while (value != 0);
  while (count > 0) out.put(digits[--count]);
}

}  // namespace varnelo
