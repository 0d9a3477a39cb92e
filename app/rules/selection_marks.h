#pragma once
#include <array>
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
  std::shared_ptr<const PlainIndex> plain_;
  std::array<WalkCheckpoints, FIELD_COUNT + 1> checkpoints_;  // for plain_
  std::array<std::shared_ptr<const SplicedForm>, FIELD_COUNT + 1> shownForms_;
  struct Written {
    std::string text;
    std::unique_ptr<WrittenForm> form;  // of plain_
  };
  std::array<Written, FIELD_COUNT + 1> written_;
};

}  // namespace varnelo
