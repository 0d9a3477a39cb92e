#pragma once
#include <string_view>

#include "script_twins/script_twin.h"

namespace varnelo {

// Twin of escapeToMime (text, "base64" or another encoding for Q, charset):
// the whole text as one encoded word, the empty text as itself; UTF-8 only.
TwinResult escapeToMimeTwin(std::u16string_view text, std::u16string_view encoding, std::u16string_view charset);

// Twin of unescapeFromMime: each encoded word "=?charset?B?...?=" (or Q, in
// either case) becomes its text, plain runs between words stay and runs of
// TAB, LF, CR and space alone are dropped. A word in a charset the library
// has no converter for adds nothing; a text with a word in a legacy charset,
// or a charset name beyond ASCII, is left to the library.
TwinResult unescapeFromMimeTwin(std::u16string_view text, std::u16string_view, std::u16string_view);

}  // namespace varnelo
