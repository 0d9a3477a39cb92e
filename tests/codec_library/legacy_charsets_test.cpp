// Shift_JIS, EUC-JP, ISO-2022-JP and ISO-8859-1, and the read-only GBK,
// GB2312, GB18030 and Big5, through the real script host, checked against
// ICU's converters of the same names. Bytes go in and out as
// hexadecimal escapes (escapeToEscapedBytes, unescapeFromEscapedBytes). Field
// texts are code page 936 bytes: "\xA4\xA2\xA4\xA4" is あい.

#include <gtest/gtest.h>
#include <unicode/ucnv.h>

#include <cstdio>
#include <optional>
#include <string>

#include "codec_host/codec_host.h"
#include "tests/codec_library/library_harness.h"

namespace varnelo {
namespace {

using namespace std::string_literals;

// Turns each byte into a four-character \xHH escape with upper-case digits, so byte 0xE3 becomes
// \xE3. snprintf writes those four characters plus a terminator into the eight-character buffer,
// and only the first four are appended. Library output is compared against this string, so the
// digit case must match.
std::u16string hexEscapes(const std::string& bytes) {
  std::u16string escaped;
  for (unsigned char byte : bytes) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "\\x%02X", byte);
    escaped.append(digits, digits + 4);
  }
  return escaped;
}

// Reads the bytes through the library by hex-escaping them and unescaping in base 16. The charset
// name is widened char by char, which keeps ASCII names unchanged.
std::optional<std::u16string> libraryRead(const char* charset, const std::string& bytes) {
  std::string name(charset);
  return libraryHarness().runUnits("unescapeFromEscapedBytes", hexEscapes(bytes), u"16",
                                   std::u16string(name.begin(), name.end()));
}

// The bytes the library writes for the text, as hexadecimal escapes.
std::optional<std::u16string> libraryWrite(const char* charset, const std::u16string& text) {
  std::string name(charset);
  return libraryHarness().runUnits("escapeToEscapedBytes", text, u"16",
                                   std::u16string(name.begin(), name.end()));
}

// ICU skipping what it cannot read.
std::u16string icuRead(const char* charset, const std::string& bytes) {
  // With the skip callback, bytes ICU cannot read are dropped rather than replaced, which is what
  // the library is expected to match. The buffer holds one unit per input byte plus one, and the
  // string is cut to the length ucnv_toUChars returns. If the converter fails to open, the error
  // code stays failed through the later calls and the check reports it.
  UErrorCode error = U_ZERO_ERROR;
  UConverter* converter = ucnv_open(charset, &error);
  ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_SKIP, nullptr, nullptr, nullptr, &error);
  std::u16string units(bytes.size() + 1, u'\0');
  int32_t length = ucnv_toUChars(converter, units.data(), static_cast<int32_t>(units.size()),
                                 bytes.data(), static_cast<int32_t>(bytes.size()), &error);
  ucnv_close(converter);
  EXPECT_TRUE(U_SUCCESS(error)) << u_errorName(error);
  units.resize(length);
  return units;
}

// ICU writing "?" for what the charset lacks.
std::string icuWrite(const char* charset, const std::u16string& text) {
  // Characters the charset lacks are written as the single byte '?'. The buffer allows eight bytes
  // per input unit plus eight, and is cut to the length ucnv_fromUChars reports.
  UErrorCode error = U_ZERO_ERROR;
  UConverter* converter = ucnv_open(charset, &error);
  ucnv_setSubstChars(converter, "?", 1, &error);
  std::string bytes(text.size() * 8 + 8, '\0');
  int32_t length = ucnv_fromUChars(converter, bytes.data(), static_cast<int32_t>(bytes.size()),
                                   text.data(), static_cast<int32_t>(text.size()), &error);
  ucnv_close(converter);
  EXPECT_TRUE(U_SUCCESS(error)) << u_errorName(error);
  bytes.resize(length);
  return bytes;
}

// Chooses which checks a Row takes in ConvertAsIcuDoes: BOTH takes reads and writes, READ_ONLY
// only reads, WRITE_ONLY only writes.
enum class Direction {
  BOTH,        // the text is written as the bytes, and the bytes read as the text
  READ_ONLY,   // bytes that hold more than the text, or other than it
  WRITE_ONLY,  // a text the charset lacks: "?" in its place
};

