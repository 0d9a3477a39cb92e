#include "native/codepage936.h"

#include <gtest/gtest.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include "tests/table_test.h"

namespace varnelo {
namespace {


FieldText utf16leOfText(const FieldText& text) { return gbkToUtf16leBytes(text); }

const ConversionCase CASES[] = {
    {"ChineseToUtf8", gbkToUtf8, "\xD6\xD0", "\xE4\xB8\xAD"},
    {"MixedToUtf8", gbkToUtf8, "A\xD6\xD0", "A\xE4\xB8\xAD"},
    {"EmptyToUtf8", gbkToUtf8, "", ""},
    {"LoneLeadByteToUtf8IsReplacementCharacter", gbkToUtf8, "A\x81", "A\xEF\xBF\xBD"},
    {"Utf8ToChinese", utf8ToGbk, "\xE4\xB8\xAD", "\xD6\xD0"},
    {"MalformedUtf8BecomesQuestionMarks", utf8ToGbk, "\xD6\xD0", "??"},
    {"TruncatedUtf8", utf8ToGbk, "A\xE4\xB8", "A?"},
    {"Utf8OutsideCodePage", utf8ToGbk, "\xEA\xB0\x80", "?"},  // U+AC00
    {"Utf8NoBreakSpace", utf8ToGbk, "\xC2\xA0", "?"},
    // Default-ignorable characters the code page lacks are "?" like any other.
    {"Utf8WordJoiner", utf8ToGbk, "A\xE2\x81\xA0" "B", "A?B"},
    {"Utf8ByteOrderMarkAndSoftHyphen", utf8ToGbk, "\xEF\xBB\xBF\xC2\xAD", "??"},
    {"Utf8SupplementaryIgnorables", utf8ToGbk, "\xF3\xA0\x80\x81\xF0\x9D\x85\xB3", "??"},
    {"Utf16leUnitIsChinese", utf16leBytesToGbk, "-N", "\xD6\xD0"},
    {"Utf16leOddByteIgnored", utf16leBytesToGbk, "-N!", "\xD6\xD0"},
    {"Utf16leUnitOutsideCodePage", utf16leBytesToGbk, "\xD6\xD0", "?"},
    {"Utf16leSingleByteIsEmpty", utf16leBytesToGbk, "A", ""},
    {"Utf16leLoneSurrogate", utf16leBytesToGbk, std::string("\x00\xD8\x41\x00", 4), "?A"},
    {"Utf16leZeroWidthJoiner", utf16leBytesToGbk, "\x0D\x20", "?"},
    {"Utf16leSupplementaryIgnorableIsOneQuestionMark", utf16leBytesToGbk, "\x34\xD8\x73\xDD", "?"},
    {"Utf16leCutAtZeroUnit", utf16leBytesToGbk, std::string("A\x00\x00\x00" "B\x00", 6), "A"},
    // e followed by a combining acute accent is composed to U+00E9, which code page 936 has.
    {"Utf16leComposesMarks", utf16leBytesToGbk, std::string("e\x00\x01\x03", 4), "\xA8\xA6"},
    {"Utf16leComposesKanaVoicedMark", utf16leBytesToGbk, "\x4B\x30\x99\x30", "\xA4\xAC"},  // が
    // Only a base and its marks compose: a singleton such as OHM SIGN (U+2126)
    // or a compatibility ideograph (U+F9F9) is not replaced by its NFC form.
    {"Utf16leOhmSignIsNotDecomposed", utf16leBytesToGbk, "\x26\x21\xFF\x1D", "??"},
    {"Utf16leCompatibilityIdeographIsNotDecomposed", utf16leBytesToGbk, "\xF9\xF9\xFF\x1D", "??"},
    // A mark of a higher class in between blocks the grave (U+0315 class 232
    // before U+0300 class 230); one of a lower class does not (U+0316, 220).
    {"Utf16leMarkBlockedByHigherClass", utf16leBytesToGbk,
     std::string("a\x00\x15\x03\x00\x03", 6), "a??"},
    {"Utf16leMarkPassesLowerClass", utf16leBytesToGbk, std::string("a\x00\x16\x03\x00\x03", 6),
     "\xA8\xA4?"},
    {"TextToUtf16le", utf16leOfText, "\xD6\xD0", std::string("-N\x00\x00", 4)},
    {"AsciiToUtf16le", utf16leOfText, "AB", std::string("A\x00" "B\x00\x00\x00", 6)},
    {"EmptyToUtf16le", utf16leOfText, "", ""},
};

using CodePageConversion = ConversionTable;

TEST_P(CodePageConversion, GivesExactBytes) {
  EXPECT_EQ(GetParam().convert(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, CodePageConversion, testing::ValuesIn(CASES),
                         RowName{});

TEST(CodePage936, BytesThatAreNotCodePage936SurviveAsPlaceholders) {
  // A lead byte before a space, then the UTF-8 of "中" read as code page 936:
  // a valid pair and a lone 0xAD at the end.
  const std::string bytes = "\x81 \r\n\xE4\xB8\xAD";
  std::u16string shown = decodeCp936KeepingBytes(bytes);
  EXPECT_EQ(shown, (std::u16string{rawBytePlaceholder(0x81), u' ', u'\r', u'\n', u'\u6D93',
                                   rawBytePlaceholder(0xAD)}));
  EXPECT_EQ(encodeCp936KeepingBytes(shown), bytes);
  EXPECT_EQ(decodeCp936(bytes), u"\uFFFD \r\n\u6D93\uFFFD");
}

// ASCII is copied past the converter: an ASCII byte that is a lead byte's
// trail byte must still be read with it, after a single-byte 0x80 too.
TEST(CodePage936, ATrailByteInTheAsciiRangeStaysWithItsLeadByte) {
  EXPECT_EQ(decodeCp936("\x80\xD0" "a1"), u"\u20AC\u884B" "1");
  EXPECT_EQ(decodeCp936KeepingBytes("\xD0" "a\x81" "0\xFE"),
            (std::u16string{u'\u884B', rawBytePlaceholder(0x81), u'0', rawBytePlaceholder(0xFE)}));
  EXPECT_EQ(encodeCp936(u"a\u884B\xD800" "b\xDC00"), "a\xD0" "a?b?");
}

// ICU's own substitute callback writes nothing for these.
TEST(CodePage936, EveryDefaultIgnorableCharacterIsOneQuestionMark) {
  for (UChar32 c = 0; c <= 0x10FFFF; ++c) {
    if (!u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT)) continue;
    std::u16string units;
    if (c < 0x10000) {
      units += static_cast<char16_t>(c);
    } else {
      units += static_cast<char16_t>(U16_LEAD(c));
      units += static_cast<char16_t>(U16_TRAIL(c));
    }
    EXPECT_EQ(encodeCp936(u"A" + units + u"B"), "A?B") << std::hex << c;
  }
}

TEST(CodePage936, PlaceholdersAreNotCodePage936Characters) {
  for (int byte = 0x80; byte <= 0xFF; ++byte)
    EXPECT_EQ(encodeCp936(std::u16string(1, rawBytePlaceholder(byte))), "?") << byte;
}

}  // namespace
}  // namespace varnelo
