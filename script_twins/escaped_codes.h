#pragma once
#include <cstdint>
#include <string_view>

#include "script_twins/ecma_numbers.h"

namespace varnelo {

// Where prefix next occurs in text at or after from; npos when it does not.
inline size_t findPrefix(std::u16string_view text, std::u16string_view prefix, size_t from) {
  const char16_t first = prefix[0];
  for (size_t at = from; at + prefix.size() <= text.size(); ++at) {
    if (text[at] == first && text.substr(at, prefix.size()) == prefix) return at;
  }
  return std::u16string_view::npos;
}

// Calls visit(value) for the value of every escape that starts with prefix, in
// order: the text before the first prefix is dropped, each piece after a
// prefix (up to the next one) is read with readInteger in the radix, and its
// value kept when it is from 0 to 2^bits - 1 (-0 is kept, as 0). bits is at
// most 32.
template <typename Visit>
void forEachEscapedCode(std::u16string_view text, std::u16string_view prefix, int radix, int bits, Visit&& visit) {
  const double limit = static_cast<double>(uint64_t{1} << bits);
  size_t at = findPrefix(text, prefix, 0);
  while (at != std::u16string_view::npos) {
    const size_t start = at + prefix.size();
    at = findPrefix(text, prefix, start);
    const double value = readInteger(text.substr(start, at == std::u16string_view::npos ? at : at - start), radix);
    if (value >= 0 && value < limit) visit(static_cast<uint32_t>(value));
  }
}

}  // namespace varnelo
