#pragma once
#include "script_twins/script_twin.h"

// Twins of the codec library's character escapes: "\u3042" per UTF-16 unit,
// "\U00003042" per code point and the character references "&#12354;" and
// "&#x3042;" (the second argument "10" or "16"; any other base is left to the
// library).
namespace varnelo::twin {

TwinResult escapeToUtf16(std::u16string_view text, std::u16string_view, std::u16string_view);
TwinResult unescapeFromUtf16(std::u16string_view text, std::u16string_view, std::u16string_view);
TwinResult escapeToUtf32(std::u16string_view text, std::u16string_view, std::u16string_view);
TwinResult unescapeFromUtf32(std::u16string_view text, std::u16string_view, std::u16string_view);
TwinResult escapeToNumRef(std::u16string_view text, std::u16string_view base, std::u16string_view);
TwinResult unescapeFromNumRef(std::u16string_view text, std::u16string_view base, std::u16string_view);

}  // namespace varnelo::twin
