#pragma once
#include <string>
#include <string_view>
#include <variant>

namespace varnelo {

// The library refuses the text: its form cannot hold one this long (it throws
// its FormLimitError).
struct TwinFormTooShort {};
// The twin leaves this call to the library (a legacy charset, say).
struct TwinDeclines {};

// What an entry point of the codec library returns for its three arguments,
// as UTF-16 units, exactly; or why it returns nothing.
using TwinResult = std::variant<std::u16string, TwinFormTooShort, TwinDeclines>;

// A native twin of one library entry point: the same arguments, as the
// codec host passes them.
using ScriptTwin = TwinResult (*)(std::u16string_view text, std::u16string_view second, std::u16string_view third);

}  // namespace varnelo
