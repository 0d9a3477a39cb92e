/*
 * Flattens the start of a text to one line for a preview. A CR LF or a double-byte character
 * counts as one character.
 */
#include "detection/one_line_preview.h"

#include "native/codepage936.h"

namespace varnelo {

FieldText onOneLine(const FieldText& text, size_t characters) {
  FieldText line;
  for (size_t i = 0; i < text.size() && characters > 0; ++i, --characters) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // Skips a CR LF to its LF, so the pair shows as a single space.
    if (byte == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    if (byte < 0x20 || byte == 0x7F) {
      line += ' ';
    } else if (isCodePage936Pair(text, i)) {
      line += text.substr(i, 2);
      ++i;
    } else {
      line += text[i];
    }
  }
  return line;
}

}  // namespace varnelo
