#include "detection/text_plausibility.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "native/codepage936.h"

namespace varnelo {
namespace {

// A character that code page 936 lacks counts this much less natural; a text
// made only of such letters still reads as text, if a less plausible one.
constexpr double LOST_CHARACTER_COST = 0.25;

// Chinese characters by how common they are, told by where code page 936 puts
// them: the GB2312 rows hold everyday Chinese (level 1 the most common), the
// GBK extension rare and Traditional characters.
constexpr UChar32 HAN_FIRST = 0x3400, HAN_LAST = 0x9FFF;
enum HanRow : uint8_t { LEVEL_1, LEVEL_2, EXTENSION };

// GB2312's Chinese characters, within code page 936: trail bytes from 0xA1,
// level 1 (ordered by reading) at leads 0xB0 to 0xD7, level 2 (by radical) at
// 0xD8 to 0xF7. Other pairs are the GBK extension.
HanRow hanRowOf(unsigned char lead, unsigned char trail) {
  if (trail < 0xA1) return EXTENSION;
  if (lead >= 0xB0 && lead <= 0xD7) return LEVEL_1;
  if (lead >= 0xD8 && lead <= 0xF7) return LEVEL_2;
  return EXTENSION;
}

const std::array<uint8_t, HAN_LAST - HAN_FIRST + 1>& hanRows() {
  static const auto rows = [] {
    std::array<uint8_t, HAN_LAST - HAN_FIRST + 1> table{};
    std::u16string all;
    for (UChar32 c = HAN_FIRST; c <= HAN_LAST; ++c) all += static_cast<char16_t>(c);
    // One character in, one "?" or one double-byte character out.
    const std::string bytes = encodeCp936(all);
    size_t at = 0;
    for (auto& row : table) {
      if (!isCodePage936Pair(bytes, at)) {
        row = EXTENSION;  // lacking: "?"
        at += 1;
        continue;
      }
      row = hanRowOf(static_cast<unsigned char>(bytes[at]), static_cast<unsigned char>(bytes[at + 1]));
      at += 2;
    }
    return table;
  }();
  return rows;
}

double hanNaturalness(UChar32 c) {
  if (c < HAN_FIRST || c > HAN_LAST) return 0.3;
  switch (hanRows()[c - HAN_FIRST]) {
    case LEVEL_1: return 1.0;
    case LEVEL_2: return 0.7;
    default: return 0.3;
  }
}

void addAscii(TextProfile& profile, char c) {
  if (c == '?') ++profile.questionMarks;
  if ((c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7F) {
    ++profile.controls;
    return;
  }
  profile.natural += 1.0;
  if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') profile.letters += 1.0;
  if (c >= '0' && c <= '9') profile.letters += 0.5;
}

// Letters of every script are letters; Chinese characters are as natural as
// they are common.
double letterNaturalness(UChar32 c) {
  if (c >= HAN_FIRST && c <= HAN_LAST) return hanNaturalness(c);
  return u_hasBinaryProperty(c, UCHAR_IDEOGRAPHIC) ? 0.3 : 1.0;
}

void addCharacter(TextProfile& profile, UChar32 c) {
  if (c < 0x80) return addAscii(profile, static_cast<char>(c));
  switch (u_charType(c)) {
    case U_UPPERCASE_LETTER: case U_LOWERCASE_LETTER: case U_TITLECASE_LETTER: case U_MODIFIER_LETTER:
    case U_OTHER_LETTER: case U_NON_SPACING_MARK: case U_COMBINING_SPACING_MARK: case U_ENCLOSING_MARK:
      profile.natural += letterNaturalness(c);
      profile.letters += 1.0;
      return;
    case U_DECIMAL_DIGIT_NUMBER:
      profile.natural += 1.0;
      profile.letters += 0.5;
      return;
    case U_CONTROL_CHAR:
      ++profile.controls;
      return;
    case U_PRIVATE_USE_CHAR: case U_UNASSIGNED: case U_SURROGATE:
      return;  // nothing a text normally holds
    case U_FORMAT_CHAR:
      profile.natural += 0.5;
      return;
    case U_SPACE_SEPARATOR: case U_LINE_SEPARATOR: case U_PARAGRAPH_SEPARATOR:
    case U_DASH_PUNCTUATION: case U_START_PUNCTUATION: case U_END_PUNCTUATION: case U_CONNECTOR_PUNCTUATION:
    case U_OTHER_PUNCTUATION: case U_INITIAL_PUNCTUATION: case U_FINAL_PUNCTUATION:
      profile.natural += 0.9;
      return;
    case U_OTHER_SYMBOL:
      if (c == 0xFFFD) return;  // bytes that decoded to no character
      if (u_hasBinaryProperty(c, UCHAR_EXTENDED_PICTOGRAPHIC)) {  // emoji stand for words
        profile.natural += 1.0;
        profile.letters += 1.0;
        return;
      }
      profile.natural += 0.6;
      return;
    default:  // other symbols, numbers other than digits
      profile.natural += 0.6;
      return;
  }
}

}  // namespace

TextProfile profileCharacters(std::u16string_view characters) {
  TextProfile profile;
  for (size_t i = 0; i < characters.size(); ++profile.characters) {
    UChar32 c;
    U16_NEXT(characters.data(), i, characters.size(), c);
    addCharacter(profile, c);
  }
  return profile;
}

TextProfile profileText(std::string_view text) { return profileCharacters(decodeCp936(text)); }

double naturalness(const TextProfile& profile) {
  return profile.characters ? profile.natural / static_cast<double>(profile.characters) : 0.0;
}

double plausibility(const TextProfile& decoded, size_t expectedQuestionMarks, size_t lostCharacters) {
  if (decoded.characters == 0) return 0.0;
  const double characters = static_cast<double>(decoded.characters);
  const size_t substitutions =
      decoded.questionMarks > expectedQuestionMarks ? decoded.questionMarks - expectedQuestionMarks : 0;
  const double unnatural = static_cast<double>(substitutions) + LOST_CHARACTER_COST * static_cast<double>(lostCharacters);
  const double natural = std::max(0.0, decoded.natural - unnatural) / characters;
  const double letterShare = std::min(1.0, decoded.letters / characters / 0.3);
  const double controlShare = static_cast<double>(decoded.controls) / characters;
  return natural * letterShare * std::max(0.0, 1.0 - 5.0 * controlShare);
}

}  // namespace varnelo
