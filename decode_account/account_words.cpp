/*
 * Turns a DecodeAccount into a single line of text. Each non-empty part of the account becomes one
 * sentence; the sentences are joined with a separator and placed after the title. Every English
 * sentence first passes through the optional translation and only then has its %1/%2/%3 filled in,
 * so a translation works on the placeholders rather than on the values. accountSentences gathers
 * the same sentences, plus the nouns nounOf gives, so a translation can cover them.
 */
#include "decode_account/account_words.h"

#include <unicode/unistr.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace varnelo {
namespace {

// What one piece of a reading's form is called, one and several.
struct Noun {
  const char* one;
  const char* several;
};

// Readings that share a form share a noun, so HexReferences reads like DecimalReferences and
// QuotedPrintable reads like Url. The default case covers the escape readings and any reading
// without a noun of its own.
Noun nounOf(FormReading reading) {
  switch (reading) {
    case FormReading::DecimalReferences:
    case FormReading::HexReferences:
      return {"a reference", "references"};
    case FormReading::Base64:
      return {"Base64", "Base64"};
    case FormReading::ByteList:
      return {"a byte's number", "bytes' numbers"};
    case FormReading::HexText:
      return {"hexadecimal digits", "hexadecimal digits"};
    case FormReading::QuotedPrintable:
    case FormReading::Url:
      return {"an escaped byte", "escaped bytes"};
    case FormReading::MimeWords:
      return {"Base64 or quoted-printable", "Base64 or quoted-printable"};
    default:
      return {"an escape", "escapes"};
  }
}

// In each stray sentence, %1 is the first stray piece as quoted, %2 is the noun and %3 is how many
// other pieces there are. tellAccount picks the row (left out, ends, misread) and then the column
// (one, two, more).
const char* const STRAY_ONE_LEFT_OUT = "\"%1\" is not %2: left out";
const char* const STRAY_TWO_LEFT_OUT = "\"%1\" and 1 other piece are not %2: left out";
const char* const STRAY_MANY_LEFT_OUT = "\"%1\" and %3 other pieces are not %2: left out";
const char* const STRAY_ONE_ENDS = "\"%1\" is not %2: field 1 ends before it";
const char* const STRAY_TWO_ENDS = "\"%1\" and 1 other piece are not %2: field 1 ends before them";
const char* const STRAY_MANY_ENDS = "\"%1\" and %3 other pieces are not %2: field 1 ends before them";
const char* const STRAY_ONE_MISREAD = "\"%1\" is not %2: read as another byte";
const char* const STRAY_TWO_MISREAD = "\"%1\" and 1 other piece are not %2: read as other bytes";
const char* const STRAY_MANY_MISREAD = "\"%1\" and %3 other pieces are not %2: read as other bytes";
const char* const CUT_AT_START = "a U+0000 ends field 1 before its first character";
const char* const CUT_AFTER_ONE = "a U+0000 ends field 1 after 1 character";
const char* const CUT_AFTER_MANY = "a U+0000 ends field 1 after %1 characters";
const char* const BAD_BYTE_LEFT_OUT = "1 byte that is not UTF-8 left out";
const char* const BAD_BYTES_LEFT_OUT = "%1 bytes that are not UTF-8 left out";
const char* const BAD_BYTE_SHOWN = "1 byte that is not UTF-8 shown as \"?\"";
const char* const BAD_BYTES_SHOWN = "%1 bytes that are not UTF-8 shown as \"?\"";
const char* const UNKNOWN_CHARSET_ONE = "charset \"%1\" is unknown: its word left out";
const char* const UNKNOWN_CHARSET_MANY = "charset \"%1\" is unknown: %2 words in unknown charsets left out";
// %1 is the character itself, %2 its U+ code and %3 the count of missing characters.
const char* const MISSING_ONE = "%1 (%2) is not in code page 936: 1 character shown as \"?\"";
const char* const MISSING_MANY = "%3 characters are not in code page 936, shown as \"?\"; the first is %1 (%2)";
const char* const FAILED = "the decode failed: field 1 is empty";
const char* const SEPARATOR = "; ";
const char* const TITLE = "%1: %2";

std::string utf8(std::u16string_view units) {
  std::string text;
  icu::UnicodeString(false, units.data(), static_cast<int32_t>(units.size())).toUTF8String(text);
  return text;
}

// A piece as the account quotes it: at most 24 characters, control characters as spaces.
std::string quoted(std::u16string_view piece) {
  // A 30-character piece shows as its first 24 characters plus "…". Characters below U+0020, such
  // as line breaks, become spaces so the quote cannot break the line.
  constexpr size_t MOST = 24;
  std::u16string shown(piece.substr(0, MOST));
  for (char16_t& c : shown) c = c < 0x20 ? u' ' : c;
  return utf8(shown) + (piece.size() > MOST ? "…" : "");
}

std::string codePoint(char32_t c) {
  char text[16];
  // %04X pads to at least four digits, so 0x4E2D gives "U+4E2D" and 0x1F600 gives "U+1F600". The
  // 16-byte buffer holds any char32_t this way.
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
  return text;
}

std::string character(char32_t c) {
  const icu::UnicodeString one(static_cast<UChar32>(c));
  std::string text;
  one.toUTF8String(text);
  return text;
}

// The sentence with %1, %2, %3 filled in.
std::string fill(std::string sentence, const std::vector<std::string>& values) {
  std::string filled;
  for (size_t i = 0; i < sentence.size(); ++i) {
    // A '%' followed by the digit d selects values[d-1], and the index step skips the digit. If
    // the index falls outside values, the '%' is copied as it is. That happens for a '%' at the
    // end, one before a non-digit, or one before '0', where the subtraction wraps to a huge index.
    // For example, "%1: %2" with {"T", "x"} gives "T: x".
    const size_t index = i + 1 < sentence.size() && sentence[i] == '%' ? static_cast<size_t>(sentence[i + 1] - '1') : 99;
    if (index < values.size()) {
      filled += values[index];
      ++i;
    } else {
      filled += sentence[i];
    }
  }
  return filled;
}

}  // namespace

