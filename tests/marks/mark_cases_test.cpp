// Exact marks of a selection, one row per case: the field selected in, the
// text of field 1 (code page 936 bytes: "中" is D6 D0, "文" CE C4), the
// selected bytes of that field's text, and the mark expected in the fields
// the case is about. Every field's form is converted for real, and each row
// runs without and with the shortcuts a window keeps: the spliced pieces (one
// unit each, so that every character is a piece of its own) and the
// checkpoints of the forms without cuts.

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "marks/field_marks.h"
#include "marks/written_form.h"
#include "tests/marks/converted_forms.h"
#include "tests/table_test.h"

namespace varnelo {

std::ostream& operator<<(std::ostream& out, const Stretch& stretch) {
  return out << "[" << stretch.start << ", " << stretch.end << ")";
}

namespace {

// A field text with every byte outside printable ASCII as \xNN.
std::string printable(std::string_view text) {
  std::string shown;
  for (unsigned char byte : text) {
    if (byte >= 0x20 && byte < 0x7F) {
      shown += static_cast<char>(byte);
    } else {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02X", byte);
      shown += escape;
    }
  }
  return shown;
}

const FieldText ZHONG_WEN_ABC = "\xD6\xD0\xCE\xC4" "abc";  // 中文abc
const FieldText ZHONG_WEN = "\xD6\xD0\xCE\xC4";            // 中文
const FieldText A_ZHONG = "a\xD6\xD0";                     // a中: its UTF-8 61 E4 B8 | AD, Base64 "YeS4rQ=="
const FieldText A_ZHONG_B = "a\xD6\xD0" "b";               // a中b: Punycode "ab-qy2c"
const FieldText LINE_BREAK = "a\r\nb";
// 鲃 (F7 84), whose Traditional form code page 936 lacks, so field 14 shows
// "?" for it and every later character a byte earlier: "?中 ".
const FieldText MISSING_TRADITIONAL = "\xF7\x84\xD6\xD0";

struct Expected {
  int field;
  std::optional<Stretch> mark;
};

struct MarkCase {
  std::string name;
  FieldText text;
  int field;
  Stretch selection;
  std::vector<Expected> expected;
};

// Nothing marked in any field.
std::vector<Expected> nothing() {
  std::vector<Expected> all;
  for (int field = PLAIN_TEXT_FIELD; field <= FIELD_COUNT; ++field) all.push_back({field, std::nullopt});
  return all;
}

const MarkCase CASES[] = {
    // Each per-character form from the first selected character's form to
    // the last one's end.
    {"ChineseCharacterInEveryField", ZHONG_WEN_ABC, 1, {2, 4},
     {{1, Stretch{2, 4}},    // 文
      {2, Stretch{6, 12}},   // \u4E2D\u6587
      {3, Stretch{10, 20}},  // \U00004E2D...
      {4, Stretch{8, 16}},   // &#20013;&#25991;
      {5, Stretch{8, 16}},   // &#x4E2D;&#x6587;
      {6, std::nullopt},     // abc-u68do18h: 文 is in the encoded part only
      {7, Stretch{12, 24}},  // \xE4\xB8\xAD\xE6\x96\x87
      {8, Stretch{12, 24}},  // \344\270\255\346\226\207
      {9, Stretch{4, 8}},    // 5Lit 5paH YWJj: 文's three bytes are the second group
      {10, Stretch{9, 18}},  // =E4=B8=AD=E6=96=87abc
      {11, Stretch{9, 18}},  // %E4%B8%AD%E6%96%87abc
      {12, Stretch{14, 18}},
      {13, Stretch{6, 12}},  // %u4E2D%u6587abc
      {14, Stretch{2, 4}},
      {15, Stretch{2, 6}},  // E4B8 ADE6 9687: 文's E6 pairs with 中's AD
      {16, Stretch{1, 2}},  // units D0D6 C4CE 6261, "??扡": 文 is the second unit
      {17, Stretch{9, 16}},  // {214,208,206,196,97,98,99}
      {18, Stretch{6, 12}}}},
    {"SelectionCutsCharacter", ZHONG_WEN, 1, {1, 3}, {{1, Stretch{0, 4}}, {2, Stretch{0, 12}}, {17, Stretch{1, 16}}}},
    {"SelectionCutsEscapes", ZHONG_WEN, 2, {3, 8},  // "E2D\u" of \u4E2D\u6587
     {{1, Stretch{0, 4}}, {2, Stretch{0, 12}}, {9, Stretch{0, 8}}, {13, Stretch{0, 12}}}},
    {"SelectionInsideOneEscape", ZHONG_WEN, 7, {13, 14},  // the "x" of 文's first byte
     {{1, Stretch{2, 4}}, {7, Stretch{12, 24}}, {2, Stretch{6, 12}}}},
    {"DecimalReferenceLengths", "A\xD6\xD0", 1, {1, 3}, {{4, Stretch{5, 13}}, {5, Stretch{6, 14}}}},  // &#65;&#20013;
    {"QuotedPrintableAndUrlEscapes", "a=b?_ c", 1, {1, 2},  // a=3Db=3F=5F c, a%3Db%3F_%20c
     {{10, Stretch{1, 4}}, {11, Stretch{1, 4}}, {13, Stretch{1, 4}}}},
    {"SpaceKeptOrEscaped", "a=b?_ c", 1, {5, 6}, {{10, Stretch{11, 12}}, {11, Stretch{9, 12}}, {13, Stretch{9, 12}}}},
    {"UnderscoreKeptOrEscaped", "a=b?_ c", 1, {4, 5}, {{10, Stretch{8, 11}}, {11, Stretch{8, 9}}, {13, Stretch{8, 9}}}},

    // Base64: whole groups, shared between characters.
    {"Base64GroupSharedWithPreviousCharacter", A_ZHONG, 1, {1, 3}, {{9, Stretch{0, 8}}, {12, Stretch{10, 18}}}},
    {"Base64FirstGroupOnly", A_ZHONG, 1, {0, 1}, {{9, Stretch{0, 4}}, {12, Stretch{10, 14}}}},
    {"Base64LastGroupStandsForOneCharacter", A_ZHONG, 9, {4, 8}, {{1, Stretch{1, 3}}, {9, Stretch{0, 8}}}},
    {"Base64SharedGroupStandsForBothCharacters", A_ZHONG, 9, {0, 1}, {{1, Stretch{0, 3}}, {9, Stretch{0, 8}}}},
    {"Base64PaddingIsPartOfTheGroup", A_ZHONG, 9, {7, 8}, {{1, Stretch{1, 3}}}},
    {"MimeWordAcrossPrefix", "\xD6\xD0", 12, {9, 11}, {{1, Stretch{0, 2}}, {12, Stretch{10, 14}}, {9, Stretch{0, 4}}}},
    {"MimeWordWithSuffix", "abcd", 12, {10, 20}, {{1, Stretch{0, 4}}, {12, Stretch{10, 18}}}},  // YWJj ZA==
    {"MimeWordLastGroupWithSuffix", "abcd", 12, {15, 20}, {{1, Stretch{3, 4}}, {12, Stretch{14, 18}}}},
    {"MimeWordPrefixStandsForNothing", "\xD6\xD0", 12, {0, 10}, nothing()},
    {"MimeWordSuffixStandsForNothing", "\xD6\xD0", 12, {14, 16}, nothing()},

    // The byte list: a byte's number; braces and commas stand for nothing.
    {"ByteListComma", "ab", 17, {3, 4}, nothing()},
    {"ByteListOpeningBrace", "ab", 17, {0, 1}, nothing()},
    {"ByteListClosingBrace", "ab", 17, {6, 7}, nothing()},
    {"ByteListAcrossComma", "ab", 17, {2, 5}, {{1, Stretch{0, 2}}, {17, Stretch{1, 6}}}},
    {"ByteListOneByteOfCharacter", "\xD6\xD0", 17, {6, 7}, {{1, Stretch{0, 2}}, {17, Stretch{1, 8}}}},

    // Punycode: only the basic characters, copied first.
    {"PunycodeBasicCharacters", A_ZHONG_B, 1, {0, 4}, {{6, Stretch{0, 2}}, {2, Stretch{0, 18}}}},
    {"PunycodeOtherCharacter", A_ZHONG_B, 1, {1, 3}, {{6, std::nullopt}, {2, Stretch{6, 12}}}},
    {"PunycodeSecondBasicCharacter", A_ZHONG_B, 6, {1, 2}, {{1, Stretch{3, 4}}, {6, Stretch{1, 2}}}},
    {"PunycodeLastCharacterNotBasic", "ab\xD6\xD0", 1, {0, 4}, {{6, Stretch{0, 2}}}},  // ab-ry2c
    {"PunycodeBasicsAndDelimiter", "ab\xD6\xD0", 6, {0, 3}, {{1, Stretch{0, 2}}, {6, Stretch{0, 2}}}},
    {"PunycodeDelimiter", A_ZHONG_B, 6, {2, 3}, nothing()},
    {"PunycodeEncodedPart", A_ZHONG_B, 6, {3, 7}, nothing()},

    // Field 16: the field's bytes read in pairs, across characters.
    {"Utf16OddLastByte", "abc", 1, {2, 3}, {{16, std::nullopt}, {1, Stretch{2, 3}}}},
    {"Utf16UnitOfTwoCharacters", "abc", 1, {1, 2}, {{16, Stretch{0, 2}}}},  // 62 61: 扡
    {"Utf16SelectionEndingInOddByte", "abcde", 1, {1, 5}, {{16, Stretch{0, 4}}}},  // 扡摣, "e" left over
    {"Utf16UnitBackToBothCharacters", "abc", 16, {0, 2}, {{1, Stretch{0, 2}}}},
    {"Utf16UnitWithHalfACharacter", A_ZHONG, 1, {1, 3}, {{16, Stretch{0, 1}}}},  // D661 "?", D0 left over
    {"Utf16UnitWidenedToWholeCharacters", A_ZHONG, 16, {0, 1}, {{1, Stretch{0, 3}}}},
    {"Utf16SurrogatePair", "a\xD8\xA1\xDC\xA1", 1, {3, 5}, {{16, Stretch{0, 1}}}},  // D861 DCA1: one "?"
    {"Utf16SurrogatePairBackToCharacters", "a\xD8\xA1\xDC\xA1", 16, {0, 1}, {{1, Stretch{0, 5}}}},
    // U+0112 and U+0301 compose into U+1E16: one "?" for the two units.
    {"Utf16ComposedMark", "\x12\x01\x01\x03\x12\x01", 1, {3, 4}, {{16, Stretch{0, 1}}}},
    {"Utf16AfterComposedMark", "\x12\x01\x01\x03\x12\x01", 1, {4, 5}, {{16, Stretch{1, 2}}}},
    {"Utf16ComposedMarkBackToCharacters", "\x12\x01\x01\x03\x12\x01", 16, {0, 1}, {{1, Stretch{0, 4}}}},

    // Field 15: UTF-8 bytes read as code page 936 pair up across characters.
    {"Utf8FirstCharacterWidened", ZHONG_WEN, 1, {0, 2}, {{15, Stretch{0, 4}}}},
    {"Utf8SecondCharacterWidened", ZHONG_WEN, 1, {2, 4}, {{15, Stretch{2, 6}}}},
    {"Utf8PairOfTwoCharacters", ZHONG_WEN, 15, {2, 4}, {{1, Stretch{0, 4}}, {15, Stretch{0, 6}}}},
    {"Utf8FirstByte", ZHONG_WEN, 15, {0, 1}, {{1, Stretch{0, 2}}, {15, Stretch{0, 4}}}},

    // A line break is two characters, each escaped.
    {"LineBreak", LINE_BREAK, 1, {1, 3},
     {{2, Stretch{6, 18}},
      {4, Stretch{5, 15}},  // &#97;&#13;&#10;&#98;
      {5, Stretch{6, 16}},  // &#x61;&#xD;&#xA;&#x62;
      {6, Stretch{1, 3}},
      {8, Stretch{4, 12}},
      {9, Stretch{0, 4}},  // YQ0K Yg==
      {10, Stretch{1, 7}},
      {11, Stretch{1, 7}},
      {13, Stretch{1, 7}},
      {15, Stretch{1, 3}},
      {16, Stretch{0, 3}},  // 0D61 620A: "?戊"
      {17, Stretch{4, 9}},  // {97,13,10,98}
      {18, Stretch{2, 6}}}},
    {"LineFeedAlone", LINE_BREAK, 1, {2, 3}, {{1, Stretch{2, 3}}, {2, Stretch{12, 18}}, {10, Stretch{4, 7}}}},
    {"InsideLineBreakEscape", LINE_BREAK, 10, {2, 3}, {{1, Stretch{1, 2}}, {10, Stretch{1, 4}}}},

    // The euro sign: one byte in code page 936, three in UTF-8.
    {"EuroSign", "\x80" "a", 1, {0, 1},
     {{6, std::nullopt}, {7, Stretch{0, 12}}, {9, Stretch{0, 4}}, {16, Stretch{0, 2}}, {17, Stretch{1, 4}}}},
    {"AfterEuroSign", "\x80" "a", 1, {1, 2}, {{6, Stretch{0, 1}}, {7, Stretch{12, 16}}, {17, Stretch{5, 7}}}},

    // Field 14's forms are shorter after a character whose Traditional form
    // code page 936 lacks.
    {"TraditionalAfterMissingForm", MISSING_TRADITIONAL, 1, {2, 4}, {{14, Stretch{1, 3}}}},
    {"TraditionalMissingForm", MISSING_TRADITIONAL, 1, {0, 2}, {{14, Stretch{0, 1}}}},
    {"TraditionalBackAfterMissingForm", MISSING_TRADITIONAL, 14, {1, 3}, {{1, Stretch{2, 4}}}},
    {"TraditionalPaddingStandsForNothing", MISSING_TRADITIONAL, 14, {3, 4}, nothing()},

    // Nothing selected, or a selection running past the text.
    {"EmptySelection", ZHONG_WEN, 1, {2, 2}, nothing()},
    {"EmptySelectionInForm", ZHONG_WEN, 2, {5, 5}, nothing()},
    {"SelectionPastTheText", "ab", 1, {1, 10}, {{1, Stretch{1, 2}}, {2, Stretch{6, 12}}}},
    {"SelectionPastTheForm", "ab", 2, {10, 100}, {{1, Stretch{1, 2}}, {2, Stretch{6, 12}}}},
    {"SelectionWhollyPastTheForm", "ab", 2, {20, 30}, nothing()},
};

void PrintTo(const MarkCase& row, std::ostream* out) { *out << row.name; }

class MarkCases : public testing::TestWithParam<MarkCase> {};

TEST_P(MarkCases, MarksExactly) {
  const MarkCase& row = GetParam();
  const ConvertedForms forms = convertForms(row.text, 1);
  for (bool withShortcuts : {false, true}) {
    SCOPED_TRACE(withShortcuts ? "with pieces and checkpoints" : "without pieces and checkpoints");
    const FieldMarks marks = marksOfSelection(row.field, row.selection, forms.sources(withShortcuts));
    for (const Expected& expected : row.expected) {
      EXPECT_EQ(marks[static_cast<size_t>(expected.field)], expected.mark)
          << "field " << expected.field << "'s text: "
          << printable(expected.field == 1 ? row.text : *forms.texts[expected.field]);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Marks, MarkCases, testing::ValuesIn(CASES), RowName());

// A field holding the user's own text, read as its decode reads it: the text
// of field 1, the field, the field's text, the selection (of the field's
// text, or of field 1 where `inPlain`), and the marks in field 1 and in the
// field's text.
struct WrittenCase {
  std::string name;
  FieldText plain;
  int field;
  FieldText written;
  Stretch selection;
  bool inPlain;
  std::optional<Stretch> plainMark, writtenMark;
};

const WrittenCase WRITTEN[] = {
    {"LowerCaseEscapes", ZHONG_WEN, 2, "\\u4e2d\\u6587", {6, 12}, false, Stretch{2, 4}, Stretch{6, 12}},
    {"WrappedBase64", ZHONG_WEN, 9, "5Lit\r\n5paH", {6, 10}, false, Stretch{2, 4}, Stretch{6, 10}},
    {"WrappedBase64LineBreakStandsForNothing", ZHONG_WEN, 9, "5Lit\r\n5paH", {4, 6}, false, std::nullopt, std::nullopt},
    {"WrappedBase64FromPlainText", ZHONG_WEN, 9, "5Lit\r\n5paH", {0, 2}, true, Stretch{0, 2}, Stretch{0, 4}},
    // Two encoded words: the space between them is no text of their decode.
    {"SpaceBetweenMimeWordsStandsForNothing", ZHONG_WEN, 12, "=?UTF-8?B?5Lit?= =?UTF-8?B?5paH?=", {16, 17}, false,
     std::nullopt, std::nullopt},
    {"SecondMimeWord", ZHONG_WEN, 12, "=?UTF-8?B?5Lit?= =?UTF-8?B?5paH?=", {27, 31}, false, Stretch{2, 4}, Stretch{27, 31}},
    {"SecondMimeWordFromPlainText", ZHONG_WEN, 12, "=?UTF-8?B?5Lit?= =?UTF-8?B?5paH?=", {2, 4}, true, Stretch{2, 4},
     Stretch{27, 31}},
    // Text around a word is decoded as it is.
    {"MimeWordAfterText", "Subject: \xD6\xD0", 12, "Subject: =?UTF-8?B?5Lit?=", {19, 23}, false, Stretch{9, 11},
     Stretch{19, 23}},
    // A text whose decode is not field 1's text ("ABCD", not "abcd") stands
    // for nothing, though it has as many characters.
    {"DecodeOfAnotherText", "abcd", 2, "\\u0041\\u0042\\u0043\\u0044", {0, 6}, false, std::nullopt, std::nullopt},
    {"DecodeOfAnotherTextFromPlainText", "abcd", 2, "\\u0041\\u0042\\u0043\\u0044", {0, 1}, true, Stretch{0, 1},
     std::nullopt},
    // As the form itself marks: the numbers, not the braces.
    {"ByteListClosingBraceStandsForNothing", "ab", 17, "{97,98}", {6, 7}, false, std::nullopt, std::nullopt},
    {"ByteListLastNumber", "ab", 17, "{97,98}", {1, 2}, true, Stretch{1, 2}, Stretch{4, 6}},
    // As the form itself marks: whole characters of the field's text, where
    // 中's last UTF-8 byte AD pairs with 文's first, E6.
    {"Utf8WidenedToWholeCharacters", ZHONG_WEN, 15, "\xE4\xB8\xAD\xE6\x96\x87", {0, 2}, true, Stretch{0, 2},
     Stretch{0, 4}},
};

void PrintTo(const WrittenCase& row, std::ostream* out) { *out << row.name; }

class WrittenCases : public testing::TestWithParam<WrittenCase> {};

TEST_P(WrittenCases, MarksAsTheDecodeReads) {
  const WrittenCase& row = GetParam();
  MarkSources sources;
  sources.plain = std::make_shared<const PlainIndex>(std::make_shared<const ConversionInput>(row.plain));
  const WrittenForm written(row.field, row.written, *sources.plain);
  sources.written[static_cast<size_t>(row.field)] = &written;
  const FieldMarks marks = marksOfSelection(row.inPlain ? PLAIN_TEXT_FIELD : row.field, row.selection, sources);
  EXPECT_EQ(marks[PLAIN_TEXT_FIELD], row.plainMark) << "field 1's text: " << printable(row.plain);
  EXPECT_EQ(marks[static_cast<size_t>(row.field)], row.writtenMark) << "the written text: " << printable(row.written);
}

INSTANTIATE_TEST_SUITE_P(Written, WrittenCases, testing::ValuesIn(WRITTEN), RowName());

// A field without a form of field 1's text (waiting for it, or holding the
// user's own text) gets no mark, and a selection in it marks nothing.
TEST(MarkSources, FieldWithoutFormIsLeftOut) {
  const ConvertedForms forms = convertForms(ZHONG_WEN_ABC);
  MarkSources sources = forms.sources(false);
  sources.forms[9].reset();
  const FieldMarks marks = marksOfSelection(1, {2, 4}, sources);
  EXPECT_EQ(marks[1], (Stretch{2, 4}));
  EXPECT_EQ(marks[2], (Stretch{6, 12}));
  EXPECT_FALSE(marks[9]);
  for (const std::optional<Stretch>& mark : marksOfSelection(9, {0, 4}, sources)) EXPECT_FALSE(mark);
}

TEST(MarkSources, NoPlainTextOrNoSuchField) {
  const ConvertedForms forms = convertForms(ZHONG_WEN_ABC);
  MarkSources sources = forms.sources(false);
  for (int field : {0, -1, FIELD_COUNT + 1})
    for (const std::optional<Stretch>& mark : marksOfSelection(field, {0, 2}, sources)) EXPECT_FALSE(mark);
  sources.plain.reset();
  for (const std::optional<Stretch>& mark : marksOfSelection(1, {0, 2}, sources)) EXPECT_FALSE(mark);
}

}  // namespace
}  // namespace varnelo
