/*
 * Implements the URL-encoding twins on the shared prefixed-byte helpers. Escaping takes the text's
 * UTF-8 and writes each byte the ESCAPED table marks as a "%" escape. Reading back uses the same
 * "%" prefix with soft breaks and underscore-as-space off. Both decline any charset other than
 * UTF-8.
 */
#include "script_twins/url_encoding.h"

#include "script_twins/charset_name.h"
#include "script_twins/prefixed_bytes.h"
#include "script_twins/unicode_core.h"

namespace varnelo {
namespace {

// Built at compile time and indexed by byte value: true means the byte is escaped, so for example
// 'A' (65) stays and a space (32) is escaped.
constexpr EscapedBytes ESCAPED = [] {
  EscapedBytes escaped{};
  for (int value = 0; value < 256; ++value) {
    const bool safe = (value >= 'A' && value <= 'Z') || (value >= 'a' && value <= 'z') ||
                      (value >= '0' && value <= '9') || value == '_' || value == '.' || value == '-';
    escaped[value] = !safe;
  }
  return escaped;
}();

}  // namespace

TwinResult escapeToUrlTwin(std::u16string_view text, std::u16string_view charset, std::u16string_view) {
  if (charsetNamed(charset) != CharsetName::Utf8) return TwinDeclines{};
  return prefixedBytes(utf8Of(text), u'%', ESCAPED);
}

TwinResult unescapeFromUrlTwin(std::u16string_view text, std::u16string_view charset, std::u16string_view) {
  if (charsetNamed(charset) != CharsetName::Utf8) return TwinDeclines{};
  return textOfPrefixedBytes(text, {.prefix = u'%', .softBreaks = false, .underscoreIsSpace = false});
}

}  // namespace varnelo
