/*
 * Converts text between Windows code pages through UTF-16: UTF-8 is widened and then narrowed into
 * the target code page, and wide text is narrowed to UTF-8.
 */
#include "cli/code_page_text.h"

#include <windows.h>

namespace varnelo {
namespace {

// Works in two passes. The first, with no buffer, returns the needed count of UTF-16 units, and
// the second fills a string of that size. Empty input returns at once.
std::wstring toWide(unsigned codePage, std::string_view bytes) {
  if (bytes.empty()) return {};
  const int size = static_cast<int>(bytes.size());
  std::wstring wide(MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0), L'\0');
  MultiByteToWideChar(codePage, 0, bytes.data(), size, wide.data(), static_cast<int>(wide.size()));
  return wide;
}

std::string fromWide(unsigned codePage, std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  std::string bytes(WideCharToMultiByte(codePage, 0, wide.data(), size, nullptr, 0, nullptr, nullptr), '\0');
  WideCharToMultiByte(codePage, 0, wide.data(), size, bytes.data(), static_cast<int>(bytes.size()), nullptr,
                      nullptr);
  return bytes;
}

}  // namespace

std::string utf8ToCodePage(unsigned codePage, std::string_view utf8) {
  return fromWide(codePage, toWide(CP_UTF8, utf8));
}

std::string wideToUtf8(std::wstring_view text) { return fromWide(CP_UTF8, text); }

}  // namespace varnelo
