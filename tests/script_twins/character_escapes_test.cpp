// The character escape twins on named cases, each checked against the exact
// units and against the codec library itself.

#include "script_twins/character_escapes.h"

#include <gtest/gtest.h>

#include <string>

#include "script_twins/engine_escape.h"
#include "tests/script_twins/library_comparison.h"

namespace varnelo {
namespace {

// Each UTF-16 unit is written one at a time as a backslash, u and four upper-case hex digits, so a
// pair gives two escapes and lone surrogates are written as they are.
TEST(Utf16EscapeTwin, EncodesEachUnit) {
  expectRows("escapeToUtf16", escapeToUtf16Twin, u"",
             {{"empty", u"", u""},
              {"letter", u"A", u"\\u0041"},
              {"line break", u"\r\n", u"\\u000D\\u000A"},
              {"U+0000", std::u16string(1, u'\0'), u"\\u0000"},
              {"pair as two units", u"\U0001F600", u"\\uD83D\\uDE00"},
              {"lone surrogates", u"\xDC00\xD800", u"\\uDC00\\uD800"},
              {"last unit", u"\xFFFF", u"\\uFFFF"}});
}

// Text before the first escape is dropped. Each piece is read as hex: U+0020 or U+3000 before the
// digits is skipped, but U+180E and U+FEFF stop the read; "0x" and "+" are taken, and "-0" gives
// U+0000. The read takes every hex digit, so 3042abc is too large for a unit and gives nothing,
// while a space ends the digits. A read stops at U+0000.
TEST(Utf16EscapeTwin, DecodesWhatParseIntReads) {
  expectRows("unescapeFromUtf16", unescapeFromUtf16Twin, u"",
             {{"two escapes", u"\\u3042\\u3044", u"あい"},
              {"few digits", u"\\u41", u"A"},
              {"hex prefix", u"\\u0x41", u"A"},
              {"capital hex prefix", u"\\u0X41", u"A"},
              {"bare hex prefix", u"\\u0x", u""},
              {"plus sign", u"\\u+41", u"A"},
              {"space", u"\\u 41", u"A"},
              {"ideographic space", u"\\u\x3000" u"41", u"A"},
              {"Mongolian vowel separator", u"\\u\x180E" u"41", u""},
              {"byte order mark after a space", u"\\u \xFEFF" u"41", u""},
              {"trailing letters are digits", u"\\u3042abc", u""},
              {"text after the digits", u"\\u3042 abc", u"あ"},
              {"too many digits", u"\\u30423044", u""},
              {"leading zeros", u"\\u00000000000000000000041", u"A"},
              {"text before the first escape", u"x\\u0041", u"A"},
              {"capital U", u"\\U0041", u""},
              {"prefix alone", u"\\u", u""},
              {"negative", u"\\u-1", u""},
              {"minus zero", u"\\u-0", std::u16string(1, u'\0')},
              {"surrogate pair", u"\\uD840\\uDC0B", u"\xD840\xDC0B"},
              {"stops at U+0000", std::u16string(u"\\u4") + u'\0' + u"1", u"\x04"},
              {"huge", u"\\u" + std::u16string(400, u'F'), u""}});
}

// Each code point becomes a backslash, U and eight hex digits, with a pair joined into one. A high
// surrogate takes the unit after it along: D800 A B keeps only B, and a high surrogate at the end
// is dropped.
TEST(Utf32EscapeTwin, EncodesEachCodePoint) {
  expectRows("escapeToUtf32", escapeToUtf32Twin, u"",
             {{"letter", u"A", u"\\U00000041"},
              {"pair", u"\U0001F600", u"\\U0001F600"},
              {"lone low surrogate", u"\xDC00", u"\\U0000DC00"},
              {"high surrogate drops the next unit", u"\xD800" u"AB", u"\\U00000042"},
              {"high surrogate at the end", u"A\xD800", u"\\U00000041"}});
}

// Values are not checked against U+10FFFF. The expected units fit high = (v >> 10) + 0xD7C0 kept
// to 16 bits, and low = 0xDC00 + (v & 0x3FF). So 0x110000 gives 0x440 + 0xD7C0 = DC00, then DC00.
// 0xFFFFFFFF gives (0x3FFFFF + 0xD7C0) mod 0x10000 = D7BF, then DFFF. 2^32 gives nothing.
TEST(Utf32EscapeTwin, DecodesValuesUpTo32Bits) {
  expectRows("unescapeFromUtf32", unescapeFromUtf32Twin, u"",
             {{"short", u"\\U3042", u"あ"},
              {"above the BMP", u"\\U0001F600", u"\xD83D\xDE00"},
              {"first past U+10FFFF", u"\\U00110000", u"\xDC00\xDC00"},
              {"largest", u"\\UFFFFFFFF", u"\xD7BF\xDFFF"},
              {"2^32", u"\\U100000000", u""},
              {"small u", u"\\u00003042", u""}});
}

// The second argument is the base: "10" writes decimal, and "16" writes upper-case hex after "&#x"
// with no leading zeros.
TEST(NumRefTwin, EncodesEachCodePointInTheBase) {
  expectRows("escapeToNumRef", escapeToNumRefTwin, u"10",
             {{"letter", u"A", u"&#65;"},
              {"line break", u"\r\n", u"&#13;&#10;"},
              {"pair", u"\U0001F600", u"&#128512;"},
              {"U+0000", std::u16string(1, u'\0'), u"&#0;"}});
  expectRows("escapeToNumRef", escapeToNumRefTwin, u"16",
             {{"letter", u"A", u"&#x41;"},
              {"line break", u"\r\n", u"&#xD;&#xA;"},
              {"two characters", u"あい", u"&#x3042;&#x3044;"},
              {"largest", u"\U0010FFFF", u"&#x10FFFF;"}});
}

// Input is cut at each ";", and a piece with no ";" after it is dropped. Each number is read as a
// double: "65.9" truncates to A, and 2^53 + 1 rounds to 2^53, which splits to D7C0 DC00. Negatives
// wrap to 16 bits, so -1 and -65537 both give FFFF. A piece with no number, an empty piece, or one
// past the largest double gives two U+0000 units.
TEST(NumRefTwin, DecodesEveryPieceBeforeASemicolon) {
  const std::u16string twoZeros(2, u'\0');
  expectRows("unescapeFromNumRef", unescapeFromNumRefTwin, u"10",
             {{"two references", u"&#12354;&#12356;", u"あい"},
              {"without &#", u"65;66;", u"AB"},
              {"x read as decimal", u"&#x3042;", u"\x0BE2"},
              {"no semicolon", u"&#12354", u""},
              {"text after the last", u"&#12354;abc", u"あ"},
              {"no number first", u"abc;&#12354;", twoZeros + u"あ"},
              {"empty piece", u"&#65;;", u"A" + twoZeros},
              {"space keeps &#", u"&#12354; &#12356;", u"あ" + twoZeros},
              {"negative", u"&#-1;", u"\xFFFF"},
              {"minus zero", u"&#-0;", std::u16string(1, u'\0')},
              {"large negative", u"&#-65537;", u"\xFFFF"},
              {"first past U+10FFFF", u"&#1114112;", u"\xDC00\xDC00"},
              {"fraction", u"&#65.9;", u"A"},
              {"2^53 + 1 rounds to even", u"&#9007199254740993;", u"\xD7C0\xDC00"},
              {"past the largest Number", u"&#" + std::u16string(400, u'9') + u";", twoZeros}});
  // In base 16 the digits are hex even without an x: 12354 is 0x12354, which splits to D808 DF54.
  // "-0x41" is -65 and wraps to FFBF.
  expectRows("unescapeFromNumRef", unescapeFromNumRefTwin, u"16",
             {{"two references", u"&#x3042;&#x3044;", u"あい"},
              {"without &#x", u"41;42;", u"AB"},
              {"decimal digits read as hex", u"&#12354;", u"\xD808\xDF54"},
              {"capital X", u"&#X41;", twoZeros},
              {"letters", u"&#xabc;", u"\x0ABC"},
              {"hex prefix after &#", u"&#0x41;", u"A"},
              {"negative hex prefix", u"&#-0x41;", u"\xFFBF"},
              {"2^53 + 1 rounds to even", u"&#x20000000000001;", u"\xD7C0\xDC00"}});
}

// In the rows, a, b and @*_+-./ stay as they are; other units below 0x100, "~" and U+0000
// included, become %XX. Everything else becomes %u with four upper-case digits, and a pair gives
// two of these.
TEST(EngineEscapeTwin, EscapesEachUnit) {
  expectRows("escape", escapeTwin, u"",
             {{"space", u"a b", u"a%20b"},
              {"line break", u"\r\n", u"%0D%0A"},
              {"tilde", u"~", u"%7E"},
              {"Latin-1", u"é", u"%E9"},
              {"unchanged punctuation", u"@*_+-./", u"@*_+-./"},
              {"two characters", u"あい", u"%u3042%u3044"},
              {"U+0000", std::u16string(1, u'\0'), u"%00"},
              {"pair", u"\U0001F600", u"%uD83D%uDE00"}});
}

// Only a whole %XX, or %u followed by four hex digits in either case, is read. Anything shorter or
// not hex stays as written, so "%%41" keeps the first "%" and reads the rest as A.
TEST(EngineEscapeTwin, UnescapesWholeEscapesOnly) {
  expectRows("unescape", unescapeTwin, u"",
             {{"two characters", u"%u3042%u3044", u"あい"},
              {"bytes", u"%41%42", u"AB"},
              {"lower-case digits", u"%u00e9", u"é"},
              {"percent alone", u"%", u"%"},
              {"not hex", u"%zz", u"%zz"},
              {"one digit", u"%4", u"%4"},
              {"short %u", u"%u30", u"%u30"},
              {"capital U", u"%U3042", u"%U3042"},
              {"%u then two digits", u"%u41", u"%u41"},
              {"percent before an escape", u"%%41", u"%A"},
              {"plus", u"a+b", u"a+b"},
              {"U+0000", u"%00A", std::u16string(1, u'\0') + u"A"},
              {"surrogates", u"%uD83D%uDE00", u"\xD83D\xDE00"}});
}

}  // namespace
}  // namespace varnelo
