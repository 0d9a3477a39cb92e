#pragma once
#include <unicode/utf8.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace varnelo {

// Walks bytes as UTF-8 with ICU's reader: visit(start, end, c) for each
// sequence, c below 0 for one that is not well-formed (overlong forms,
// surrogates and values above U+10FFFF included). The walk stops where visit
// returns false.
template <typename Visit>
void forEachUtf8Sequence(std::string_view bytes, Visit visit) {
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  const int64_t length = static_cast<int64_t>(bytes.size());
  for (int64_t i = 0; i < length;) {
    const int64_t start = i;
    UChar32 c;
    U8_NEXT(data, i, length, c);
    if (!visit(static_cast<size_t>(start), static_cast<size_t>(i), c)) return;
  }
}

}  // namespace varnelo
