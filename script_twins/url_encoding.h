#pragma once
#include <string_view>

#include "script_twins/script_twin.h"

namespace varnelo {

// Twins of escapeToUrl and unescapeFromUrl (text, charset): UTF-8 only.
// Letters, digits, "_", "." and "-" stay, every other byte is "%XX"; reading
// back, "+" stays "+" and "%" before a line break is no soft line break.
TwinResult escapeToUrlTwin(std::u16string_view text, std::u16string_view charset, std::u16string_view);
TwinResult unescapeFromUrlTwin(std::u16string_view text, std::u16string_view charset, std::u16string_view);

}  // namespace varnelo