struct Row {
  const char* charset;
  const char* name;
  std::u16string text;
  // Adjacent literals such as "\x85\x40" "A" are split so a hex escape does not take the following
  // letter as another digit.
  std::string bytes;
  Direction direction;
};

TEST(LegacyCharsets, ConvertAsIcuDoes) {
  using enum Direction;
  // Each row is checked against ICU as well as against the library, so a row ICU disagrees with
  // fails even when the library matches it.
  const Row rows[] = {
      {"Shift_JIS", "hiragana", u"\u3042\u3044", "\x82\xA0\x82\xA2", BOTH},
      {"Shift_JIS", "kanji", u"\u4E2D\u6587", "\x92\x86\x95\xB6", BOTH},
      {"Shift_JIS", "half-width katakana", u"\uFF71\uFF9F", "\xB1\xDF", BOTH},
      {"Shift_JIS", "ASCII, backslash and tilde as such", u"A~\\ ", "A~\\ ", BOTH},
      {"Shift_JIS", "in two cells, written from the first", u"\u2252\u2235\uFFE2",
       "\x81\xE0\x81\xE6\x81\xCA", BOTH},
      {"Shift_JIS", "lead byte before a non-trail byte", u" A", "\x81 A", READ_ONLY},
      {"Shift_JIS", "pair of an empty row", u"A", "\x85\x40" "A", READ_ONLY},
      {"Shift_JIS", "bytes of no character", u"A", "\x80\xA0\xFD\xFF" "A", READ_ONLY},
      {"Shift_JIS", "lead byte at the end", u"A", "A\x82", READ_ONLY},
      {"Shift_JIS", "lacking", u"\u00E9\u00A5\xD842\xDFB7", "???", WRITE_ONLY},

      {"EUC-JP", "hiragana", u"\u3042\u3044", "\xA4\xA2\xA4\xA4", BOTH},
      {"EUC-JP", "kanji", u"\u4E2D\u6587", "\xC3\xE6\xCA\xB8", BOTH},
      {"EUC-JP", "half-width katakana", u"\uFF71\uFF9F", "\x8E\xB1\x8E\xDF", BOTH},
      {"EUC-JP", "ASCII", u"A~\\ ", "A~\\ ", BOTH},
      {"EUC-JP", "lead byte before ASCII", u"A", "\xA4" "A", READ_ONLY},
      {"EUC-JP", "0x8E before no katakana byte", u"A", "\x8E" "A", READ_ONLY},
      {"EUC-JP", "pair of an empty row", u"A", "\xA9\xA1" "A", READ_ONLY},
      {"EUC-JP", "byte of no character", u"A", "\xFF" "A", READ_ONLY},
      {"EUC-JP", "JIS X 0212 where JIS X 0208 lacks the character", u"\u4E02\u4E04\u4E1F\u7644",
       "\x8F\xB0\xA1\x8F\xB0\xA2\x8F\xB0\xA6\x8F\xCE\xA7", BOTH},
      {"EUC-JP", "lacking", u"\uAC00\u00A5", "??", WRITE_ONLY},

      {"ISO-2022-JP", "hiragana", u"\u3042\u3044", "\x1B$B$\"$$\x1B(B", BOTH},
      {"ISO-2022-JP", "kanji", u"\u4E2D\u6587", "\x1B$BCfJ8\x1B(B", BOTH},
      {"ISO-2022-JP", "ASCII", u"A~\\ ", "A~\\ ", BOTH},
      {"ISO-2022-JP", "Roman for yen and overline", u"\u00A5\u203E", "\x1B(J\\~\x1B(B", BOTH},
      {"ISO-2022-JP", "lines end in ASCII", u"A\u3042\r\n\u3044",
       "A\x1B$B$\"\x1B(B\r\n\x1B$B$$\x1B(B", BOTH},
      {"ISO-2022-JP", "half-width katakana read", u"\uFF71\uFF9F", "\x1B(I1_\x1B(B", READ_ONLY},
      {"ISO-2022-JP", "older JIS X 0208 escape", u"\u3042", "\x1B$@$\"\x1B(B", READ_ONLY},
      {"ISO-2022-JP", "line break returns to ASCII", u"\u3042\r\n$\"", "\x1B$B$\"\r\n$\"\x1B(B",
       READ_ONLY},
      {"ISO-2022-JP", "but not from Roman", u"\u00A5\r\u00A5", "\x1B(J\\\r\\\x1B(B", READ_ONLY},
      {"ISO-2022-JP", "unknown escape skipped whole", u"$\"", "\x1B$A$\"\x1B(B", READ_ONLY},
      {"ISO-2022-JP", "eight-bit byte", u"AB", "A\xB1" "B", READ_ONLY},
      {"ISO-2022-JP", "half a pair", u"A", "\x1B$B$\x1B(B" "A", READ_ONLY},
      {"ISO-2022-JP", "lacking, half-width katakana too", u"\u00E9\uFF71", "??", WRITE_ONLY},

      {"ISO-8859-1", "Latin-1", u"caf\u00E9 \u0080\u00FF", "caf\xE9 \x80\xFF", BOTH},
      {"ISO-8859-1", "lacking", u"\u3042\u4E2D\uFF71\u0100", "????", WRITE_ONLY},

      {"GBK", "ideographs and ASCII", u"\u4E2DA\u6587", "\xD6\xD0" "A\xCE\xC4", READ_ONLY},
      {"GBK", "0x80 is the euro sign", u"\u20AC", "\x80", READ_ONLY},
      {"GBK", "outside GB2312", u"\u4E02", "\x81\x40", READ_ONLY},
      {"GBK", "lead byte before a non-trail byte", u" A", "\x81 A", READ_ONLY},
      {"GB2312", "ideographs", u"\u4E2D\u6587", "\xD6\xD0\xCE\xC4", READ_ONLY},
      {"GB18030", "two-byte codes", u"\u4E2D\u20AC", "\xD6\xD0\xA2\xE3", READ_ONLY},
      {"GB18030", "two-byte code read otherwise than GBK", u"\u1E3F", "\xA8\xBC", READ_ONLY},
      {"GB18030", "four-byte codes of the BMP", u"\u0080\u00DF\uAC00\uFFFF",
       "\x81\x30\x81\x30\x81\x30\x89\x38\x82\x37\xCF\x35\x84\x31\xA4\x39", READ_ONLY},
      {"GB18030", "four-byte codes of the planes above", u"\xD800\xDC00\xD840\xDC00\xDBFF\xDFFF",
       "\x90\x30\x81\x30\x95\x32\x82\x36\xE3\x32\x9A\x35", READ_ONLY},
      {"Big5", "ideographs and ASCII", u"\u4E2DA\u6587", "\xA4\xA4" "A\xA4\xE5", READ_ONLY},
      {"Big5", "trail byte below 0x7F", u"\u3000\u4E00", "\xA1\x40\xA4\x40", READ_ONLY},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.charset << ": " << row.name);
    // Both ICU's and the library's reads must equal the row's text. The library's result is an
    // optional, so a failed call also fails the comparison.
    if (row.direction != WRITE_ONLY) {
      EXPECT_EQ(icuRead(row.charset, row.bytes), row.text);
      EXPECT_EQ(libraryRead(row.charset, row.bytes), row.text);
    }
    // ICU's written bytes are compared with the row directly, and the library's output with the
    // row's bytes as hex escapes.
    if (row.direction != READ_ONLY) {
      EXPECT_EQ(icuWrite(row.charset, row.text), row.bytes);
      EXPECT_EQ(libraryWrite(row.charset, row.text), hexEscapes(row.bytes));
    }
  }
}

