/*
 * Resolves a selection in any field to a stretch of field 1's characters, then marks that stretch
 * in each converter field through its converted form, else its written text; a field with neither
 * stays unmarked.
 */
#include "marks/field_marks.h"

namespace varnelo {

FieldMarks marksOfSelection(int field, Stretch selection, const MarkSources& sources) {
  FieldMarks marks;
  if (!sources.plain || field < PLAIN_TEXT_FIELD || field > FIELD_COUNT) return marks;
  const PlainIndex& plain = *sources.plain;
  std::optional<Stretch> characters;
  if (field == PLAIN_TEXT_FIELD) {
    const auto [from, to] = plain.wholeCharacters(selection.start, selection.end);
    // An empty stretch means the selection covers no whole character, so nothing is marked.
    if (from < to) characters = Stretch{from, to};
  } else if (sources.forms[field]) {
    characters = plainOfForm(field, plain, selection, *sources.forms[field]);
  } else if (sources.written[field]) {
    characters = sources.written[field]->plainOf(selection);
  }
  if (!characters) return marks;
  marks[PLAIN_TEXT_FIELD] = characters;
  // A converted form wins over written text when a field has both.
  for (int number = PLAIN_TEXT_FIELD + 1; number <= FIELD_COUNT; ++number)
    if (sources.forms[number])
      marks[number] = markInForm(number, plain, *characters, *sources.forms[number]);
    else if (sources.written[number])
      marks[number] = sources.written[number]->markOf(*characters);
  return marks;
}

}  // namespace varnelo
