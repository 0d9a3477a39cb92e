#pragma once
#include <string_view>

namespace varnelo {

// What the library's charset registry makes of a charset name, as far as a
// twin can tell without the engine's full upper-casing.
enum class CharsetName {
  Utf8,     // "UTF-8", "utf_8", "Utf8", ...
  Legacy,   // a charset the library converts with its tables (Shift_JIS, GBK, ...)
  Unknown,  // no charset: its converters give nothing
  Unread,   // a name with characters beyond ASCII, which upper-case in ways of their own
};

// The name upper-cased and without "-" and "_", looked up as the library does.
CharsetName charsetNamed(std::u16string_view name);

}  // namespace varnelo
