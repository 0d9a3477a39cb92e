#pragma once
#include <string_view>

#include "script_twins/script_twin.h"

namespace varnelo {

// Punycode of the whole text's code points (no split at dots, no prefix, no
// case mapping): "あい" gives "l8je", "abc" gives "abc-". TwinFormTooShort where
// the encoder's overflow test fails, as the library's does.
TwinResult escapeToPunyCodeTwin(std::u16string_view text, std::u16string_view, std::u16string_view);

}  // namespace varnelo
