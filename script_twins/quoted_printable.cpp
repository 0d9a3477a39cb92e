/*
 * Quoted-printable with "=" as the prefix, built on the prefixed-bytes writer and reader. It also
 * provides the twin entry points that handle the UTF-8 charset and decline every other one.
 */
#include "script_twins/quoted_printable.h"

#include "script_twins/charset_name.h"
#include "script_twins/prefixed_bytes.h"
#include "script_twins/unicode_core.h"

namespace varnelo {
namespace {

constexpr EscapedBytes ESCAPED = [] {
  EscapedBytes escaped{};
  for (int value = 0; value < 256; ++value)
    escaped[value] = value < 32 || value > 126 || value == '=' || value == '?' || value == '_';
  return escaped;
}();

}  // namespace

std::u16string quotedPrintableOf(std::string_view bytes) { return prefixedBytes(bytes, u'=', ESCAPED); }

std::u16string textOfQuotedPrintable(std::u16string_view form) {
  // Soft breaks are set, so "=" followed by LF or CR LF gives nothing.
  return textOfPrefixedBytes(form, {.prefix = u'=', .softBreaks = true, .underscoreIsSpace = true});
}

TwinResult escapeToQuotedPrintableTwin(std::u16string_view text, std::u16string_view charset, std::u16string_view) {
  // Any charset other than UTF-8 is left to the library.
  if (charsetNamed(charset) != CharsetName::Utf8) return TwinDeclines{};
  return quotedPrintableOf(utf8Of(text));
}

TwinResult unescapeFromQuotedPrintableTwin(std::u16string_view text, std::u16string_view charset, std::u16string_view) {
  if (charsetNamed(charset) != CharsetName::Utf8) return TwinDeclines{};
  return textOfQuotedPrintable(text);
}

}  // namespace varnelo
