// Each twin against the codec library on a few thousand deterministic random
// texts: random units (lone surrogates, U+0000 and white space included) and
// texts built from the pieces that the decoders read, malformed ones included.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/script_twins/library_comparison.h"

namespace varnelo {
namespace {

// Units that the readers treat specially, and a few ordinary ones.
const std::u16string SPECIAL_UNITS = u"\t\n\v\f\r \xA0\x1680\x180E\x2000\x200A\x200B\x2028\x2029\x202F\x205F"
                                     u"\x3000\xFEFF\x0085\xD800\xDBFF\xDC00\xDFFF\xFFFF+-.;%&#xXuU\\0aAfFgGzZ9"
                                     u"\x00E9\x4E2D";

// Each unit is picked one of four ways, each one time in four: ASCII, any unit, a surrogate from
// D800 to DFFF, or one of SPECIAL_UNITS.
std::u16string randomUnits(std::mt19937& random, size_t length) {
  std::u16string text;
  for (size_t i = 0; i < length; ++i) {
    switch (random() % 4) {
      case 0: text += static_cast<char16_t>(random() % 0x80); break;
      case 1: text += static_cast<char16_t>(random() % 0x10000); break;
      case 2: text += static_cast<char16_t>(0xD800 + random() % 0x800); break;
      default: text += SPECIAL_UNITS[random() % SPECIAL_UNITS.size()]; break;
    }
  }
  return text;
}

// Lengths 4 and 5, and 8 and 9, straddle the four and eight digits that escapeToUtf16 and
// escapeToUtf32 write; a 320-digit run can pass the largest double.
std::u16string digitRun(std::mt19937& random) {
  static const std::u16string DIGITS = u"0123456789abcdefABCDEFgGxz";
  const size_t lengths[] = {0, 1, 2, 4, 5, 8, 9, 16, 17, 25, 320};
  const size_t length = lengths[random() % std::size(lengths)];
  std::u16string run;
  // One digit in four is drawn from the whole string, hex letters, g, x and z included; the rest
  // are decimal.
  for (size_t i = 0; i < length; ++i) run += DIGITS[random() % (random() % 4 == 0 ? DIGITS.size() : 10)];
  return run;
}

// Pieces of the escaped forms, whole and broken.
std::u16string escapeLikeText(std::mt19937& random, size_t pieces) {
  // Whole and broken prefixes, white space the readers treat differently, and numbers at the edges
  // the rows pin: 2^32 - 1 and 2^32, U+10FFFF and one past, and 2^53 + 1. ";" is listed twice so
  // it comes up twice as often.
  static const std::vector<std::u16string> PIECES = {
      u"\\u", u"\\U", u"\\", u"u", u"&#", u"&#x", u"&#X", u"&", u"#", u";", u";", u"%", u"%u", u"%U", u"0x", u"0X",
      u"-", u"+", u"-0", u" ", u"\t", u"\x3000", u"\x180E", u"\xFEFF", u"\xD83D", u"\xDE00", std::u16string(1, u'\0'),
      u"12G4", u"99999999999", u"4294967295", u"4294967296", u"FFFFFFFF", u"100000000", u"1114111", u"1114112",
      u"10FFFF", u"110000", u"9007199254740993", u"20000000000001", u"65.9", u"3042", u"D800", u"DC00", u"e9",
      u"NaN", u"Infinity", u"中", u"zz"};
  std::u16string text;
  for (size_t i = 0; i < pieces; ++i) {
    text += random() % 3 == 0 ? digitRun(random) : PIECES[random() % PIECES.size()];
  }
  return text;
}

struct Direction {
  const char* entry;
  std::u16string second;
  bool readsEscapes;  // a decoder: fed mostly escape-like text
};

// Each direction reseeds with the same seed, so every run feeds it the same texts and a difference
// shows again. The loop stops after five differences per direction.
TEST(TwinDifferential, EveryTwinGivesTheLibrarysUnits) {
  const Direction directions[] = {
      {"escapeToUtf16", u"", false},   {"unescapeFromUtf16", u"", true},   {"escapeToUtf32", u"", false},
      {"unescapeFromUtf32", u"", true}, {"escapeToNumRef", u"10", false},  {"escapeToNumRef", u"16", false},
      {"unescapeFromNumRef", u"10", true}, {"unescapeFromNumRef", u"16", true}, {"escape", u"", false},
      {"unescape", u"", true},         {"escapeToPunyCode", u"", false},
  };
  constexpr int INPUTS_PER_DIRECTION = 400;
  for (const Direction& direction : directions) {
    std::mt19937 random(20261214);
    int differences = 0;
    for (int i = 0; i < INPUTS_PER_DIRECTION && differences < 5; ++i) {
      // Decoders get escape-like text three times in four, encoders one time in four.
      const bool escapeLike = direction.readsEscapes ? random() % 4 != 0 : random() % 4 == 0;
      const std::u16string text = escapeLike ? escapeLikeText(random, random() % 24) : randomUnits(random, random() % 40);
      // This is empty when the twin agrees or declines, so a declined text counts as a pass.
      const std::string difference = twinDifference(direction.entry, text, direction.second);
      if (!difference.empty()) {
        ADD_FAILURE() << difference;
        ++differences;
      }
    }
  }
}

}  // namespace
}  // namespace varnelo
