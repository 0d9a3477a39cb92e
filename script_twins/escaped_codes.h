#pragma once
#include <cstdint>
#include <string_view>

#include "script_twins/leading_integer.h"

namespace varnelo {

// Calls visit(value) for the value of every escape that starts with prefix, in
// order, as the library's convertEscapedCodesToCodes reads them: the text
// before the first prefix is dropped, each piece after a prefix (up to the
// next one) is read as parseInt reads it in the radix, and its value kept when
// it is from 0 to 2^bits - 1 (-0 is kept, as 0). bits is at most 32.
template <typename Visit>
void forEachEscapedCode(std::u16string_view text, std::u16string_view prefix, int radix, int bits, Visit visit) {
  const uint64_t limit = uint64_t{1} << bits;
  for (size_t start = text.find(prefix); start != std::u16string_view::npos;) {
    const size_t pieceStart = start + prefix.size();
    start = text.find(prefix, pieceStart);
    const LeadingInteger number = readLeadingInteger(text.substr(pieceStart, start == std::u16string_view::npos ? start : start - pieceStart), radix);
    if (!number.isNumber) continue;
    const uint64_t value = digitsValue(number.digits, radix, limit);
    if (value < limit && (!number.negative || value == 0)) visit(static_cast<uint32_t>(value));
  }
}

}  // namespace varnelo
