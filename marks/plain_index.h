#pragma once
#include <memory>
#include <vector>

#include "native/codepage936.h"
#include "registry/conversion_input.h"

namespace varnelo {

// Field 1's text with its characters counted. Each code page 936 character
// (a lead byte with a trail byte, or any other byte) is exactly one UTF-16
// unit of the text the script conversions receive, so a place in the text is
// both a byte offset and a unit index. Checkpoints every few thousand units
// find either in a short walk.
class PlainIndex {
 public:
  explicit PlainIndex(std::shared_ptr<const ConversionInput> input);

  const std::shared_ptr<const ConversionInput>& input() const { return input_; }
  const FieldText& bytes() const { return input_->bytes(); }
  const std::u16string& units() const { return input_->units(); }
  size_t unitCount() const { return unitCount_; }

  // The unit of the character that holds the byte (unitCount() at the end).
  size_t unitAt(size_t byte) const;
  // The byte where a unit's character starts (the text's length at the end).
  size_t byteOf(size_t unit) const;
  // The bytes of the character that starts at `byte`: 1 or 2.
  size_t characterLength(size_t byte) const { return isCodePage936Pair(bytes(), byte) ? 2 : 1; }
  // The stretch widened to whole characters.
  std::pair<size_t, size_t> wholeCharacters(size_t from, size_t to) const;

 private:
  static constexpr size_t UNITS_PER_CHECKPOINT = 2048;
  std::shared_ptr<const ConversionInput> input_;
  std::vector<size_t> checkpoints_;  // the byte of unit k * UNITS_PER_CHECKPOINT
  size_t unitCount_ = 0;
};

}  // namespace varnelo
