#pragma once
#include <string>
#include <string_view>

#include "script_twins/unit_writer.h"

namespace varnelo {

// Calls visit(codePoint) for each code point of the text as the library reads
// it: a surrogate pair gives its code point; a high surrogate followed by
// anything but a low surrogate is dropped together with that unit; a high
// surrogate at the end is dropped; a lone low surrogate is a code point of its own.
template <typename Visit>
void forEachCodePoint(std::u16string_view text, Visit&& visit) {
  char32_t high = 0;
  for (char16_t unit : text) {
    if (high != 0) {
      if (unit >= 0xDC00 && unit <= 0xDFFF) visit((high - 0xD800) * 1024 + 0x10000 + (unit - 0xDC00));
      high = 0;
    } else if (unit >= 0xD800 && unit <= 0xDBFF) {
      high = unit;
    } else {
      visit(char32_t{unit});
    }
  }
}

// The units the library makes of one element of a code point list, whatever
// Number it holds: below 0x10000 one unit by ToUint16, from there on (and NaN)
// the surrogate arithmetic, each value reduced by ToUint16, so that values
// past U+10FFFF wrap and NaN and Infinity give two U+0000 units.
void putCodePointUnits(UnitWriter& out, double codePoint);

}  // namespace varnelo