// The two bytes of a JIS X 0208 cell, row and column counted from 0.
std::string cellBytes(const std::string& charset, int row, int column) {
  // Shift_JIS packs two rows into one lead byte. Odd rows take trails from 0x9F; even rows take
  // trails from 0x40, skipping 0x7F, so row 0 column 63 gives trail 0x80. Leads start at 0x81 and
  // jump above row 61, so row 61 gives lead 0x9F and row 62 gives 0xE0.
  if (charset == "Shift_JIS") {
    int trail = row % 2 == 1 ? column + 0x9F : column + (column < 63 ? 0x40 : 0x41);
    return {static_cast<char>((row >> 1) + (row < 62 ? 0x81 : 0xC1)), static_cast<char>(trail)};
  }
  // EUC-JP sets the high bit on both bytes, so row 0 column 0 is 0xA1 0xA1. Any other charset,
  // here ISO-2022-JP, uses the seven-bit base 0x21.
  int offset = charset == "EUC-JP" ? 0xA1 : 0x21;
  return {static_cast<char>(row + offset), static_cast<char>(column + offset)};
}

// Reverses hexEscapes by reading the two digits after each \x in four-unit steps and dropping a
// trailing group shorter than four units. It assumes the library wrote only \xHH escapes.
std::string bytesOf(const std::u16string& hexEscapes) {
  std::string bytes;
  for (size_t i = 0; i + 4 <= hexEscapes.size(); i += 4) {
    std::string digits(hexEscapes.begin() + i + 2, hexEscapes.begin() + i + 4);
    bytes += static_cast<char>(std::stoi(digits, nullptr, 16));
  }
  return bytes;
}

