#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "native/field_text.h"

namespace varnelo {

// How a field's decode reads its text, for the account of what it left out.
enum class FormReading {
  Whole,              // takes every character (Simplified Chinese)
  Utf16Escapes,       // \u4E2D, anything else dropped
  CodePointEscapes,   // \U00004E2D
  DecimalReferences,  // &#20013;  a piece that is not one ends the text
  HexReferences,      // &#x4E2D;
  HexByteEscapes,     // \xE4, UTF-8 bytes
  OctalByteEscapes,   // \344
  Base64,             // UTF-8 bytes, either alphabet
  QuotedPrintable,    // =E4, literal text between
  Url,                // %E4, literal text between
  MimeWords,          // =?UTF-8?B?5Lit?= words, each in its charset
  EngineEscapes,      // unescape(): keeps what is not an escape
  Utf8Text,           // the field's bytes read as UTF-8
  Utf16leBytes,       // the field's UTF-16LE bytes become field 1's bytes
  ByteList,           // {65,214,208}
  HexText,            // E4B8AD
};

// What a decode left out of the field's text or replaced in its result; all
// empty when it took everything.
struct DecodeAccount {
  // Stretches of the text that are not the form (white space between escapes
  // aside): how many, and the first as written.
  size_t strayPieces = 0;
  std::u16string firstStray;
  // The result ended at a U+0000 (or a zero byte): the characters field 1 keeps.
  std::optional<size_t> cutAfter;
  // Bytes the form stands for that are not UTF-8: left out, or shown as "?".
  size_t badUtf8Bytes = 0;
  bool badUtf8ShownAsQuestionMarks = false;
  // MIME words in a charset the library does not know: left out.
  size_t unknownCharsetWords = 0;
  std::u16string firstUnknownCharset;
  // Characters of the result that code page 936 lacks, shown as "?".
  size_t missingCharacters = 0;
  char32_t firstMissing = 0;
  // The decode failed: field 1 is empty.
  bool failed = false;

  bool empty() const {
    return strayPieces == 0 && !cutAfter && badUtf8Bytes == 0 && unknownCharsetWords == 0 &&
           missingCharacters == 0 && !failed;
  }
  bool operator==(const DecodeAccount&) const = default;
};

// The account of a decode of `form` (the field's text: its code page 936
// bytes and its characters) that returned `result`: for a script decode the
// string it returned, before the field text ends at its first U+0000; for a
// native decode the field text it gave. `text` is the script result as field
// 1 holds it: up to the U+0000, in code page 936.
DecodeAccount accountOfScriptDecode(FormReading reading, std::u16string_view form, std::u16string_view result,
                                    const FieldText& text);
DecodeAccount accountOfNativeDecode(FormReading reading, const FieldText& form, const FieldText& result);

// Base64 of the URL-safe alphabet ("-" and "_", RFC 4648 section 5) in the
// standard one, as the decodes read it; in MIME words, only in B words' text.
std::u16string base64InStandardAlphabet(std::u16string_view text);
std::u16string mimeWordsInStandardAlphabet(std::u16string_view text);

}  // namespace varnelo
