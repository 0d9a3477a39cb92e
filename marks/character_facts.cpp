#include "marks/character_facts.h"

#include <cstdio>

#include "native/codepage936.h"

namespace varnelo {
namespace {

std::string hexBytes(std::string_view bytes) {
  std::string text;
  for (unsigned char byte : bytes) {
    char digits[4];
    std::snprintf(digits, sizeof digits, "%s%02X", text.empty() ? "" : " ", byte);
    text += digits;
  }
  return text;
}

}  // namespace

std::string characterFacts(std::string_view text, size_t byte) {
  if (byte >= text.size()) return {};
  // A CR LF is one line break, shown as one.
  if (text.substr(byte, 2) == "\r\n") return "U+000D U+000A  UTF-8 0D 0A  GBK 0D 0A";
  const std::string bytes(text.substr(byte, isCodePage936Pair(text, byte) ? 2 : 1));
  const char16_t unit = decodeCp936(bytes).front();  // one character: one unit
  // A byte the code page cannot read comes back as another character.
  if (encodeCp936(std::u16string(1, unit)) != bytes) return "byte " + hexBytes(bytes) + ": no code page 936 character";
  char codePoint[16];
  std::snprintf(codePoint, sizeof codePoint, "U+%04X", static_cast<unsigned>(unit));
  const FieldText utf8 = gbkToUtf8(bytes);
  // A control character or a space is named, not shown.
  const std::string shown = unit < 0x20 || unit == 0x7F ? std::string() : utf8 == " " ? std::string() : utf8 + " ";
  return std::string(codePoint) + " " + shown + " UTF-8 " + hexBytes(utf8) + "  GBK " + hexBytes(bytes);
}

}  // namespace varnelo