// Every cell of the 94 rows of 94 is read as ICU reads it, and every character
// read is written so that ICU reads it back the same.
TEST(LegacyCharsets, EveryCellReadsAndWritesAsIcuDoes) {
  // ICU reads the whole 94 by 94 table first. Its result is the reference both for the library's
  // read and for the round trip through the library's writer.
  for (const char* charset : {"Shift_JIS", "EUC-JP", "ISO-2022-JP"}) {
    SCOPED_TRACE(charset);
    // ISO-2022-JP needs the JIS X 0208 escape before the pairs, or they would be read as ASCII.
    std::string bytes = charset == "ISO-2022-JP"s ? "\x1B$B" : "";
    for (int row = 0; row < 94; ++row) {
      for (int column = 0; column < 94; ++column) bytes += cellBytes(charset, row, column);
    }
    const std::u16string characters = icuRead(charset, bytes);
    // JIS X 0208, and the extensions ICU reads in rows 13 and 89-92.
    EXPECT_GT(characters.size(), 6879u);
    EXPECT_EQ(libraryRead(charset, bytes), characters);
    std::optional<std::u16string> written = libraryWrite(charset, characters);
    ASSERT_TRUE(written);
    // The write is checked by reading the library's bytes back with ICU rather than by comparing
    // bytes, because some characters sit in two cells (see the Shift_JIS row written from the
    // first).
    EXPECT_EQ(icuRead(charset, bytesOf(*written)), characters);
  }
  std::string cells0212;
  for (int row = 0; row < 94; ++row) {
    // Prefixing 0x8F to each EUC-JP pair addresses the JIS X 0212 cells, three bytes per cell.
    for (int column = 0; column < 94; ++column) cells0212 += "\x8F" + cellBytes("EUC-JP", row, column);
  }
  const std::u16string characters0212 = icuRead("EUC-JP", cells0212);
  EXPECT_GT(characters0212.size(), 6000u);
  EXPECT_EQ(libraryRead("EUC-JP", cells0212), characters0212);
  std::optional<std::u16string> written0212 = libraryWrite("EUC-JP", characters0212);
  ASSERT_TRUE(written0212);
  EXPECT_EQ(icuRead("EUC-JP", bytesOf(*written0212)), characters0212);

  std::string everyByte;
  // All 256 byte values must read as ICU reads them, and writing those characters must give back
  // the same 256 bytes.
  for (int byte = 0; byte < 256; ++byte) everyByte += static_cast<char>(byte);
  EXPECT_EQ(libraryRead("ISO-8859-1", everyByte), icuRead("ISO-8859-1", everyByte));
  EXPECT_EQ(libraryWrite("ISO-8859-1", icuRead("ISO-8859-1", everyByte)), hexEscapes(everyByte));
}

