#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace varnelo {

// How much a text looks like something a person wrote, counted character by
// character on its Unicode characters: letters of every script are letters.
struct TextProfile {
  size_t characters = 0;
  double natural = 0;        // sum over the characters of how common each is, 0..1 each
  double letters = 0;        // letters of any script, Chinese characters and emoji; a digit counts half
  size_t questionMarks = 0;  // "?" is what a failed conversion leaves behind
  size_t controls = 0;       // control characters other than tab, CR and LF
};

TextProfile profileCharacters(std::u16string_view characters);
// The profile of a code page 936 text's characters.
TextProfile profileText(std::string_view text);

// The mean naturalness of the characters; 0 for the empty text.
double naturalness(const TextProfile& profile);

// A plausibility from 0 to 1 for a decoded text: natural characters, a fair
// share of letters, no control characters, no more "?" than
// `expectedQuestionMarks` (those the input itself held), and few of the
// `lostCharacters` that code page 936 lacks (which field 1 would show as "?").
double plausibility(const TextProfile& decoded, size_t expectedQuestionMarks, size_t lostCharacters);

}  // namespace varnelo
