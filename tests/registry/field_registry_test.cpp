// Each field's two conversions, as the registry wires them, against literal
// expected bytes: a swapped direction, a wrong radix or the wrong entry point
// in the table shows here. Field texts are code page 936: "A中" is 41 D6 D0.

#include "registry/field_registry.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "native/codepage936.h"
#include "tests/table_test.h"

namespace varnelo {
namespace {

enum class Direction { Encode, Decode };

struct PinnedConversion {
  std::string name;
  int field;
  Direction direction;
  FieldText input;
  FieldText expected;
};

PinnedConversion encodes(int field, FieldText plain, FieldText form) {
  return {"Field" + std::to_string(field) + "Encode", field, Direction::Encode, plain, form};
}

PinnedConversion decodes(int field, FieldText form, FieldText plain) {
  return {"Field" + std::to_string(field) + "Decode", field, Direction::Decode, form, plain};
}

const FieldText A_ZHONG = "A\xD6\xD0";

const PinnedConversion PINNED[] = {
    encodes(2, A_ZHONG, "\\u0041\\u4E2D"),
    decodes(2, "\\u0041\\u4E2D", A_ZHONG),
    encodes(3, A_ZHONG, "\\U00000041\\U00004E2D"),
    decodes(3, "\\U00000041\\U00004E2D", A_ZHONG),
    encodes(4, A_ZHONG, "&#65;&#20013;"),
    decodes(4, "&#65;&#20013;", A_ZHONG),
    encodes(5, A_ZHONG, "&#x41;&#x4E2D;"),
    decodes(5, "&#x41;&#x4E2D;", A_ZHONG),
    encodes(6, A_ZHONG, "A-lq6a"),
    encodes(7, A_ZHONG, "\\x41\\xE4\\xB8\\xAD"),
    decodes(7, "\\x41\\xE4\\xB8\\xAD", A_ZHONG),
    encodes(8, A_ZHONG, "\\101\\344\\270\\255"),
    decodes(8, "\\101\\344\\270\\255", A_ZHONG),
    encodes(9, A_ZHONG, "QeS4rQ=="),
    decodes(9, "QeS4rQ==", A_ZHONG),
    encodes(10, A_ZHONG, "A=E4=B8=AD"),
    decodes(10, "A=E4=B8=AD", A_ZHONG),
    encodes(11, A_ZHONG, "A%E4%B8%AD"),
    decodes(11, "A%E4%B8%AD", A_ZHONG),
    encodes(12, A_ZHONG, "=?UTF-8?B?QeS4rQ==?="),
    decodes(12, "=?UTF-8?B?QeS4rQ==?=", A_ZHONG),
    encodes(13, A_ZHONG, "A%u4E2D"),
    decodes(13, "A%u4E2D", A_ZHONG),
    encodes(14, "\xB9\xFA", "\x87\xF8"),  // 国 to 國
    decodes(14, "\x87\xF8", "\xB9\xFA"),  // 國 to 国
    encodes(15, A_ZHONG, "A\xE4\xB8\xAD"),
    decodes(15, "A\xE4\xB8\xAD", A_ZHONG),
    encodes(16, "-N", "\xD6\xD0"),  // the bytes 2D 4E are the unit U+4E2D
    decodes(16, "\xD6\xD0", "-N"),
    encodes(17, A_ZHONG, "{65,214,208}"),
    decodes(17, "{65,214,208}", A_ZHONG),
    encodes(18, A_ZHONG, "41E4B8AD"),
    decodes(18, "41E4B8AD", A_ZHONG),
};

class FieldTable : public testing::TestWithParam<PinnedConversion> {};

TEST_P(FieldTable, ConvertsAsPinned) {
  const PinnedConversion& pinned = GetParam();
  const ConversionField& row = fieldRow(pinned.field);
  const Conversion& conversion = pinned.direction == Direction::Encode ? row.encode : row.decode;
  EXPECT_EQ(runConversion(conversion, pinned.input), pinned.expected);
}

INSTANTIATE_TEST_SUITE_P(Pinned, FieldTable, testing::ValuesIn(PINNED), RowName{});

TEST(FieldTable, Field6HasNoDecode) { EXPECT_FALSE(fieldRow(6).decode.exists()); }

// A wrapping field's form comes from the field it wraps, which has a
// conversion and a cut of its own.
TEST(FieldTable, WrappingFieldsAreCutAsTheFieldTheyWrap) {
  for (const ConversionField& row : FIELD_REGISTRY) {
    const bool wraps = row.wraps.field != 0;
    EXPECT_EQ(wraps, row.splice == Splice::AsWrapped) << "field " << row.number;
    if (wraps) {
      EXPECT_EQ(fieldRow(row.wraps.field).wraps.field, 0) << "field " << row.number;
    }
  }
}

// A form can be detected exactly when it can be decoded: detection offers to
// decode what it names, and every decodable form can be named.
TEST(FieldTable, DetectionCoversExactlyTheFieldsWithADecode) {
  for (const ConversionField& row : FIELD_REGISTRY) {
    EXPECT_EQ(row.detection.scanner != nullptr, row.decode.exists()) << "field " << row.number;
    if (row.detection.scanner) {
      EXPECT_STRNE(row.detection.name, "") << "field " << row.number;
    }
  }
}

// The examples “X” → “Y” in a field's sentence (its label's tooltip): one
// after "Decoding" is a decode, any other an encode.
struct SentenceExample {
  Direction direction;
  std::string from, to;  // UTF-8, as written
};

std::vector<SentenceExample> examplesIn(std::string_view about) {
  constexpr std::string_view OPEN = "“", JOIN = "” → “", CLOSE = "”";
  const size_t decoding = about.find("Decoding");
  std::vector<SentenceExample> examples;
  for (size_t join = about.find(JOIN); join != std::string_view::npos; join = about.find(JOIN, join + 1)) {
    const size_t from = about.rfind(OPEN, join) + OPEN.size();
    const size_t to = join + JOIN.size();
    examples.push_back({join > decoding ? Direction::Decode : Direction::Encode,
                        std::string(about.substr(from, join - from)),
                        std::string(about.substr(to, about.find(CLOSE, to) - to))});
  }
  return examples;
}

// The tooltips show what the fields do: every converter field's sentence
// gives an example, and each example is what the field's conversion makes.
TEST(FieldTable, TheExamplesOfEachSentenceAreTheFieldsOwnResults) {
  for (const ConversionField& row : FIELD_REGISTRY) {
    SCOPED_TRACE(row.number);
    ASSERT_STRNE(row.about, "");
    const std::vector<SentenceExample> examples = examplesIn(row.about);
    EXPECT_EQ(examples.empty(), !row.encode.exists()) << row.about;
    for (const SentenceExample& example : examples) {
      SCOPED_TRACE(example.from + " → " + example.to);
      const Conversion& conversion = example.direction == Direction::Encode ? row.encode : row.decode;
      ASSERT_TRUE(conversion.exists());
      EXPECT_EQ(runConversion(conversion, utf8ToGbk(example.from)), utf8ToGbk(example.to));
    }
  }
}

}  // namespace
}  // namespace varnelo
