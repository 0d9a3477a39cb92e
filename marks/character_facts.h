#pragma once
#include <string>
#include <string_view>

namespace varnelo {

// What the link box tells of the character of a field text that starts at
// `byte`, as UTF-8 text: its code point, itself, its UTF-8 bytes and its code
// page 936 bytes, "U+4E2D 中  UTF-8 E4 B8 AD  GBK D6 D0". A byte that is no
// code page 936 character says so; a CR LF is told as one line break; past
// the text, nothing.
std::string characterFacts(std::string_view text, size_t byte);

}  // namespace varnelo
