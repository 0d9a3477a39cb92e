#pragma once
#include <cstddef>
#include <string_view>

namespace varnelo {

// How much a code page 936 text looks like something a person wrote, counted
// character by character.
struct TextProfile {
  size_t characters = 0;
  double natural = 0;        // sum over the characters of how common each is, 0..1 each
  double letters = 0;        // ASCII letters and Chinese characters; a digit counts half
  size_t questionMarks = 0;  // "?" is what a failed conversion leaves behind
  size_t controls = 0;       // control characters other than tab, CR and LF
};

TextProfile profileText(std::string_view text);

// The mean naturalness of the characters; 0 for the empty text.
double naturalness(const TextProfile& profile);

// A plausibility from 0 to 1 for a decoded text: natural characters, a fair
// share of letters or Chinese characters, no control characters, and no more
// "?" than `expectedQuestionMarks` (those the input itself held).
double plausibility(const TextProfile& decoded, size_t expectedQuestionMarks);

}  // namespace varnelo
