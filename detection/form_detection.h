#pragma once
#include <optional>
#include <string>
#include <vector>

#include "native/field_text.h"

namespace varnelo {

// Which decodable fields a text looks like the form of. Value in, value out:
// no window is involved.

// A form fits when its score beats the score plain text gets.
inline constexpr double PLAIN_TEXT_SCORE = 0.5;
// The paste hint offers a decode only from this score.
inline constexpr double PASTE_HINT_SCORE = 0.8;

struct FormFit {
  int field = 0;
  double score = 0;        // 0..1
  bool wholeText = false;  // every part of the text is the form, and its decode encodes back to it
  FieldText preview;       // the first PREVIEW_LENGTH characters of the decoded text, on one line
};

inline constexpr size_t PREVIEW_LENGTH = 60;

// The forms that fit `text` better than plain text, best first; empty when
// none does.
std::vector<FormFit> detectForms(const FieldText& text);

// What the window offers after a paste: decode the text in field `field`
// (the window words it, "looks like Base64 → decode", from the field's
// detection name).
struct PasteHint {
  int field = 0;
  bool operator==(const PasteHint&) const = default;
};

// The form `detectForms` puts first, if any fits.
std::optional<PasteHint> pasteHint(const FieldText& text);

}  // namespace varnelo
