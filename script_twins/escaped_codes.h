#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace varnelo {

// The values of every escape that starts with prefix, in order: the text before
// the first prefix is dropped, each piece after a prefix (up to the next one)
// is read with readInteger in the radix, and its value kept when it is from 0
// to 2^bits - 1 (-0 is kept, as 0). bits is at most 32.
std::vector<uint32_t> readEscapedCodes(std::u16string_view text, std::u16string_view prefix, int radix, int bits);

}  // namespace varnelo
