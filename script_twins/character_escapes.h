#pragma once
#include <string_view>

#include "script_twins/script_twin.h"

namespace varnelo {

// Twins of the codec library's character escapes: "\u3042" per UTF-16 unit,
// "\U00003042" per code point and the character references "&#12354;" and
// "&#x3042;" (base "10" or "16"; any other base is left to the library).
TwinResult escapeToUtf16Twin(std::u16string_view text, std::u16string_view, std::u16string_view);
TwinResult unescapeFromUtf16Twin(std::u16string_view text, std::u16string_view, std::u16string_view);
TwinResult escapeToUtf32Twin(std::u16string_view text, std::u16string_view, std::u16string_view);
TwinResult unescapeFromUtf32Twin(std::u16string_view text, std::u16string_view, std::u16string_view);
TwinResult escapeToNumRefTwin(std::u16string_view text, std::u16string_view base, std::u16string_view);
TwinResult unescapeFromNumRefTwin(std::u16string_view text, std::u16string_view base, std::u16string_view);

}  // namespace varnelo
