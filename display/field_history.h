#pragma once
#include <optional>
#include <vector>

#include "display/field_change.h"

namespace varnelo {

// A field's undo history: each step a change of its bytes. Typed characters
// in a row (and Backspace or Delete in a row) make one step, as in any
// editor; a paste, a drop, a move or a text written into the field is a
// step of its own. Undo gives back the bytes the step replaced, redo the
// bytes it brought, whatever they show as. The oldest steps go once the
// history holds more than MOST_BYTES_KEPT bytes.
class FieldHistory {
 public:
  static constexpr size_t MOST_BYTES_KEPT = 64 << 20;

  // A new step, or part of the last when typed on from where it ended;
  // the steps undone before it go.
  void record(ByteChange change, bool typed);
  void clear() { *this = FieldHistory(); }
  bool canUndo() const { return done_ > 0; }
  bool canRedo() const { return done_ < steps_.size(); }
  // The change that takes back the last step done, or that does again the
  // last undone; none when there is none.
  std::optional<ByteChange> undo();
  std::optional<ByteChange> redo();

 private:
  struct Step {
    ByteChange change;
    bool typed;
  };
  bool mergeInto(Step& last, const ByteChange& change) const;
  void keepWithinBytes();

  std::vector<Step> steps_;
  size_t done_ = 0;
  // An undo or redo that takes a step ends a typed run: what is typed next
  // is a step of its own. One with no step to take changes nothing.
  bool runOpen_ = false;
};

}  // namespace varnelo
