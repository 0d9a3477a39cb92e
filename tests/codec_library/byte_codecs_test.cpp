// Base64, quoted-printable and URL encoding through the real script host.
// Field texts are code page 936 bytes: "\xA4\xA2\xA4\xA4" is あい, "\xD6\xD0" is 中.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "codec_host/codec_host.h"
#include "tests/codec_library/library_harness.h"

namespace varnelo {
namespace {

// A row whose input and expected output are field texts passed through runCodec.
struct FieldCase {
  const char* name;
  std::string input;
  std::string expected;
};

// A row compared as UTF-16 units, so NUL units and characters outside the field code page survive
// the comparison.
struct UnitCase {
  const char* name;
  std::u16string input;
  std::u16string expected;
};

// A JavaScript expression evaluated in the library, with its result as text.
struct ListCase {
  const char* name;
  std::string expression;
  std::string expected;
};

// Runs entry on units with the charset "UTF-8" and an empty second option. This skips the
// field-text conversion, which would cut a result at a NUL.
std::optional<std::u16string> runUtf8(std::string_view entry, std::u16string_view text) {
  return libraryHarness().runUnits(entry, text, u"UTF-8", u"");
}

TEST(Base64, EncodesPaddedWithoutLineBreaks) {
  // Encoding goes through the charset: "\xD6\xD0" is one character whose UTF-8 takes three bytes,
  // so it gives four letters with no padding.
  const FieldCase cases[] = {
      {"empty", "", ""},
      {"one byte", "A", "QQ=="},
      {"two bytes", "AB", "QUI="},
      {"three bytes", "ABC", "QUJD"},
      {"three UTF-8 bytes", "\xD6\xD0", "5Lit"},
      {"line break", "a\r\nb", "YQ0KYg=="},
      {"two characters", "\xA4\xA2\xA4\xA4", "44GC44GE"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(runCodec("escapeToBase64", c.input, "UTF-8", ""), c.expected) << c.name;
  }
  // 120 bytes make 40 windows of three, so 160 letters, and not one line break is inserted along
  // the way.
  std::string encoded = runCodec("escapeToBase64", std::string(120, 'A'), "UTF-8", "");
  EXPECT_EQ(encoded.size(), 160u);
  EXPECT_EQ(encoded.find_first_of("\r\n"), std::string::npos);
}

TEST(Base64, DecodesWindowsOfFour) {
  // Characters are taken in windows of four. Inside a window, reading stops at "=" or at any
  // foreign character, and the letters before the stop give whole bytes: two letters give one
  // byte, three give two, and one gives none. Worked: "QU!DQUJD" splits into "QU!D", which gives A
  // from "QU", and "QUJD", which gives ABC.
  const FieldCase cases[] = {
      {"empty", "", ""},
      {"padding missing after two letters", "QQ", "A"},
      {"padding missing after three letters", "QUI", "AB"},
      {"short last window", "QUJDRA", "ABCD"},
      {"leftover bits dropped", "QR==", "A"},
      {"padding ends only its own window", "QQ==QUI=", "AAB"},
      {"one letter then padding", "Q===", ""},
      {"padding after one letter loses the window", "Q=QQ", ""},
      {"padding first loses the window", "=QUJD", ""},
      {"URL-safe letter is foreign", "_w==", ""},
      {"foreign character loses the rest of its window", "QU!DQUJD", "AABC"},
      {"two characters", "44GC44GE", "\xA4\xA2\xA4\xA4"},
      {"ideographic space is foreign", "QUJD\xA1\xA1REVG", "ABC"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(runCodec("unescapeFromBase64", c.input, "UTF-8", ""), c.expected) << c.name;
  }
}

// White space is skipped before windows are counted, but a foreign character is not skipped. In
// "QU!D \r\nQUJD" the windows are still "QU!D" and "QUJD".
TEST(Base64, SkipsWhiteSpaceBetweenLetters) {
  const FieldCase cases[] = {
      {"space between windows", "44GC 44GE", "\xA4\xA2\xA4\xA4"},
      {"CR LF between windows", "QUJD\r\nREVG", "ABCDEF"},
      {"inside a window", "Q U\tJ\nD", "ABC"},
      {"around the text", " \t\r\nQUJD\r\n ", "ABC"},
      {"between padding letters", "QQ= =QUI=", "AAB"},
      {"foreign character still counts", "QU!D \r\nQUJD", "AABC"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(runCodec("unescapeFromBase64", c.input, "UTF-8", ""), c.expected) << c.name;
  }
}

TEST(Base64, WrappedEncodingDecodesToWhatItEncodes) {
  std::string text;
  // 200 pieces cycle through a two-byte, a one-byte and a two-byte character. The encoding is then
  // cut into 76-letter lines, each ended by CR LF, which the decoder must skip.
  for (int i = 0; i < 200; ++i) text += (i % 3 == 0) ? "\xA4\xA2" : (i % 3 == 1) ? "x" : "\xD6\xD0";
  std::string encoded = runCodec("escapeToBase64", text, "UTF-8", "");
  std::string wrapped;
  for (size_t i = 0; i < encoded.size(); i += 76) wrapped += encoded.substr(i, 76) + "\r\n";
  EXPECT_EQ(runCodec("unescapeFromBase64", wrapped, "UTF-8", ""), text);
}

// "AA==" decodes to a zero byte and "QQ==" to A. As units both come back, but the field text ends
// at the zero and is left empty.
TEST(Base64, ZeroByteIsAUnitThatEndsTheFieldText) {
  EXPECT_EQ(runUtf8("unescapeFromBase64", u"AA==QQ=="), std::u16string(u"\0A", 2));
  EXPECT_EQ(runCodec("unescapeFromBase64", "AA==QQ==", "UTF-8", ""), "");
}

TEST(QuotedPrintable, EscapesControlsEqualsQuestionMarkUnderscoreAndHighBytes) {
  // High bytes are escaped per UTF-8 byte, not per code page byte, each as "=" and two upper-case
  // hex digits.
  const FieldCase cases[] = {
      {"question mark", "Hello, World?", "Hello, World=3F"},
      {"equal sign", "a=b", "a=3Db"},
      {"TAB and line break", "a\tb\r\n", "a=09b=0D=0A"},
      {"space and tilde stay; DEL does not", "a b c~\x7F", "a b c~=7F"},
      // The decoder reads "_" as a space, so the encoder writes it escaped.
      {"underscore", "a_b", "a=5Fb"},
      {"UTF-8 bytes", "\xD6\xD0", "=E4=B8=AD"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(runCodec("escapeToQuotedPrintable", c.input, "UTF-8", ""), c.expected) << c.name;
  }
}

TEST(Url, EscapesEverythingOutsideTheSafeSet) {
  // Letters, digits, "_", "." and "-" stay as they are. "~", space, "*", "+" and "/" are escaped,
  // each byte as "%" and two upper-case hex digits.
  const FieldCase cases[] = {
      {"punctuation and space", "Hello, World?", "Hello%2C%20World%3F"},
      {"safe marks stay", "A_B.C-D~ *+/", "A_B.C-D%7E%20%2A%2B%2F"},
      {"UTF-8 bytes", "\xD6\xD0", "%E4%B8%AD"},
      {"digits and letters", "azAZ09", "azAZ09"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(runCodec("escapeToUrl", c.input, "UTF-8", ""), c.expected) << c.name;
  }
}

// What the decoders hand to the charset, value for value.
TEST(PrefixDecoders, ReadTheTwoCharactersAfterThePrefixAsAHexadecimalNumber) {
  // After the prefix, the next two characters are read the way parseInt reads hexadecimal: leading
  // white space is skipped, a sign is allowed, reading stops at a non-digit, and a failed read
  // gives NaN. Worked: in "= 41" the pair is " 4", giving 4, and "1" stays plain as 49. In "=\rb"
  // the pair "\rb" gives 11. In "=0xb" the pair "0x" gives NaN, and "b" stays plain as 98.
  const ListCase cases[] = {
      {"two digits, either case", "decodeQuotedPrintable('=41=e3')", "[65,227]"},
      {"one digit before a non-digit", "decodeQuotedPrintable('=4G')", "[4]"},
      {"one digit at the end", "decodeUrl('%4')", "[4]"},
      {"white space skipped, next character plain", "decodeQuotedPrintable('= 41')", "[4,49]"},
      {"ideographic space skipped", "decodeUrl('%\\u30004')", "[4]"},
      {"byte order mark is no white space", "decodeUrl('%\\ufeff4')", "[NaN]"},
      {"plus sign", "decodeQuotedPrintable('=+F')", "[15]"},
      {"minus sign", "decodeQuotedPrintable('=-1=-F')", "[-1,-15]"},
      {"negative zero", "decodeUrl('%-0')", "[-0]"},
      {"no digit", "decodeQuotedPrintable('=ZZ')", "[NaN]"},
      {"hexadecimal prefix without digits", "decodeQuotedPrintable('=0xb')", "[NaN,98]"},
      {"soft line break CR LF", "decodeQuotedPrintable('a=\\r\\nb')", "[97,98]"},
      {"soft line break LF", "decodeQuotedPrintable('a=\\nb')", "[97,98]"},
      {"CR alone is no soft line break", "decodeQuotedPrintable('a=\\rb')", "[97,11]"},
      {"URL knows no soft line break", "decodeUrl('a%\\r\\nb')", "[97,NaN,98]"},
      {"prefix at the end", "decodeUrl('100%')", "[49,48,48,NaN]"},
      {"prefix read as a digit pair", "decodeUrl('%%41')", "[NaN,49]"},
      {"plain units above 255", "decodeUrl('a\\u4e2d\\u00e9')", "[97,20013,233]"},
      {"underscore is a space in QP only", "[decodeQuotedPrintable('_'), decodeUrl('_+')]",
       "[[32],[95,43]]"},
  };
  for (const auto& c : cases) EXPECT_EQ(evaluateInLibrary(c.expression), c.expected) << c.name;
}

TEST(QuotedPrintable, DecodesThroughUtf8) {
  // The decoder's values are taken as UTF-8 bytes. NaN is dropped, and a plain unit above 255 is
  // dropped too. A negative value comes out as its 16-bit unit: -1 gives U+FFFF and -15 gives
  // U+FFF1. A plain é counts as byte E9, so together with =81 and =82 it forms one character.
  const UnitCase cases[] = {
      {"underscore is a space", u"a_b", u"a b"},
      {"escapes in either case", u"a=3Db=3f", u"a=b?"},
      {"no digit is dropped", u"a=ZZb", u"ab"},
      {"one digit", u"a=4Gb", u"a\u0004b"},
      {"prefix at the end", u"a=", u"a"},
      {"soft line break CR LF", u"next=\r\nend", u"nextend"},
      {"soft line break LF", u"a=\nb=E4=B8=AD", u"ab\u4E2D"},
      {"soft line break inside a character", u"=E4=B8=\r\n=AD", u"\u4E2D"},
      {"line break without the prefix stays", u"a\r\nb", u"a\r\nb"},
      {"white space after the prefix", u"= 41", u"\u00041"},
      {"minus one", u"a=-1b", u"a\uFFFFb"},
      {"minus fifteen", u"=-F", u"\uFFF1"},
      {"plus sign", u"=+F", u"\u000F"},
      {"hexadecimal prefix", u"a=0xb", u"ab"},
      {"plain unit above 255 dropped", u"a\u4E2Db", u"ab"},
      {"plain unit below 256 is a byte", u"\u00E9=81=82", u"\u9042"},
      {"two characters", u"=E3=81=82=E3=81=84", u"\u3042\u3044"},
      {"negative zero", u"a=-0b", std::u16string(u"a\0b", 3)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(runUtf8("unescapeFromQuotedPrintable", c.input), c.expected) << c.name;
  }
}

TEST(Url, DecodesThroughUtf8) {
  // Only "%" is a prefix here; "+" and "_" stay as they are. An unfinished UTF-8 sequence such as
  // %C3 is dropped whole.
  const UnitCase cases[] = {
      {"plus and underscore stay", u"a+b%20c_d", u"a+b c_d"},
      {"lower-case digits", u"%e3%81%82", u"\u3042"},
      {"prefix at the end", u"100%", u"100"},
      {"doubled prefix", u"%%41", u"1"},
      {"unfinished sequence dropped", u"x%C3y", u"xy"},
      {"minus one", u"%-1", u"\uFFFF"},
      {"zero byte", u"a%00b", std::u16string(u"a\0b", 3)},
  };
  for (const auto& c : cases) EXPECT_EQ(runUtf8("unescapeFromUrl", c.input), c.expected) << c.name;
  // The same zero byte ends the field text, so only "a" remains.
  EXPECT_EQ(runCodec("unescapeFromUrl", "a%00b", "UTF-8", ""), "a");
}

TEST(ByteCodecs, EveryEntryPointRoundTripsField1Text) {
  // The text mixes characters that each encoder escapes with multi-byte characters, CR LF and TAB.
  // Every encode and decode pair must give it back byte for byte.
  const std::string text = "Re: \xA4\xA2\xA4\xA4 a=b?c_d e+f%g/h~\r\n\t\xD6\xD0!";
  const char* const pairs[][2] = {{"escapeToBase64", "unescapeFromBase64"},
                                  {"escapeToUrl", "unescapeFromUrl"},
                                  {"escapeToQuotedPrintable", "unescapeFromQuotedPrintable"}};
  for (const auto& pair : pairs) {
    EXPECT_EQ(runCodec(pair[1], runCodec(pair[0], text, "UTF-8", ""), "UTF-8", ""), text)
        << pair[0];
  }
  // A "_" typed into the field still reads as a space.
  EXPECT_EQ(runCodec("unescapeFromQuotedPrintable", "a_b", "UTF-8", ""), "a b");
}

TEST(ByteCodecs, CharsetDecidesEveryEntryPoint) {
  // Each row's input and output are ASCII, so the result shows only whether the charset named in
  // the call is accepted.
  const char* const entries[][3] = {
      {"escapeToBase64", "A", "QQ=="},         {"unescapeFromBase64", "QQ==", "A"},
      {"escapeToQuotedPrintable", "=", "=3D"}, {"unescapeFromQuotedPrintable", "=3D", "="},
      {"escapeToUrl", " ", "%20"},             {"unescapeFromUrl", "%20", " "},
  };
  for (const auto& entry : entries) {
    const std::u16string input(entry[1], entry[1] + std::char_traits<char>::length(entry[1]));
    const std::u16string output(entry[2], entry[2] + std::char_traits<char>::length(entry[2]));
    // "utf_8" is accepted as UTF-8.
    EXPECT_EQ(libraryHarness().runUnits(entry[0], input, u"utf_8", u""), output) << entry[0];
    // With "UTF-16" as the charset every entry point gives an empty result.
    EXPECT_EQ(libraryHarness().runUnits(entry[0], input, u"UTF-16", u""), u"") << entry[0];
    // ASCII is the same in Shift_JIS.
    EXPECT_EQ(libraryHarness().runUnits(entry[0], input, u"Shift_JIS", u""), output) << entry[0];
    // For "euc-jp" only an empty input is tried, and it must give an empty output.
    EXPECT_EQ(libraryHarness().runUnits(entry[0], u"", u"euc-jp", u""), u"") << entry[0];
  }
}

}  // namespace
}  // namespace varnelo
