#pragma once
#include <string>
#include <string_view>

namespace varnelo {

// Text between UTF-8 and a Windows code page (Windows only), as the system
// converts it: a character the code page lacks becomes its default
// character ("?"), bytes that are no character become U+FFFD.
std::string codePageToUtf8(unsigned codePage, std::string_view bytes);
std::string utf8ToCodePage(unsigned codePage, std::string_view utf8);

// UTF-16 from the system (arguments) as UTF-8.
std::string wideToUtf8(std::wstring_view text);

}  // namespace varnelo
