#include "decode_account/decode_account.h"

#include <unicode/utf16.h>

#include <algorithm>
#include <cstdint>

#include "decode_account/form_readings.h"
#include "native/byte_list.h"
#include "native/codepage936.h"
#include "native/hex_text.h"
#include "native/utf8_sequences.h"

namespace varnelo {
namespace {

size_t codePoints(std::u16string_view units) {
  size_t count = 0;
  for (size_t i = 0; i < units.size(); ++count)
    i += i + 1 < units.size() && U16_IS_LEAD(units[i]) && U16_IS_TRAIL(units[i + 1]) ? 2 : 1;
  return count;
}

size_t codePage936Characters(std::string_view text) {
  size_t count = 0;
  for (size_t i = 0; i < text.size(); ++count) i += isCodePage936Pair(text, i) ? 2 : 1;
  return count;
}

// The characters of `units` that became "?" in `encoded`, its code page 936
// form: every "?" there that is no "?" of the units.
void countMissing(std::u16string_view units, std::string_view encoded, DecodeAccount& account) {
  const auto marks = static_cast<size_t>(std::count(encoded.begin(), encoded.end(), '?'));
  const auto own = static_cast<size_t>(std::count(units.begin(), units.end(), u'?'));
  if (marks <= own) return;
  account.missingCharacters = marks - own;
  // The first chunk that gained a "?" holds the first such character.
  constexpr size_t CHUNK = 256;
  const auto gainedMark = [](std::u16string_view part) {
    const std::string encoded = encodeCp936(part);
    return std::count(encoded.begin(), encoded.end(), '?') > std::count(part.begin(), part.end(), u'?');
  };
  size_t from = 0;
  while (from < units.size()) {
    size_t to = std::min(units.size(), from + CHUNK);
    if (to < units.size() && U16_IS_TRAIL(units[to])) ++to;  // a surrogate pair stays whole
    if (gainedMark(units.substr(from, to - from))) break;
    from = to;
  }
  for (size_t i = from; i < units.size();) {
    const size_t start = i;
    UChar32 c;
    U16_NEXT(units.data(), i, units.size(), c);
    if (gainedMark(units.substr(start, i - start))) {
      account.firstMissing = static_cast<char32_t>(c);
      return;
    }
  }
}

// Bytes read as UTF-8 into code page 936: a malformed sequence becomes "?",
// as does a character the code page lacks.
void accountUtf8Reading(std::string_view bytes, DecodeAccount& account) {
  std::u16string characters;
  forEachUtf8Sequence(bytes, [&](size_t start, size_t end, UChar32 c) {
    if (c < 0) {
      account.badUtf8Bytes += end - start;
      account.badUtf8ShownAsQuestionMarks = true;
      return true;
    }
    UChar units[2];
    int32_t written = 0;
    U16_APPEND_UNSAFE(units, written, c);
    characters.append(reinterpret_cast<const char16_t*>(units), static_cast<size_t>(written));
    return true;
  });
  // The "?" of malformed sequences are told as bytes; the others are characters.
  const FieldText ownMarks = encodeCp936(characters);
  countMissing(characters, ownMarks, account);
}

bool isHexDigitOrSpace(unsigned char byte) {
  return (byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'f') || (byte >= 'A' && byte <= 'F') || byte == ' ' ||
         byte == '\t' || byte == '\r' || byte == '\n';
}

// Stretches of a code page 936 text whose characters fail `belongs`.
template <typename Belongs>
void strayCharacters(std::string_view text, Belongs belongs, DecodeAccount& account) {
  size_t strayStart = std::string_view::npos;
  for (size_t i = 0; i <= text.size();) {
    const size_t length = i < text.size() && isCodePage936Pair(text, i) ? 2 : 1;
    const bool stray = i < text.size() && (length == 2 || !belongs(static_cast<unsigned char>(text[i])));
    if (stray && strayStart == std::string_view::npos) strayStart = i;
    if (!stray && strayStart != std::string_view::npos) {
      if (account.strayPieces++ == 0) account.firstStray = decodeCp936(text.substr(strayStart, i - strayStart));
      strayStart = std::string_view::npos;
    }
    i += length;
  }
}

// A byte list's item is a number from 0 to 255, spaces around it; the last
// item ends at the "}".
bool isByteNumber(std::string_view item) {
  while (!item.empty() && (item.front() == ' ' || item.front() == '\t' || item.front() == '\r' || item.front() == '\n'))
    item.remove_prefix(1);
  while (!item.empty() && (item.back() == ' ' || item.back() == '\t' || item.back() == '\r' || item.back() == '\n'))
    item.remove_suffix(1);
  if (item.empty() || item.size() > 3 || !std::all_of(item.begin(), item.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  return std::stoi(std::string(item)) <= 0xFF;
}

void strayByteListItems(std::string_view text, DecodeAccount& account) {
  const auto stray = [&](std::string_view piece) {
    if (account.strayPieces++ == 0) account.firstStray = decodeCp936(piece);
  };
  if (text.empty()) return;
  if (text.front() != '{') stray(text.substr(0, 1));
  std::string_view rest = text.substr(1);
  const size_t close = rest.rfind('}');
  if (close != std::string_view::npos && rest.find_first_not_of(" \t\r\n", close + 1) == std::string_view::npos)
    rest = rest.substr(0, close);
  size_t start = 0;
  for (size_t i = 0; i <= rest.size(); ++i) {
    if (i < rest.size() && pairsWithNextByteInScan(static_cast<unsigned char>(rest[i]))) {
      if (i + 1 < rest.size()) ++i;  // a comma right after such a byte is part of its character
      continue;
    }
    if (i < rest.size() && rest[i] != ',') continue;
    const std::string_view item = rest.substr(start, std::min(i, rest.size()) - start);
    const bool lastAndEmpty = i >= rest.size() && item.empty() && start > 0;
    if (!lastAndEmpty && !isByteNumber(item)) stray(item.empty() ? std::string_view(",") : item);
    start = i + 1;
  }
}

// A zero byte in bytes that become field 1's text ends it.
void cutAtZero(std::string_view bytes, size_t terminator, const FieldText& result, DecodeAccount& account) {
  const size_t zero = bytes.find('\0');
  if (zero != std::string_view::npos && zero + terminator < bytes.size())
    account.cutAfter = codePage936Characters(result);
}

}  // namespace

DecodeAccount accountOfScriptDecode(FormReading reading, std::u16string_view form, std::u16string_view result,
                                    const FieldText& text) {
  DecodeAccount account;
  const FormRead read = readForm(reading, form);
  account.strayPieces = read.strayPieces;
  account.firstStray = read.firstStray;
  account.badUtf8Bytes = bytesLeftOutAsUtf8(read.bytes);
  account.unknownCharsetWords = read.unknownCharsetWords;
  account.firstUnknownCharset = read.firstUnknownCharset;
  const size_t nul = result.find(u'\0');
  const std::u16string_view kept = result.substr(0, nul);
  if (nul != std::u16string_view::npos) account.cutAfter = codePoints(kept);
  countMissing(kept, text, account);
  return account;
}

DecodeAccount accountOfNativeDecode(FormReading reading, const FieldText& form, const FieldText& result) {
  DecodeAccount account;
  switch (reading) {
    case FormReading::Utf8Text:
      accountUtf8Reading(form, account);
      break;
    case FormReading::HexText: {
      strayCharacters(form, isHexDigitOrSpace, account);
      const ByteBuffer bytes = hexTextToBytes(form);
      cutAtZero(bytes, 0, result, account);
      accountUtf8Reading(std::string_view(bytes).substr(0, bytes.find('\0')), account);
      break;
    }
    case FormReading::ByteList:
      if (form == "{}") break;  // the list of no bytes, as field 17 shows an empty text
      strayByteListItems(form, account);
      cutAtZero(byteListToBytes(form), 0, result, account);
      break;
    case FormReading::Utf16leBytes:
      // The bytes end with the two of a terminating U+0000.
      if (!form.empty()) cutAtZero(gbkToUtf16leBytes(form), 2, result, account);
      break;
    default:
      break;
  }
  return account;
}

}  // namespace varnelo
