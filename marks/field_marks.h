#pragma once
#include <array>
#include <memory>
#include <optional>

#include "marks/form_atoms.h"
#include "marks/plain_index.h"
#include "marks/written_form.h"

namespace varnelo {

// What the marks of a selection are worked out from: field 1's text, and
// each converter field's text: the form of that text as converted, or the
// user's own text read as its decode reads it (neither while the field waits).
struct MarkSources {
  std::shared_ptr<const PlainIndex> plain;
  std::array<std::optional<FormOfPlain>, FIELD_COUNT + 1> forms;  // by field number
  std::array<const WrittenForm*, FIELD_COUNT + 1> written{};
};

// A mark per field, by field number (element 0 unused): the stretch of its
// text, in bytes, that stands for the same characters of field 1.
using FieldMarks = std::array<std::optional<Stretch>, FIELD_COUNT + 1>;

// The marks of a selection (bytes of the field's text) in field `field`: the
// characters of field 1 it stands for, marked in field 1, and their forms in
// every converter field, the selected one included (whole escapes and groups
// where the selection cuts one). Nothing is marked when the selection stands
// for no character.
FieldMarks marksOfSelection(int field, Stretch selection, const MarkSources& sources);

}  // namespace varnelo