std::string tellAccount(const std::string& title, FormReading reading, const DecodeAccount& account,
                        const AccountTranslation& translate) {
  if (account.empty()) return {};
  // Without a translation, each sentence stays in English.
  const auto say = [&](const char* english) { return translate ? translate(english) : std::string(english); };
  std::vector<std::string> parts;
  if (account.failed) parts.push_back(say(FAILED));
  bool cutTold = false;
  if (account.strayPieces) {
    // The byte list and hex readers make a byte of anything; the others drop
    // what is not their form, or (references) end field 1 there.
    const bool misread = reading == FormReading::ByteList || reading == FormReading::HexText;
    // In the references reading, a stray piece with a cut at 0 characters means field 1 ended at
    // that piece. The stray sentence then says so, and cutTold stops the U+0000 sentence from
    // repeating it.
    const bool endsBefore = !misread && account.cutAfter == size_t{0};
    cutTold = endsBefore;
    const Noun noun = nounOf(reading);
    const char* const sentences[3][3] = {{STRAY_ONE_LEFT_OUT, STRAY_TWO_LEFT_OUT, STRAY_MANY_LEFT_OUT},
                                         {STRAY_ONE_ENDS, STRAY_TWO_ENDS, STRAY_MANY_ENDS},
                                         {STRAY_ONE_MISREAD, STRAY_TWO_MISREAD, STRAY_MANY_MISREAD}};
    // With 5 stray pieces in DecimalReferences and cutAfter 0, the row is 1 and the column is
    // min(5,3)-1 = 2. That picks STRAY_MANY_ENDS, with %3 = "4".
    const char* sentence = sentences[misread ? 2 : endsBefore ? 1 : 0][std::min<size_t>(account.strayPieces, 3) - 1];
    // The noun's number follows strayPieces. The noun also goes through the translation, so it is
    // translated apart from its sentence.
    parts.push_back(fill(say(sentence), {quoted(account.firstStray), say(account.strayPieces == 1 ? noun.one : noun.several),
                                         std::to_string(account.strayPieces - 1)}));
  }
  if (account.cutAfter && !cutTold) {
    const size_t kept = *account.cutAfter;
    // 0 kept characters picks CUT_AT_START, 1 picks CUT_AFTER_ONE and anything else picks
    // CUT_AFTER_MANY with %1 set to the count.
    parts.push_back(fill(say(kept == 0 ? CUT_AT_START : kept == 1 ? CUT_AFTER_ONE : CUT_AFTER_MANY), {std::to_string(kept)}));
  }
  if (account.badUtf8Bytes) {
    const bool one = account.badUtf8Bytes == 1;
    const char* sentence = account.badUtf8ShownAsQuestionMarks ? (one ? BAD_BYTE_SHOWN : BAD_BYTES_SHOWN)
                                                               : (one ? BAD_BYTE_LEFT_OUT : BAD_BYTES_LEFT_OUT);
    parts.push_back(fill(say(sentence), {std::to_string(account.badUtf8Bytes)}));
  }
  if (account.unknownCharsetWords) {
    parts.push_back(fill(say(account.unknownCharsetWords == 1 ? UNKNOWN_CHARSET_ONE : UNKNOWN_CHARSET_MANY),
                         {quoted(account.firstUnknownCharset), std::to_string(account.unknownCharsetWords)}));
  }
  if (account.missingCharacters) {
    parts.push_back(fill(say(account.missingCharacters == 1 ? MISSING_ONE : MISSING_MANY),
                         {character(account.firstMissing), codePoint(account.firstMissing),
                          std::to_string(account.missingCharacters)}));
  }
  std::string joined;
  // The separator goes only between parts, never before the first.
  for (const std::string& part : parts) joined += (joined.empty() ? "" : say(SEPARATOR)) + part;
  // The title fills %1 and the joined sentences fill %2. Because the account is not empty here,
  // parts always holds at least one sentence.
  return fill(say(TITLE), {title, joined});
}

