#pragma once
#include <string_view>

#include "script_twins/script_twin.h"

namespace varnelo {

// Twins of escapeToEscapedBytes and unescapeFromEscapedBytes (text, base,
// charset) for the bases "16" ("\xE4") and "8" ("\344") and UTF-8. Reading
// back, the text is cut at every "\x" (or "\"); each piece after one is read
// as parseInt reads it and kept when it is from 0 to 255 (-0 as 0).
TwinResult escapeToEscapedBytesTwin(std::u16string_view text, std::u16string_view base, std::u16string_view charset);
TwinResult unescapeFromEscapedBytesTwin(std::u16string_view text, std::u16string_view base,
                                        std::u16string_view charset);

}  // namespace varnelo
