#pragma once
#include <cstddef>
#include <optional>
#include <string_view>

#include "native/field_text.h"

namespace varnelo {

// The most bytes of a text that detection decodes: a longer text is judged by
// a prefix that is complete in the form.
inline constexpr size_t SAMPLE_LIMIT = 1024;

// What a scan of a text, without decoding it, finds of one field's form.
struct FormShape {
  double units = 0;   // escapes, Base64 groups, hex pairs, list items, words: how much evidence
  double weight = 1;  // below 1 where another form explains the same text better, or the decode would garble it
  FieldText sample;   // the text, or a prefix of it, complete in the form, that stands for it
};

// How a form may be written differently and still stand for the same text.
enum Leniency : unsigned {
  EXACT = 0,
  ANY_CASE = 1,              // hexadecimal digits and keywords in either case
  ANY_SPACE = 2,             // white space between the units is ignored
  ASCII_ESCAPED_OR_NOT = 4,  // an escaped ASCII character equals the character itself
  ANY_BASE64_ALPHABET = 8,   // Base64's URL-safe "-" and "_" equal "+" and "/", and "=" padding may go
};

// The shape of a text in one decodable field's form, or nothing when the text
// cannot be in that form: a character outside the form's alphabet, a broken
// escape, nothing that the decode would change. The registry names each
// field's scanner.
using ShapeScanner = std::optional<FormShape> (*)(std::string_view text);

std::optional<FormShape> scanUtf16Escapes(std::string_view text);       // \u4E2D
std::optional<FormShape> scanUtf32Escapes(std::string_view text);       // \U00004E2D
std::optional<FormShape> scanDecimalReferences(std::string_view text);  // &#20013;
std::optional<FormShape> scanHexReferences(std::string_view text);      // &#x4E2D;
std::optional<FormShape> scanHexByteEscapes(std::string_view text);     // \xE4
std::optional<FormShape> scanOctalByteEscapes(std::string_view text);   // \344
std::optional<FormShape> scanBase64(std::string_view text);
std::optional<FormShape> scanQuotedPrintable(std::string_view text);  // =E4, literal ASCII between
std::optional<FormShape> scanUrlEscapes(std::string_view text);       // %E4, literal ASCII between
std::optional<FormShape> scanMimeWords(std::string_view text);        // =?UTF-8?B?5Lit?=
std::optional<FormShape> scanEngineEscapes(std::string_view text);    // %u4E2D, %E9
std::optional<FormShape> scanTraditional(std::string_view text);      // Traditional Chinese text
std::optional<FormShape> scanUtf8Bytes(std::string_view text);        // UTF-8 bytes shown as code page 936
std::optional<FormShape> scanUtf16leReading(std::string_view text);   // bytes read as UTF-16LE
std::optional<FormShape> scanByteList(std::string_view text);         // {65,214,208}
std::optional<FormShape> scanHexText(std::string_view text);          // E4B8AD

}  // namespace varnelo
