#pragma once
#include <optional>
#include <string_view>

#include "marks/plain_index.h"
#include "refresh/spliced_form.h"

namespace varnelo {

// A stretch of a text, in its bytes: [start, end).
struct Stretch {
  size_t start = 0, end = 0;
  bool operator==(const Stretch&) const = default;
};

// A converter field's text that is its form of field 1's text, with the
// spliced form it is the output of where known (for a wrapping field, the
// wrapped field's), whose cuts let a mark be worked out near its ends alone.
struct FormOfPlain {
  std::string_view text;
  const SplicedForm* pieces = nullptr;
};

// The stretch of the field's form that stands for the stretch of field 1
// (widened to whole characters): from the first selected character's form to
// the last one's end, whole groups where characters share them; none where
// the form has nothing for those characters (Punycode's encoded part).
std::optional<Stretch> markInForm(int field, const PlainIndex& plain, Stretch plainStretch, const FormOfPlain& form);

// The stretch of field 1 whose forms the stretch of the field's form touches:
// a cut escape or group counts whole; none when it touches no character's
// form (a MIME word's frame, a byte list's braces and commas).
std::optional<Stretch> plainOfForm(int field, const PlainIndex& plain, Stretch formStretch, const FormOfPlain& form);

}  // namespace varnelo
