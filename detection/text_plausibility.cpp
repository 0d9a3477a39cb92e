#include "detection/text_plausibility.h"

#include <algorithm>

namespace varnelo {
namespace {

bool between(unsigned char byte, unsigned char low, unsigned char high) { return byte >= low && byte <= high; }

// How common a double-byte character is, by where code page 936 puts it: the
// GB2312 rows hold everyday Chinese, the extension rows rare and Traditional
// characters, the user-defined rows nothing a text normally holds.
double doubleByteNaturalness(unsigned char lead, unsigned char trail) {
  const bool gb2312Trail = between(trail, 0xA1, 0xFE);
  if (gb2312Trail) {
    if (between(lead, 0xB0, 0xD7)) return 1.0;               // level 1 characters
    if (lead == 0xA1 || lead == 0xA3) return 0.9;            // punctuation, full-width forms
    if (between(lead, 0xD8, 0xF7)) return 0.7;               // level 2 characters
    if (between(lead, 0xA2, 0xA9)) return 0.6;               // symbols, kana, Greek, Cyrillic
    return 0.0;                                              // user-defined rows
  }
  if (between(lead, 0xA1, 0xA7)) return 0.0;                 // user-defined
  return 0.3;                                                // GBK extension
}

}  // namespace

TextProfile profileText(std::string_view text) {
  TextProfile profile;
  for (size_t i = 0; i < text.size(); ++profile.characters) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      ++i;
      if (byte == '?') ++profile.questionMarks;
      if ((byte < 0x20 && byte != '\t' && byte != '\r' && byte != '\n') || byte == 0x7F) {
        ++profile.controls;
        continue;
      }
      profile.natural += 1.0;
      if ((byte | 0x20) >= 'a' && (byte | 0x20) <= 'z') profile.letters += 1.0;
      if (byte >= '0' && byte <= '9') profile.letters += 0.5;
      continue;
    }
    const bool pair = between(byte, 0x81, 0xFE) && i + 1 < text.size() &&
                      between(static_cast<unsigned char>(text[i + 1]), 0x40, 0xFE) && text[i + 1] != 0x7F;
    if (!pair) {  // a byte that starts no character
      ++i;
      continue;
    }
    const auto trail = static_cast<unsigned char>(text[i + 1]);
    i += 2;
    const double natural = doubleByteNaturalness(byte, trail);
    profile.natural += natural;
    if (natural > 0 && byte >= 0xB0) profile.letters += 1.0;  // Chinese characters
  }
  return profile;
}

double naturalness(const TextProfile& profile) {
  return profile.characters ? profile.natural / static_cast<double>(profile.characters) : 0.0;
}

double plausibility(const TextProfile& decoded, size_t expectedQuestionMarks) {
  if (decoded.characters == 0) return 0.0;
  const double characters = static_cast<double>(decoded.characters);
  const size_t substitutions =
      decoded.questionMarks > expectedQuestionMarks ? decoded.questionMarks - expectedQuestionMarks : 0;
  const double natural = std::max(0.0, decoded.natural - static_cast<double>(substitutions)) / characters;
  const double letterShare = std::min(1.0, decoded.letters / characters / 0.3);
  const double controlShare = static_cast<double>(decoded.controls) / characters;
  return natural * letterShare * std::max(0.0, 1.0 - 5.0 * controlShare);
}

}  // namespace varnelo
