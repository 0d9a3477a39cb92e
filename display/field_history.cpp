#include "display/field_history.h"

namespace varnelo {

bool FieldHistory::mergeInto(Step& last, const ByteChange& change) const {
  ByteChange& run = last.change;
  // Characters typed on at the run's end.
  if (change.removed.empty() && !run.added.empty() && change.at == run.at + run.added.size()) {
    run.added += change.added;
    return true;
  }
  if (!change.added.empty() || !run.added.empty()) return false;
  // Backspace on from the run's start, Delete on at its place.
  if (change.at + change.removed.size() == run.at) {
    run.at = change.at;
    run.removed.insert(0, change.removed);
    return true;
  }
  if (change.at == run.at) {
    run.removed += change.removed;
    return true;
  }
  return false;
}

void FieldHistory::record(ByteChange change, bool typed) {
  steps_.resize(done_);
  if (typed && runOpen_ && !steps_.empty() && steps_.back().typed && mergeInto(steps_.back(), change)) {
    keepWithinBytes();
    return;
  }
  steps_.push_back({std::move(change), typed});
  done_ = steps_.size();
  runOpen_ = typed;
  keepWithinBytes();
}

void FieldHistory::keepWithinBytes() {
  size_t bytes = 0, kept = steps_.size();
  while (kept > 0 && bytes + steps_[kept - 1].change.removed.size() + steps_[kept - 1].change.added.size() <= MOST_BYTES_KEPT) {
    --kept;
    bytes += steps_[kept].change.removed.size() + steps_[kept].change.added.size();
  }
  // The last step stays whatever its size: its undo is the one the user expects.
  kept = std::min(kept, steps_.size() - 1);
  if (kept == 0) return;
  steps_.erase(steps_.begin(), steps_.begin() + static_cast<std::ptrdiff_t>(kept));
  done_ -= kept;
}

std::optional<ByteChange> FieldHistory::undo() {
  if (!canUndo()) return std::nullopt;
  runOpen_ = false;
  return reversed(steps_[--done_].change);
}

std::optional<ByteChange> FieldHistory::redo() {
  if (!canRedo()) return std::nullopt;
  runOpen_ = false;
  return steps_[done_++].change;
}

}  // namespace varnelo
