#pragma once
#include "script_twins/script_twin.h"

// Twins of the script engine's own escape() and unescape().
namespace varnelo::twin {

// Letters, digits and "@*_+-./" stay; other units below 0x100 become "%XX",
// the rest "%uXXXX", upper case.
TwinResult escape(std::u16string_view text, std::u16string_view, std::u16string_view);
// "%uXXXX" and "%XX" (hexadecimal digits of either case, a lower-case "u")
// become the unit they name; everything else stays.
TwinResult unescape(std::u16string_view text, std::u16string_view, std::u16string_view);

}  // namespace varnelo::twin
