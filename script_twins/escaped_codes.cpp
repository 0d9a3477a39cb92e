/*
 * Collects, in text order, the value each piece of text after prefix (up to the next prefix) reads
 * as in the radix, keeping only values from 0 to 2^bits - 1.
 */
#include "script_twins/escaped_codes.h"

#include "script_twins/ecma_numbers.h"

namespace varnelo {

std::vector<uint32_t> readEscapedCodes(std::u16string_view text, std::u16string_view prefix, int radix, int bits) {
  const double limit = static_cast<double>(uint64_t{1} << bits);
  std::vector<uint32_t> codes;
  size_t at = text.find(prefix);
  while (at != std::u16string_view::npos) {
    const size_t start = at + prefix.size();
    at = text.find(prefix, start);
    // A piece with no prefix after it runs to the end of the text, because substr with npos keeps
    // the rest. With bits 8, 255 is kept and 256 is dropped, and NaN fails both tests.
    const double value = readInteger(text.substr(start, at == std::u16string_view::npos ? at : at - start), radix);
    if (value >= 0 && value < limit) codes.push_back(static_cast<uint32_t>(value));
  }
  return codes;
}

}  // namespace varnelo
