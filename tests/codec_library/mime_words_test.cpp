// MIME encoded words through the real script host. Field texts are code page
// 936 bytes: "\xA4\xA2" is あ, "\xA4\xA4" is い, "\xA1\xA1" the ideographic space.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "codec_host/codec_host.h"
#include "tests/codec_library/library_harness.h"

namespace varnelo {
namespace {

// One escapeToMime call: mimeEncoding chooses the word type, and charset is both the conversion
// target and the name written into the word.
struct EncodeCase {
  const char* name;
  std::string text;
  std::string mimeEncoding;
  std::string charset;
  std::string expected;
};

struct DecodeCase {
  const char* name;
  std::string input;
  std::string expected;
};

// A script expression evaluated in the library and the string it must produce.
struct ListCase {
  const char* name;
  std::string expression;
  std::string expected;
};

// Decodes a field text with unescapeFromMime, always passing mime-b and an empty charset.
FieldText unescapeMime(const FieldText& text) { return runCodec("unescapeFromMime", text, "mime-b", ""); }

TEST(MimeWords, EncodeTheWholeTextAsOneWord) {
  // Only the exact name "base64" gives a B word; any other, even "Base64", gives a Q word. The
  // charset is written as given, not normalised. A charset with no writer still produces a word,
  // but with empty encoded text.
  const EncodeCase cases[] = {
      {"empty", "", "base64", "UTF-8", ""},
      {"B word", "A", "base64", "UTF-8", "=?UTF-8?B?QQ==?="},
      {"two characters", "\xA4\xA2\xA4\xA4", "base64", "UTF-8", "=?UTF-8?B?44GC44GE?="},
      {"charset as written", "A", "base64", "utf_8", "=?utf_8?B?QQ==?="},
      {"Q word keeps space, escapes underscore", "a_b ?", "quoted-printable", "UTF-8",
       "=?UTF-8?Q?a=5Fb =3F?="},
      {"encoding choice is case-sensitive", "A?", "Base64", "UTF-8", "=?UTF-8?Q?A=3F?="},
      {"charset without an entry", "A", "base64", "GBK", "=?GBK?B?" "?="},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(runCodec("escapeToMime", c.text, c.mimeEncoding, c.charset), c.expected) << c.name;
  }
  // A 200-character text stays one word: the B payload is exactly the Base64 of the whole text,
  // with no splitting into several words.
  std::string text(200, 'x');
  EXPECT_EQ(runCodec("escapeToMime", text, "base64", "UTF-8"),
            "=?UTF-8?B?" + runCodec("escapeToBase64", text, "UTF-8", "") + "?=");
}

TEST(MimeWords, EncodeInALegacyCharsetAsWritten) {
  // Empty text gives an empty string, not a word with empty encoded text.
  EXPECT_EQ(libraryHarness().runUnits("escapeToMime", u"", u"base64", u"Shift_JIS"), u"");
  EXPECT_EQ(libraryHarness().runUnits("escapeToMime", u"A", u"base64", u"ISO-8859-1"),
            u"=?ISO-8859-1?B?QQ==?=");
  EXPECT_EQ(
      libraryHarness().runUnits("escapeToMime", u"caf\u00e9", u"quoted-printable", u"iso_8859-1"),
      u"=?iso_8859-1?Q?caf=E9?=");
}

TEST(MimeWords, DecodeWordsAndPassPlainTextThrough) {
  // White space between words and around the whole input is dropped, but white space next to plain
  // text is kept; in the EUC-KR row, both spaces survive the empty decode. A word needs B or Q in
  // either case, non-empty encoded text and the closing ?=, otherwise it stays plain text. A word
  // starting inside a failed one is still decoded, and B payloads skip line breaks and characters
  // outside Base64.
  const DecodeCase cases[] = {
      {"words separated by a space", "=?UTF-8?B?44GC?= =?UTF-8?B?44GE?=", "\xA4\xA2\xA4\xA4"},
      {"adjacent words", "=?UTF-8?B?44GC?==?UTF-8?B?44GE?=", "\xA4\xA2\xA4\xA4"},
      {"white space lines between words", "=?UTF-8?B?44GC?=\r\n\t =?UTF-8?Q?=E3=81=84?=",
       "\xA4\xA2\xA4\xA4"},
      {"plain text around words", "Re: =?UTF-8?B?44GC?= =?UTF-8?B?44GE?= ok",
       "Re: \xA4\xA2\xA4\xA4 ok"},
      {"plain text only", "hello", "hello"},
      {"white space only", "  \r\n\t ", ""},
      {"white space around a word", "  =?UTF-8?B?44GC?=  ", "\xA4\xA2"},
      {"plain text right after a word", "=?UTF-8?B?44GC?=abc", "\xA4\xA2" "abc"},
      {"ideographic space is plain text", "=?UTF-8?B?44GC?=\xA1\xA1=?UTF-8?B?44GE?=",
       "\xA4\xA2\xA1\xA1\xA4\xA4"},
      {"small b", "=?utf-8?b?5Lit5paH?=", "\xD6\xD0\xCE\xC4"},
      {"small q", "=?UTF-8?q?=E4=B8=AD_a?=", "\xD6\xD0 a"},
      {"other letter is no word", "=?UTF-8?x?44GC?=", "=?UTF-8?x?44GC?="},
      {"empty encoded text is no word", "=?UTF-8?B?" "?=", "=?UTF-8?B?" "?="},
      {"missing end is no word", "=?UTF-8?B?44GC? x", "=?UTF-8?B?44GC? x"},
      {"word starting inside a failed one", "=?a=?UTF-8?B?44GC?=", "=?a\xA4\xA2"},
      {"Q word", "=?UTF-8?Q?a_b=3F?=", "a b?"},
      {"Q word of two characters", "=?UTF-8?Q?=E3=81=82=E3=81=84?=", "\xA4\xA2\xA4\xA4"},
      {"charset in another spelling", "=?utf_8?B?44GC?=", "\xA4\xA2"},
      {"language suffix", "=?UTF-8*ja?B?44GC?=", "\xA4\xA2"},
      {"language suffix only", "a=?*ja?B?44GC?=b", "ab"},
      {"charset without an entry adds nothing", "a =?EUC-KR?B?sKE=?= b", "a  b"},
      {"GBK word", "a =?GBK?B?1tA=?= b", "a \xD6\xD0 b"},
      {"GB2312 word", "=?gb2312?B?1tDOxA==?=", "\xD6\xD0\xCE\xC4"},
      // U+E7C7 (four bytes in GB18030, A8 BC in code page 936), 中, €, ß (which
      // code page 936 lacks).
      {"GB18030 word with four-byte codes", "=?GB18030?B?gTX0N9bQouOBMIk4?=",
       "\xA8\xBC\xD6\xD0\x80?"},
      {"Big5 word", "=?Big5?B?pKSk5Q==?=", "\xD6\xD0\xCE\xC4"},
      {"EUC-JP word in JIS X 0212", "=?EUC-JP?B?j7Chj7Cij7Cmj86n?=", "\x81\x40\x81\x41\x81\x47\xAF\xA0"},
      {"wrapped Base64 inside a word", "=?UTF-8?B?44GC\r\n 44GE?=", "\xA4\xA2\xA4\xA4"},
      {"foreign character inside a B word", "=?UTF-8?B?QU!DQUJD?=", "AABC"},
  };
  for (const auto& c : cases) EXPECT_EQ(unescapeMime(c.input), c.expected) << c.name;
}

TEST(MimeWords, LanguageSuffixStartsAtTheFirstStarWithoutALineBreakAfterIt) {
  // decodeMime returns the charset and byte values when the input is exactly one word, and an
  // empty list otherwise. The language suffix is cut at the first star with no line break anywhere
  // after it, so in "UTF*8\n*ja" the cut falls at the second star. The charset is kept as written.
  const ListCase cases[] = {
      {"first star", "decodeMime('=?UTF-8*ja*x?B?QQ==?=')", "[UTF-8,[65]]"},
      {"star before a line break stays", "decodeMime('=?UTF*8\\n*ja?B?QQ==?=')",
       "[UTF*8\n,[65]]"},
      {"not normalised", "decodeMime('=?utf_8?Q?a_?=')", "[utf_8,[97,32]]"},
      {"no word", "decodeMime('=?UTF-8?B?QQ==?= ')", "[]"},
  };
  for (const auto& c : cases) EXPECT_EQ(evaluateInLibrary(c.expression), c.expected) << c.name;
}

TEST(MimeWords, SplitIntoWordsAndPlainRuns) {
  // splitMimeString returns plain runs and words in input order. It drops white space between
  // words and at the end, but keeps it inside a plain run such as "a ". When two candidate words
  // overlap, the one starting first wins and the rest becomes plain text.
  const ListCase cases[] = {
      {"runs and words in order",
       "splitMimeString('a =?X?B?QQ?= \\t=?X?Q?b?=c=?Y?B?Qg?=  ').join('|')",
       "a |=?X?B?QQ?=|=?X?Q?b?=|c|=?Y?B?Qg?="},
      {"leftmost word wins", "splitMimeString('=?a?B?b?=?B?c?=').join('|')", "=?a?B?b?=|?B?c?="},
      {"white space only", "splitMimeString(' \\r\\n').length", "0"},
      {"empty", "splitMimeString('').length", "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(evaluateInLibrary(c.expression), c.expected) << c.name;
}

TEST(MimeWords, ALegacyCharsetDecodesAmongOtherWords) {
  const struct {
    std::u16string input;
    std::u16string expected;
  } cases[] = {
      {u"=?UTF-8?B?44GC?= =?Shift_JIS?B?gqCCog==?=", u"\u3042\u3042\u3044"},
      {u"=?euc-jp?Q?a?=", u"a"},
      {u"=?iso-2022-jp*ja?B?QQ==?=", u"A"},
  };
  for (const auto& c : cases) {
    // A legacy-charset word next to a UTF-8 word decodes into one run. A charset spelled in lower
    // case or carrying a language suffix still finds its converter.
    EXPECT_EQ(libraryHarness().runUnits("unescapeFromMime", c.input, u"mime-b", u""), c.expected);
  }
}

}  // namespace
}  // namespace varnelo
