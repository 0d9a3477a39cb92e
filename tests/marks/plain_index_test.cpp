// Field 1's characters as the index counts them, against a plain walk over
// the bytes and against the decoder: texts of any bytes but NUL (double-byte
// characters, lone lead bytes, bytes that are no character), long enough to
// cross several of the index's checkpoints.

#include "marks/plain_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "marks/character_facts.h"
#include "native/codepage936.h"
#include "tests/table_test.h"

namespace varnelo {
namespace {

PlainIndex indexOf(const FieldText& text) { return PlainIndex(std::make_shared<const ConversionInput>(text)); }

// The first byte of each character, walked one at a time, and the text's length last.
std::vector<size_t> characterStarts(const FieldText& text) {
  std::vector<size_t> starts;
  for (size_t i = 0; i < text.size(); i += isCodePage936Pair(text, i) ? 2 : 1) starts.push_back(i);
  starts.push_back(text.size());
  return starts;
}

// Mostly double-byte characters, with ASCII, lone lead bytes (before a byte
// below 0x40, or at the end) and the bytes 80 and FF.
FieldText randomBytes(std::mt19937& random, size_t length) {
  FieldText text;
  std::uniform_int_distribution<int> kind(0, 9), lead(0x81, 0xFE), trail(0x40, 0xFE), ascii(1, 0x7F);
  while (text.size() < length) {
    const int k = kind(random);
    if (k < 5) {
      int t = trail(random);
      if (t == 0x7F) t = 0x80;
      text += {static_cast<char>(lead(random)), static_cast<char>(t)};
    } else if (k < 8) {
      text += static_cast<char>(ascii(random));
    } else if (k == 8) {
      text += {static_cast<char>(lead(random)), '0'};
    } else {
      text += random() % 2 ? '\x80' : '\xFF';
    }
  }
  if (random() % 2) text += static_cast<char>(lead(random));
  return text;
}

TEST(PlainIndex, CountsCharactersAsTheWalkAndTheDecoderDo) {
  std::mt19937 random(936);
  // Around the first checkpoints and across several.
  for (size_t length : {0, 1, 2, 3, 2047, 2048, 2049, 4095, 4096, 4097, 6200, 9000}) {
    const FieldText text = randomBytes(random, length);
    const PlainIndex plain = indexOf(text);
    const std::vector<size_t> starts = characterStarts(text);
    const size_t count = starts.size() - 1;
    SCOPED_TRACE("text of " + std::to_string(text.size()) + " bytes");
    ASSERT_EQ(plain.unitCount(), count);
    // One unit a character: the script conversions count in units.
    ASSERT_EQ(plain.units().size(), count);
    for (size_t unit = 0; unit < count; ++unit) {
      ASSERT_EQ(plain.byteOf(unit), starts[unit]) << "unit " << unit;
      ASSERT_EQ(plain.characterLength(starts[unit]), starts[unit + 1] - starts[unit]) << "unit " << unit;
      for (size_t byte = starts[unit]; byte < starts[unit + 1]; ++byte)
        ASSERT_EQ(plain.unitAt(byte), unit) << "byte " << byte;
      const std::u16string alone = decodeCp936(text.substr(starts[unit], starts[unit + 1] - starts[unit]));
      ASSERT_EQ(alone, std::u16string(1, plain.units()[unit])) << "unit " << unit;
    }
    EXPECT_EQ(plain.unitAt(text.size()), count);
    EXPECT_EQ(plain.unitAt(text.size() + 5), count);
    EXPECT_EQ(plain.byteOf(count), text.size());
    EXPECT_EQ(plain.byteOf(count + 5), text.size());
  }
}

TEST(PlainIndex, WidensToWholeCharacters) {
  std::mt19937 random(20);
  const FieldText text = randomBytes(random, 5000);
  const PlainIndex plain = indexOf(text);
  const std::vector<size_t> starts = characterStarts(text);
  std::uniform_int_distribution<size_t> anywhere(0, text.size());
  for (int i = 0; i < 2000; ++i) {
    size_t from = anywhere(random), to = anywhere(random);
    if (from > to) std::swap(from, to);
    const auto [start, end] = plain.wholeCharacters(from, to);
    if (from == to) {
      EXPECT_EQ(start, from);
      EXPECT_EQ(end, to);
      continue;
    }
    // The character holding the first byte to the one holding the last.
    const size_t first = *(std::upper_bound(starts.begin(), starts.end(), from) - 1);
    const size_t last = *(std::upper_bound(starts.begin(), starts.end(), to - 1) - 1);
    ASSERT_EQ(start, first) << "[" << from << ", " << to << ")";
    ASSERT_EQ(end, *std::upper_bound(starts.begin(), starts.end(), last)) << "[" << from << ", " << to << ")";
  }
}

TEST(PlainIndex, ClampsStretchesPastTheText) {
  const PlainIndex plain = indexOf("a\xD6\xD0");  // a中
  EXPECT_EQ(plain.wholeCharacters(2, 100), (std::pair<size_t, size_t>{1, 3}));
  EXPECT_EQ(plain.wholeCharacters(50, 100), (std::pair<size_t, size_t>{3, 3}));
  EXPECT_EQ(plain.wholeCharacters(2, 1), (std::pair<size_t, size_t>{2, 2}));
}

// What the link box tells of the character at a byte of field 1.
struct FactsCase {
  std::string name;
  FieldText text;
  size_t byte;
  std::string expected;  // UTF-8
};

const FactsCase FACTS[] = {
    {"Chinese", "a\xD6\xD0", 1, "U+4E2D \xE4\xB8\xAD  UTF-8 E4 B8 AD  GBK D6 D0"},
    {"Ascii", "a\xD6\xD0", 0, "U+0061 a  UTF-8 61  GBK 61"},
    {"QuestionMark", "?", 0, "U+003F ?  UTF-8 3F  GBK 3F"},
    {"ControlCharacterNotShown", "\ra", 0, "U+000D  UTF-8 0D  GBK 0D"},
    {"CrLfIsOneLineBreak", "a\r\n", 1, "U+000D U+000A  UTF-8 0D 0A  GBK 0D 0A"},
    {"LfAlone", "\r\n\n", 2, "U+000A  UTF-8 0A  GBK 0A"},
    {"SpaceNotShown", " ", 0, "U+0020  UTF-8 20  GBK 20"},
    {"EuroSignOneByte", "\x80", 0, "U+20AC \xE2\x82\xAC  UTF-8 E2 82 AC  GBK 80"},
    // The code page reads FF as a private-use character.
    {"ByteFFPrivateUse", "a\xFF", 1, "U+F8F5 \xEF\xA3\xB5  UTF-8 EF A3 B5  GBK FF"},
    {"LoneLeadByteAtTheEnd", "a\x81", 1, "byte 81: no code page 936 character"},
    {"LeadByteBeforeDigit", "\x81" "0", 0, "byte 81: no code page 936 character"},
    {"PastTheText", "a", 1, ""},
};

void PrintTo(const FactsCase& row, std::ostream* out) { *out << row.name; }

class CharacterFactsCases : public testing::TestWithParam<FactsCase> {};

TEST_P(CharacterFactsCases, TellsTheCharacter) {
  const FactsCase& row = GetParam();
  EXPECT_EQ(characterFacts(row.text, row.byte), row.expected);
}

INSTANTIATE_TEST_SUITE_P(Facts, CharacterFactsCases, testing::ValuesIn(FACTS), RowName());

}  // namespace
}  // namespace varnelo
