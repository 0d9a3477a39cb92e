#pragma once
#include <cstddef>
#include <optional>
#include <string_view>

#include "native/field_text.h"

namespace varnelo {

// The most bytes of a text that detection decodes: a longer text is judged by
// a prefix that is complete in the form.
inline constexpr size_t SAMPLE_LIMIT = 1024;

// What a scan of a text, without decoding it, finds of one field's form.
struct FormShape {
  double units = 0;   // escapes, Base64 groups, hex pairs, list items, words: how much evidence
  double weight = 1;  // below 1 where another form explains the same text better
  FieldText sample;   // the text, or a prefix of it, complete in the form, that stands for it
};

// The shape of `text` in the form of the decodable field `field`, or nothing
// when the text cannot be in that form: a character outside the form's
// alphabet, a broken escape, nothing that the decode would change.
std::optional<FormShape> scanShape(int field, std::string_view text);

}  // namespace varnelo
