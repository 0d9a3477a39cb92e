#include "detection/form_leniency.h"

#include <optional>

namespace varnelo {
namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if ((c | 0x20) >= 'a' && (c | 0x20) <= 'f') return (c | 0x20) - 'a' + 10;
  return -1;
}

// "%41" or "%u0041" (with lead "%") as "A": the ASCII character an escape stands for.
std::optional<char> escapedAscii(std::string_view text, char lead) {
  if (text.size() < 3 || text[0] != lead) return std::nullopt;
  size_t digitsAt = lead == '%' && (text[1] == 'u' || text[1] == 'U') ? 2 : 1;
  size_t digits = digitsAt == 2 ? 4 : 2;
  if (text.size() < digitsAt + digits) return std::nullopt;
  int value = 0;
  for (size_t i = digitsAt; i < digitsAt + digits; ++i) {
    int digit = hexValue(text[i]);
    if (digit < 0) return std::nullopt;
    value = value * 16 + digit;
  }
  if (value >= 0x80) return std::nullopt;
  return static_cast<char>(value);
}

// The text as the form's leniency compares it; trailing white space never counts.
}  // namespace

FieldText normalisedForm(std::string_view text, const Detection& form) {
  FieldText result;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (form.leniency & ASCII_ESCAPED_OR_NOT) {
      if (c == '=' && form.escapeLead == '=' && text.substr(i + 1).starts_with("\r\n")) {
        i += 2;  // a quoted-printable soft line break
        continue;
      }
      if (c == '=' && form.escapeLead == '=' && text.substr(i + 1).starts_with("\n")) {
        ++i;
        continue;
      }
      if (std::optional<char> ascii = escapedAscii(text.substr(i), form.escapeLead)) {
        i += text[i + 1] == 'u' || text[i + 1] == 'U' ? 5 : 2;
        c = *ascii;
      }
    }
    if ((form.leniency & ANY_SPACE) && (c == ' ' || c == '\t' || c == '\r' || c == '\n')) continue;
    if (form.leniency & ANY_BASE64_ALPHABET) {
      if (c == '=') continue;
      c = c == '-' ? '+' : c == '_' ? '/' : c;
    }
    // Upper-casing ASCII letters only, so that code page 936 trail bytes stay as they are.
    if ((form.leniency & ANY_CASE) && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    result += c;
  }
  while (!result.empty() && (result.back() == ' ' || result.back() == '\t' || result.back() == '\r' ||
                             result.back() == '\n'))
    result.pop_back();
  return result;
}

}  // namespace varnelo
