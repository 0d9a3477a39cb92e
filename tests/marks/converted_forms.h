#pragma once
// Every converter field's form of one field 1 text, converted for real, and
// the mark sources a window would hold for it: with the shortcuts it keeps
// (the refresh's spliced pieces, the checkpoints of a form without cuts,
// made by the first mark and kept for the next), or without them.

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "marks/field_marks.h"
#include "marks/form_atoms.h"
#include "marks/plain_index.h"
#include "refresh/spliced_form.h"
#include "registry/field_registry.h"

namespace varnelo {

// A field's form of the whole text as the window shows it: a wrapping field
// around the wrapped field's conversion.
inline std::optional<FieldText> formOf(int field, const ConversionInput& input) {
  const ConversionField& row = fieldRow(field);
  if (!row.wraps.field) return tryConversion(row.encode, input);
  const std::optional<FieldText> wrapped = tryConversion(fieldRow(row.wraps.field).encode, input);
  if (!wrapped) return std::nullopt;
  return wrapForm(row.wraps, input, *wrapped);
}

inline std::optional<FieldText> formOf(int field, const FieldText& text) {
  return formOf(field, ConversionInput(text));
}

struct ConvertedForms {
  std::shared_ptr<const ConversionInput> input;
  std::shared_ptr<const PlainIndex> plain;
  std::array<std::optional<FieldText>, FIELD_COUNT + 1> texts;      // by field number
  std::array<std::optional<SplicedForm>, FIELD_COUNT + 1> pieces;  // a wrapping field's: the wrapped field's
  mutable std::array<WalkCheckpoints, FIELD_COUNT + 1> checkpoints;

  FormOfPlain form(int field, bool withShortcuts) const {
    if (!withShortcuts) return FormOfPlain{*texts[field]};
    return FormOfPlain{*texts[field], pieces[field] ? &*pieces[field] : nullptr, &checkpoints[field]};
  }

  MarkSources sources(bool withShortcuts) const {
    MarkSources sources;
    sources.plain = plain;
    for (int field = PLAIN_TEXT_FIELD + 1; field <= FIELD_COUNT; ++field)
      if (texts[field]) sources.forms[field] = form(field, withShortcuts);
    return sources;
  }
};

// The forms of `text` in the fields for which `wanted(field)` holds. With a
// piece length, each field cut in pieces is also converted spliced, in pieces
// of about that many units (or bytes), as a refresh would.
template <typename Wanted>
ConvertedForms convertForms(const FieldText& text, size_t pieceLength, Wanted wanted) {
  ConvertedForms forms;
  forms.input = std::make_shared<const ConversionInput>(text);
  forms.plain = std::make_shared<const PlainIndex>(forms.input);
  for (int field = PLAIN_TEXT_FIELD + 1; field <= FIELD_COUNT; ++field) {
    if (!wanted(field)) continue;
    forms.texts[field] = formOf(field, *forms.input);
    if (!pieceLength || !forms.texts[field]) continue;
    const ConversionField& row = fieldRow(field);
    const ConversionField& cut = row.wraps.field ? fieldRow(row.wraps.field) : row;
    forms.pieces[field] = convertSpliced(cut.encode, cut.splice, forms.input, nullptr, nullptr, pieceLength);
  }
  return forms;
}

inline ConvertedForms convertForms(const FieldText& text, size_t pieceLength = 0) {
  return convertForms(text, pieceLength, [](int) { return true; });
}

}  // namespace varnelo
