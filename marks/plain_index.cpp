/*
 * Counts field 1's code page 936 characters once, noting the byte of every UNITS_PER_CHECKPOINT-th
 * unit, so unitAt and byteOf each start at the nearest checkpoint and walk fewer than that many
 * characters; wholeCharacters uses both to widen a byte stretch to character edges.
 */
#include "marks/plain_index.h"

#include <algorithm>

#include "native/codepage936.h"

namespace varnelo {

PlainIndex::PlainIndex(std::shared_ptr<const ConversionInput> input) : input_(std::move(input)) {
  const FieldText& text = bytes();
  size_t unit = 0;
  for (size_t i = 0; i < text.size(); ++unit) {
    if (unit % UNITS_PER_CHECKPOINT == 0) checkpoints_.push_back(i);
    i += isCodePage936Pair(text, i) ? 2 : 1;
  }
  unitCount_ = unit;
}

size_t PlainIndex::unitAt(size_t byte) const {
  const FieldText& text = bytes();
  if (byte >= text.size()) return unitCount_;
  // The text is not empty here, so checkpoints_[0] is 0 and upper_bound lands past it; stepping
  // back one is always valid.
  const auto checkpoint = std::upper_bound(checkpoints_.begin(), checkpoints_.end(), byte) - 1;
  size_t unit = static_cast<size_t>(checkpoint - checkpoints_.begin()) * UNITS_PER_CHECKPOINT;
  for (size_t i = *checkpoint;; ++unit) {
    const size_t next = i + characterLength(i);
    // A byte inside a pair counts as its character: a pair at bytes 4–5 and byte 5 gives next 6 >
    // 5, so that unit.
    if (next > byte) return unit;
    i = next;
  }
}

size_t PlainIndex::byteOf(size_t unit) const {
  if (unit >= unitCount_) return bytes().size();
  size_t i = checkpoints_[unit / UNITS_PER_CHECKPOINT];
  for (size_t k = unit % UNITS_PER_CHECKPOINT; k > 0; --k) i += characterLength(i);
  return i;
}

std::pair<size_t, size_t> PlainIndex::wholeCharacters(size_t from, size_t to) const {
  const size_t size = bytes().size();
  from = std::min(from, size);
  to = std::clamp(to, from, size);
  if (from == to) return {from, to};
  // A stretch starting at the second byte of a pair, e.g. from 3 with the pair at 2–3, widens back
  // to 2.
  const size_t start = byteOf(unitAt(from));
  const size_t last = byteOf(unitAt(to - 1));
  return {start, last + characterLength(last)};
}

}  // namespace varnelo
