#pragma once
#include <string>
#include <string_view>

namespace varnelo {

// UTF-8 in a Windows code page (Windows only), as the system converts it: a
// character the code page lacks becomes its default character ("?").
std::string utf8ToCodePage(unsigned codePage, std::string_view utf8);

// UTF-16 from the system (arguments, console input) as UTF-8.
std::string wideToUtf8(std::wstring_view text);

}  // namespace varnelo
