#pragma once
#include <string>
#include <string_view>

#include "script_twins/script_twin.h"

namespace varnelo {

// Padded Base64 of the bytes, without line breaks, appended to out.
void appendBase64(std::string_view bytes, std::u16string& out);

// The bytes the library's Base64 decoder reads: space, TAB, CR and LF are
// skipped; the other characters form windows of four, each read up to "=",
// the end or a character outside the alphabet (the rest of that window is
// lost); a window of fewer than two letters gives nothing.
std::string bytesOfBase64(std::u16string_view text);

// Twins of escapeToBase64 and unescapeFromBase64 (text, charset): UTF-8 only.
TwinResult escapeToBase64Twin(std::u16string_view text, std::u16string_view charset, std::u16string_view);
TwinResult unescapeFromBase64Twin(std::u16string_view text, std::u16string_view charset, std::u16string_view);

}  // namespace varnelo
