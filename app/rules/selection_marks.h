#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string_view>

#include "app/rules/field_rules.h"
#include "marks/field_marks.h"

namespace varnelo {

// The marks of a selection in a window that the rules keep, for the window
// and the command-line tool alike: field 1's text as the forms were converted
// from it, and each field that shows its form of that text.
class SelectionMarks {
 public:
  explicit SelectionMarks(const FieldRules& rules) : rules_(rules) {}
  // Reads a user's own text (one walk over it, megabytes long perhaps) on
  // runner instead of at once; `ready` runs when a reading has landed, and
  // the marks then include that field. Without it (the command line), it is
  // read at once.
  void readOn(ConversionRunner& runner, std::function<void()> ready) {
    runner_ = &runner;
    ready_ = std::move(ready);
  }
  // Whether a reading of the field's text is on its way: its mark, or with
  // a selection in it every mark, is still to come.
  bool reading(int field) const { return written_[field].pending != nullptr; }

  // What each field holds now, by number (element 0 unused).
  using FieldTexts = std::array<std::string_view, FIELD_COUNT + 1>;

  // The marks of a selection of the bytes [start, end) of a field.
  FieldMarks marks(int field, Stretch selection, const FieldTexts& texts);
  // Counts field 1's characters and makes the checkpoints of the forms
  // without cuts ahead of a first selection, while the window is idle.
  void prepare(const FieldTexts& texts);

 private:
  std::shared_ptr<const PlainIndex> plainIndex(std::string_view plainText);
  MarkSources sources(const FieldTexts& texts);
  // A field's own text as its decode reads it, read once per text; none
  // unless it is the text decoded into field 1 last.
  const WrittenForm* writtenForm(int field, std::string_view text);

  const FieldRules& rules_;
  ConversionRunner* runner_ = nullptr;
  std::function<void()> ready_;
  std::shared_ptr<const PlainIndex> plain_;
  std::array<WalkCheckpoints, FIELD_COUNT + 1> checkpoints_;  // for plain_
  std::array<std::shared_ptr<const SplicedForm>, FIELD_COUNT + 1> shownForms_;
  // The reading of a field's text, for one text of field 1; none yet while
  // it is on its way.
  struct Written {
    std::string text;
    std::shared_ptr<const PlainIndex> plain;
    std::shared_ptr<const WrittenForm> form;
    std::shared_ptr<StopFlag> pending;
  };
  void forgetReading(int field);
  void forgetReadings();
  std::array<Written, FIELD_COUNT + 1> written_;
};

}  // namespace varnelo