// Every two-byte code of the Chinese charsets, and every four-byte code of
// GB18030 below the planes above the first, read as ICU reads them; for Big5
// but for the user-defined cells, which ICU puts in the private use area.
TEST(LegacyCharsets, EveryChineseCodeReadsAsIcuDoes) {
  // Builds every lead/trail pair from firstLead to lastLead, with trails 0x40 to 0xFE that pass
  // isTrail, in lead-major order.
  auto pairs = [](int firstLead, int lastLead, auto isTrail) {
    std::string bytes;
    for (int lead = firstLead; lead <= lastLead; ++lead) {
      for (int trail = 0x40; trail <= 0xFE; ++trail)
        if (isTrail(trail)) bytes += {static_cast<char>(lead), static_cast<char>(trail)};
    }
    return bytes;
  };
  // GB pairs leave out only trail 0x7F: 126 leads by 190 trails gives 23940 pairs.
  const std::string gbPairs = pairs(0x81, 0xFE, [](int trail) { return trail != 0x7F; });
  for (const char* charset : {"GBK", "GB18030"}) {
    SCOPED_TRACE(charset);
    const std::u16string characters = icuRead(charset, gbPairs);
    EXPECT_GT(characters.size(), 23000u);
    EXPECT_EQ(libraryRead(charset, gbPairs), characters);
  }

  std::string fourByteCodes;
  // Counts through four-byte codes in mixed radix from the last byte back. Byte 4 is 0x30 + code %
  // 10, byte 3 is 0x81 + code / 10 % 126, byte 2 is 0x30 + code / 1260 % 10 and byte 1 is 0x81 +
  // code / 12600. Code 0 gives 81 30 81 30 and code 39419 gives 84 31 A4 39, the first and last
  // codes of the earlier BMP row.
  for (int code = 0; code < 39420; ++code) {
    fourByteCodes += {static_cast<char>(0x81 + code / 12600), static_cast<char>(0x30 + code / 1260 % 10),
                      static_cast<char>(0x81 + code / 10 % 126), static_cast<char>(0x30 + code % 10)};
  }
  EXPECT_EQ(libraryRead("GB18030", fourByteCodes), icuRead("GB18030", fourByteCodes));

  // Big5 trails are 0x40-0x7E and 0xA1-0xFE, 157 per lead.
  const std::string big5Pairs = pairs(0x81, 0xFE, [](int trail) { return trail <= 0x7E || trail >= 0xA1; });
  std::u16string big5Characters = icuRead("Big5", big5Pairs);
  // ICU's private-use units from user-defined cells are removed from the reference, because the
  // library is expected to skip those cells entirely.
  std::erase_if(big5Characters, [](char16_t unit) { return unit >= 0xE000 && unit <= 0xF8FF; });
  EXPECT_GT(big5Characters.size(), 13000u);
  EXPECT_EQ(libraryRead("Big5", big5Pairs), big5Characters);
}

// The quoted-printable and URL decoders hand on NaN ("=ZZ"), negative numbers
// ("=-1"), -0 ("=-0") and units above 255 (a character typed among the
// escapes); none is a byte, and none breaks the character around it.
TEST(LegacyCharsets, ValuesThatAreNoBytesAreSkipped) {
  // The non-byte values sit between the two bytes 0x82 0xA0 and after them. The pair must still
  // form one character and 0x41 its own, so the result holds just two code points.
  EXPECT_EQ(evaluateInLibrary("convertBytesToUnicodeCodePoints("
                              "[0x82, NaN, 0xA0, -1, 256, -0, 0.5, 0x41], 'Shift_JIS')"),
            "[12354,65]");
  const struct {
    const char* entry;
    std::u16string text;
    const char16_t* charset;
    std::u16string expected;
  } calls[] = {
      {"unescapeFromUrl", u"%82%ZZ%A0%-0%-1", u"Shift_JIS", u"\u3042"},
      {"unescapeFromQuotedPrintable", u"=A4\u3042=A2=-0", u"EUC-JP", u"\u3042"},
      {"unescapeFromQuotedPrintable", u"caf=E9=-0=-F", u"ISO-8859-1", u"caf\u00E9"},
      {"unescapeFromUrl", u"%1B$B%-1$\"%1B(B", u"ISO-2022-JP", u"\u3042"},
  };
  for (const auto& call : calls) {
    // For these entries the charset goes in the third argument and the fourth stays empty, unlike
    // the escaped-bytes entries, which take a base in the third.
    EXPECT_EQ(libraryHarness().runUnits(call.entry, call.text, call.charset, u""), call.expected)
        << call.entry << " in " << testing::PrintToString(std::u16string(call.charset));
  }
}

