#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "marks/form_atoms.h"
#include "marks/plain_index.h"

namespace varnelo {

// A converter field's text as the user wrote it (wrapped Base64, lower-case
// escapes, text around a MIME word), read the way its decode reads it: which
// stretch of it stands for which characters of field 1, the decode of the
// text. Reading it is one walk over the whole text.
class WrittenForm {
 public:
  // Nothing stands for anything when the decode of the text is not field 1's
  // text (a field without a decode, or a reading that disagrees with it).
  // `decoded` is the decode of the text where it is known; otherwise the
  // text is decoded here.
  WrittenForm(int field, std::string_view text, const PlainIndex& plain, const FieldText* decoded = nullptr);

  // The characters of field 1 (as a byte stretch) that a selection of the
  // text touches: a cut escape or group counts whole, text that the decode
  // skips stands for nothing.
  std::optional<Stretch> plainOf(Stretch selection) const;
  // The stretch of the text that stands for a stretch of field 1.
  std::optional<Stretch> markOf(Stretch plainStretch) const;

 private:
  const PlainIndex& plain_;
  // The stretches of the text that each character of field 1 was decoded
  // from: character k's are parts_[firstPart_[k], firstPart_[k + 1]). Both
  // empty when the reading failed.
  std::vector<std::pair<size_t, size_t>> parts_;
  std::vector<size_t> firstPart_;
  // Where the text's code page 936 characters start, by byte, for a stretch
  // of bytes (UTF-8 read as code page 936 pairs up across characters).
  std::vector<bool> characterStarts_;
};

}  // namespace varnelo
