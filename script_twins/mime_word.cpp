/*
 * Encodes a whole text as one RFC 2047 encoded word, and decodes the encoded words found in a text
 * the way the library's escapeToMime and unescapeFromMime do. Decoding scans with nextWord, which
 * tries wordAt at each "=?" in turn, so a "=?" that opens no valid word stays in the plain run
 * around it. Plain runs between words are kept unless they hold only TAB, LF, CR or space. Each
 * word's charset, with any language suffix cut off, chooses how that word is decoded.
 */
#include "script_twins/mime_word.h"

#include <algorithm>
#include <optional>

#include "script_twins/base64.h"
#include "script_twins/charset_name.h"
#include "script_twins/quoted_printable.h"
#include "script_twins/unicode_core.h"

namespace varnelo {
namespace {

// One encoded word: "=?" charset "?" letter "?" encoded "?=", the charset and
// the encoded text not empty and without "?".
struct EncodedWord {
  size_t start, end;
  std::u16string_view charset;
  char16_t letter;
  std::u16string_view encoded;
};

// The word that starts at `start`, if one does.
std::optional<EncodedWord> wordAt(std::u16string_view text, size_t start) {
  if (text.compare(start, 2, u"=?") != 0) return std::nullopt;
  const size_t charsetEnd = text.find(u'?', start + 2);
  if (charsetEnd == std::u16string_view::npos || charsetEnd == start + 2) return std::nullopt;
  // The unit after the charset's "?" is the letter, and the unit after that must be "?". So the
  // letter is exactly one unit: "=?utf-8?Bx?" fails here.
  if (charsetEnd + 2 >= text.size() || text[charsetEnd + 2] != u'?') return std::nullopt;
  const char16_t letter = text[charsetEnd + 1];
  if (letter != u'B' && letter != u'b' && letter != u'Q' && letter != u'q') return std::nullopt;
  const size_t encodedStart = charsetEnd + 3;
  const size_t encodedEnd = text.find(u'?', encodedStart);
  if (encodedEnd == std::u16string_view::npos || encodedEnd == encodedStart) return std::nullopt;
  // The encoded text ends at its first "?", which must be followed by "=". An encoded text
  // therefore never holds "?".
  if (encodedEnd + 1 >= text.size() || text[encodedEnd + 1] != u'=') return std::nullopt;
  return EncodedWord{start, encodedEnd + 2, text.substr(start + 2, charsetEnd - start - 2), letter,
                     text.substr(encodedStart, encodedEnd - encodedStart)};
}

// The leftmost word from `from` on.
std::optional<EncodedWord> nextWord(std::u16string_view text, size_t from) {
  // The next search starts one unit on, so in "=?=?utf-8?Q?a?=" the failed match at the first "=?"
  // still lets the second one be found.
  for (size_t start = text.find(u"=?", from); start != std::u16string_view::npos; start = text.find(u"=?", start + 1))
    if (std::optional<EncodedWord> word = wordAt(text, start)) return word;
  return std::nullopt;
}

bool isSpacesOnly(std::u16string_view run) {
  return std::all_of(run.begin(), run.end(),
                     [](char16_t unit) { return unit == u'\t' || unit == u'\n' || unit == u'\r' || unit == u' '; });
}

// The charset as written, without an RFC 2231 language suffix: from the first
// "*" after the last line break on.
std::u16string_view withoutLanguage(std::u16string_view charset) {
  const size_t lastBreak = charset.find_last_of(u"\n\r\u2028\u2029");
  // If there is no "*", find gives npos and substr keeps the whole name. "utf-8*en" gives "utf-8".
  const size_t star = charset.find(u'*', lastBreak == std::u16string_view::npos ? 0 : lastBreak + 1);
  return charset.substr(0, star);
}

}  // namespace

TwinResult escapeToMimeTwin(std::u16string_view text, std::u16string_view encoding, std::u16string_view charset) {
  if (charsetNamed(charset) != CharsetName::Utf8) return TwinDeclines{};
  if (text.empty()) return std::u16string();
  const std::string bytes = utf8Of(text);
  std::u16string word = u"=?";
  word += charset;
  // Any encoding other than exactly "base64" gives Q.
  if (encoding == u"base64") {
    word += u"?B?";
    appendBase64(bytes, word);
  } else {
    word += u"?Q?";
    word += quotedPrintableOf(bytes);
  }
  word += u"?=";
  return word;
}

TwinResult unescapeFromMimeTwin(std::u16string_view text, std::u16string_view, std::u16string_view) {
  std::u16string units;
  const auto addPlain = [&](std::u16string_view run) {
    if (!isSpacesOnly(run)) units += run;
  };
  size_t plainStart = 0;
  // Each search resumes at the end of the previous word, so words never overlap.
  for (std::optional<EncodedWord> word = nextWord(text, 0); word; word = nextWord(text, word->end)) {
    addPlain(text.substr(plainStart, word->start - plainStart));
    plainStart = word->end;
    const std::u16string_view charset = withoutLanguage(word->charset);
    // A charset that was only a suffix, such as "*en", leaves nothing, and the word adds nothing.
    if (charset.empty()) continue;
    switch (charsetNamed(charset)) {
      case CharsetName::Utf8:
        // wordAt admits only B, b, Q and q, so any other letter here is Q.
        units += word->letter == u'B' || word->letter == u'b' ? textOfUtf8(bytesOfBase64(word->encoded))
                                                              : textOfQuotedPrintable(word->encoded);
        break;
      case CharsetName::Unknown:
        break;
      case CharsetName::Legacy:
      case CharsetName::Unread:
        // One such word declines the whole text, even after earlier words were decoded.
        return TwinDeclines{};
    }
  }
  addPlain(text.substr(plainStart));
  return units;
}

}  // namespace varnelo