// Not checked against ICU: its converters read more than these charsets hold
// (user-defined and IBM rows, JIS X 0212, C1 controls) and swap some ASCII
// control bytes.
TEST(LegacyCharsets, ReadOnlyWhatTheCharsetHolds) {
  const struct {
    const char* charset;
    const char* name;
    std::string bytes;
    std::u16string text;
  } rows[] = {
      {"Shift_JIS", "0x7F is DEL and no trail byte", "\x81\x7F" "A", u"\x7F" "A"},
      {"Shift_JIS", "user-defined rows", "\xF0\x40" "A", u"A"},
      {"Shift_JIS", "IBM rows", "\xFA\x40" "A", u"A"},
      {"EUC-JP", "JIS X 0212 cell of no character, three bytes together", "\x8F\xA2\xA1" "A", u"A"},
      {"EUC-JP", "C1 control", "\x80" "A", u"A"},
      {"GBK", "0xFF", "\xFF" "A", u"A"},
      {"GB18030", "0x80", "\x80" "A", u"A"},
      {"GB18030", "four-byte code between the planes, four bytes together", "\x84\x31\xA5\x30" "A",
       u"A"},
      {"GB18030", "four-byte code past U+10FFFF", "\xE3\x32\x9A\x36" "A", u"A"},
      {"Big5", "user-defined rows", "\xFA\x40\x81\xA1" "A", u"A"},
      {"Big5", "lead byte before a non-trail byte", "\xA4\x80" "A", u"A"},
  };
  for (const auto& row : rows) {
    // Only the library is checked. Each row ends in A, so a skipped sequence must not swallow the
    // character after it.
    EXPECT_EQ(libraryRead(row.charset, row.bytes), row.text) << row.charset << ": " << row.name;
  }
}

TEST(LegacyCharsets, EveryByteCodecTakesThem) {
  const struct {
    const char* entry;
    std::u16string text;
    const char16_t* charset;
    std::u16string expected;
  } calls[] = {
      {"escapeToBase64", u"\u3042\u3044", u"Shift_JIS", u"gqCCog=="},
      {"unescapeFromBase64", u"gqCCog==", u"shift_jis", u"\u3042\u3044"},
      {"escapeToQuotedPrintable", u"\u3042\uFF71", u"EUC-JP", u"=A4=A2=8E=B1"},
      {"unescapeFromQuotedPrintable", u"=A4=A2=8E=B1", u"euc_jp", u"\u3042\uFF71"},
      {"escapeToUrl", u"\u3042", u"ISO-2022-JP", u"%1B%24B%24%22%1B%28B"},
      {"unescapeFromUrl", u"%1B%24B%24%22%1B%28B", u"iso2022jp", u"\u3042"},
      {"escapeToUrl", u"caf\u00E9", u"ISO-8859-1", u"caf%E9"},
      {"unescapeFromBase64", u"Y2Fm6Q==", u"latin1", u""},  // no such entry
  };
  for (const auto& call : calls) {
    // The rows use assorted charset spellings, which the registry normalises before lookup. latin1
    // matches no registered name, so that decode gives an empty result.
    EXPECT_EQ(libraryHarness().runUnits(call.entry, call.text, call.charset, u""), call.expected)
        << call.entry << " in " << testing::PrintToString(std::u16string(call.charset));
  }
}

TEST(LegacyCharsets, MimeWordsInThemFillField1) {
  const struct {
    const char* input;
    FieldText expected;
  } cases[] = {
      {"=?UTF-8?B?44GC?= =?Shift_JIS?B?gqCCog==?=", "\xA4\xA2\xA4\xA2\xA4\xA4"},
      {"=?ISO-2022-JP?B?GyRCJCIkJBsoQg==?=", "\xA4\xA2\xA4\xA4"},
      {"=?euc-jp?Q?=A4=A2?= x", "\xA4\xA2 x"},
      {"=?iso-8859-1?Q?caf=E9?=", "caf\xA8\xA6"},
  };
  for (const auto& c : cases) {
    // Decoding passes mime-b and an empty charset. The expected field texts are code page 936
    // bytes, so each word's characters end up in that code page after decoding.
    EXPECT_EQ(runCodec("unescapeFromMime", c.input, "mime-b", ""), c.expected) << c.input;
  }
  // Encoding the field text あい in Shift_JIS gives the same Base64 payload as the escapeToBase64
  // row above.
  EXPECT_EQ(runCodec("escapeToMime", "\xA4\xA2\xA4\xA4", "base64", "Shift_JIS"),
            "=?Shift_JIS?B?gqCCog==?=");
}

}  // namespace
}  // namespace varnelo
