/*
 * Turns a field's bytes into the text a widget shows, and back again. Decoding goes through code
 * page 936 and keeps the bytes it cannot map. On the way in, each CR or CRLF becomes one LF. On
 * the way out, LF and the Unicode line and paragraph separators become the break the field's bytes
 * used, as lineBreakOf picks it.
 */
#include "app/field_display.h"

#include "native/codepage936.h"

namespace varnelo {

std::u16string fieldTextToDisplay(const FieldText& text) {
  std::u16string decoded = decodeCp936KeepingBytes(text);
  std::u16string shown;
  shown.reserve(decoded.size());
  for (size_t i = 0; i < decoded.size(); ++i) {
    if (decoded[i] == u'\r') {
      shown += u'\n';
      // CRLF counts as one break: "a\r\nb" shows as "a\nb", and a lone CR also becomes LF.
      if (i + 1 < decoded.size() && decoded[i + 1] == u'\n') ++i;
    } else {
      shown += decoded[i];
    }
  }
  return shown;
}

FieldText displayToFieldText(std::u16string_view shown, std::u16string_view lineBreak) {
  std::u16string withBreaks;
  // The extra sixteenth leaves room for breaks that grow from one unit to two.
  withBreaks.reserve(shown.size() + shown.size() / 16);
  for (char16_t unit : shown) {
    if (unit == u'\n' || unit == u'\u2028' || unit == u'\u2029')
      withBreaks += lineBreak;
    else
      withBreaks += unit;
  }
  return asFieldText(encodeCp936KeepingBytes(withBreaks));
}

std::u16string_view lineBreakOf(const FieldText& text) {
  // LF only when the bytes hold a LF and no CRLF at all: "a\nb" gives LF, while "a\r\nb\nc" gives
  // CRLF.
  const bool onlyLineFeeds = text.find('\n') != std::string::npos && text.find("\r\n") == std::string::npos;
  return onlyLineFeeds ? u"\n" : u"\r\n";
}

}  // namespace varnelo