// The list is built once, on the first call, and the same vector is returned by reference after
// that. Static local initialisation is thread-safe in C++11 and later.
const std::vector<const char*>& accountSentences() {
  static const std::vector<const char*> sentences = [] {
    std::vector<const char*> all{STRAY_ONE_LEFT_OUT, STRAY_TWO_LEFT_OUT, STRAY_MANY_LEFT_OUT, STRAY_ONE_ENDS,
                                 STRAY_TWO_ENDS, STRAY_MANY_ENDS, STRAY_ONE_MISREAD,
                                 STRAY_TWO_MISREAD, STRAY_MANY_MISREAD, CUT_AT_START, CUT_AFTER_ONE, CUT_AFTER_MANY,
                                 BAD_BYTE_LEFT_OUT, BAD_BYTES_LEFT_OUT, BAD_BYTE_SHOWN, BAD_BYTES_SHOWN,
                                 UNKNOWN_CHARSET_ONE, UNKNOWN_CHARSET_MANY, MISSING_ONE, MISSING_MANY, FAILED,
                                 SEPARATOR, TITLE};
    // One reading per distinct noun is enough, since readings that share a noun would only add
    // duplicates. Utf16Escapes stands for the default "escape" noun.
    for (FormReading reading : {FormReading::Utf16Escapes, FormReading::DecimalReferences, FormReading::Base64,
                                FormReading::ByteList, FormReading::HexText, FormReading::Url, FormReading::MimeWords}) {
      all.push_back(nounOf(reading).one);
      all.push_back(nounOf(reading).several);
    }
    return all;
  }();
  return sentences;
}

}  // namespace varnelo
