#pragma once
#include <cstdint>
#include <string_view>

namespace varnelo {

// The number that the library's parseInteger reads at the start of a text in
// radix 8, 10 or 16: white space (ECMAScript's, without U+180E and U+FEFF,
// which give no number), a sign, "0x" or "0X" in radix 16, then the longest
// run of digits in the radix; whatever follows is ignored. No run: NaN.
struct LeadingInteger {
  bool isNumber = false;  // false: NaN
  bool negative = false;  // "-0" is -0: negative, with the value 0
  std::u16string_view digits;
};

LeadingInteger readLeadingInteger(std::u16string_view text, int radix);

// The value of a run of digits in the radix, or `cap` when it is cap or more.
std::uint64_t digitsValue(std::u16string_view digits, int radix, std::uint64_t cap);

// A digit's value in radixes up to 36: "0" to "9", then "a" to "z" in either
// case; 36 for anything else.
constexpr int digitOf(char16_t unit) {
  if (unit >= u'0' && unit <= u'9') return unit - u'0';
  if (unit >= u'a' && unit <= u'z') return unit - u'a' + 10;
  if (unit >= u'A' && unit <= u'Z') return unit - u'A' + 10;
  return 36;
}

}  // namespace varnelo
