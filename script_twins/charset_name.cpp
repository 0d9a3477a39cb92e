/*
 * Classifies a charset name as the library's registry would, so a twin can decline names it does
 * not handle.
 */
#include "script_twins/charset_name.h"

#include <algorithm>
#include <array>
#include <string>

namespace varnelo {
namespace {

// Every charset the library reads or writes, normalised, but UTF-8.
constexpr std::array<std::string_view, 8> LEGACY{"ISO2022JP", "ISO88591", "SHIFTJIS", "EUCJP",
                                                 "GB2312",    "GBK",      "GB18030",  "BIG5"};

}  // namespace

CharsetName charsetNamed(std::u16string_view name) {
  std::string normalised;
  for (const char16_t unit : name) {
    // A unit beyond ASCII ends the lookup at once, because the engine's upper-casing of such units
    // is not reproduced here.
    if (unit >= 0x80) return CharsetName::Unread;
    if (unit == u'-' || unit == u'_') continue;
    // Only a to z are upper-cased; "utf_8" becomes "UTF8".
    normalised.push_back(static_cast<char>(unit >= u'a' && unit <= u'z' ? unit - u'a' + u'A' : unit));
  }
  if (normalised == "UTF8") return CharsetName::Utf8;
  if (std::find(LEGACY.begin(), LEGACY.end(), normalised) != LEGACY.end()) return CharsetName::Legacy;
  return CharsetName::Unknown;
}

}  // namespace varnelo
