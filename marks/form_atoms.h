#pragma once
#include <array>
#include <optional>
#include <vector>
#include <string_view>

#include "marks/plain_index.h"
#include "refresh/spliced_form.h"

namespace varnelo {

// A stretch of a text, in its bytes: [start, end).
struct Stretch {
  size_t start = 0, end = 0;
  bool operator==(const Stretch&) const = default;
};

// Places a walk over a form that is not cut in pieces may start from: made
// by the first mark of a text, for the later marks of the same text.
struct WalkCheckpoints {
  bool made = false;
  std::vector<std::array<size_t, 2>> places;  // a byte of field 1 and of the form where atoms start
};

// A converter field's text that is its form of field 1's text, with the
// spliced form it is the output of where known (for a wrapping field, the
// wrapped field's), whose cuts let a mark be worked out near its ends alone,
// and the checkpoints kept for a form without cuts.
struct FormOfPlain {
  std::string_view text;
  const SplicedForm* pieces = nullptr;
  WalkCheckpoints* checkpoints = nullptr;
};

// The stretch of the field's form that stands for the stretch of field 1
// (widened to whole characters): from the first selected character's form to
// the last one's end, whole groups where characters share them; none where
// the form has nothing for those characters (Punycode's encoded part).
std::optional<Stretch> markInForm(int field, const PlainIndex& plain, Stretch plainStretch, const FormOfPlain& form);

// Makes the checkpoints of a form without cuts now (one walk over it), so
// that the first mark of its text walks no further than the later ones.
void prepareWalks(int field, const PlainIndex& plain, const FormOfPlain& form);

// The stretch of field 1 whose forms the stretch of the field's form touches:
// a cut escape or group counts whole; none when it touches no character's
// form (a MIME word's frame, a byte list's braces and commas).
std::optional<Stretch> plainOfForm(int field, const PlainIndex& plain, Stretch formStretch, const FormOfPlain& form);

}  // namespace varnelo
