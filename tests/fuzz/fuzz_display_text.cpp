// The widgets' code page 936 layer: any field text shown in a widget and read
// back unedited gives the same bytes, line breaks aside; and the places where
// the window cuts a text (to show it in steps, to read back an edit in part)
// split its display text exactly.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "display/field_display.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace varnelo;
  FieldText text = asFieldText(std::string(reinterpret_cast<const char*>(data), size));
  // A widget knows one kind of line break: make every break CR LF first.
  FieldText normalized;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      normalized += "\r\n";
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      normalized += text[i];
    }
  }
  if (displayToFieldText(fieldTextToDisplay(normalized)) != normalized) {
    std::fprintf(stderr, "bytes changed on their way through a widget (%zu bytes)\n", normalized.size());
    std::abort();
  }

  const std::u16string shown = fieldTextToDisplay(text);
  const size_t place = size == 0 ? 0 : data[0] % (shown.size() + 1);
  const size_t cut = displayCut(text, 0, place), unitsEnd = byteOffsetOfDisplay(text, place);
  if (displayLength(text) != shown.size() ||
      fieldTextToDisplay(text.substr(0, cut)) + fieldTextToDisplay(text.substr(cut)) != shown ||
      fieldTextToDisplay(text.substr(0, unitsEnd)) != shown.substr(0, place) ||
      hasUniformLineBreaks(text) != (displayToFieldText(shown, lineBreakOf(text)) == text)) {
    std::fprintf(stderr, "a cut or a length disagrees with the display text (%zu bytes)\n", text.size());
    std::abort();
  }
  return 0;
}
