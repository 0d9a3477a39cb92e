#pragma once
#include <string_view>

#include "script_twins/script_twin.h"

namespace varnelo {

// Twins of the script engine's own escape() and unescape(). escape: letters,
// digits and "@*_+-./" stay; other units below 0x100 become "%XX", the rest
// "%uXXXX", upper case. unescape: "%uXXXX" and "%XX" (hexadecimal digits of
// either case, a lower-case "u") become the unit they name; everything else stays.
TwinResult escapeTwin(std::u16string_view text, std::u16string_view, std::u16string_view);
TwinResult unescapeTwin(std::u16string_view text, std::u16string_view, std::u16string_view);

}  // namespace varnelo
