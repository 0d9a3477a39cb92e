#include "script_twins/nearest_number.h"

#include <cstdlib>
#include <limits>
#include <string>

namespace varnelo {

double nearestNumber(const LeadingInteger& number, int radix) {
  if (!number.isNumber) return std::numeric_limits<double>::quiet_NaN();
  std::u16string_view digits = number.digits;
  while (digits.size() > 1 && digits[0] == u'0') digits.remove_prefix(1);
  double value;
  if (digits.size() <= 13) {  // below 2^53 in both radixes: exact
    value = static_cast<double>(digitsValue(digits, radix, UINT64_MAX));
  } else {
    // strtod rounds decimal and "0x" hexadecimal text of any length to
    // nearest, ties to even, and gives HUGE_VAL (Infinity) past the largest.
    std::string text = radix == 16 ? "0x" : "";
    for (char16_t unit : digits) text += static_cast<char>(unit);
    value = std::strtod(text.c_str(), nullptr);
  }
  return number.negative ? -value : value;
}

}  // namespace varnelo
