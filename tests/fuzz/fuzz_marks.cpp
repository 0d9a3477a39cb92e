// The marks of a selection: the fuzzer's first byte picks a converter field,
// the second a piece length for its spliced form (0: none), the next three a
// selection (its start, two bytes little-endian, and its length); the rest,
// its NUL bytes dropped, is field 1's text. The field's form is converted for
// real, and the selection is marked from field 1 and from the field (taken
// modulo its text's length). The same bytes are also the user's own text in
// the field, read as its decode reads it, with its decode in field 1. Every
// mark must be a non-empty stretch of its own field's text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "marks/field_marks.h"
#include "marks/written_form.h"
#include "tests/marks/converted_forms.h"

namespace {

// Texts of a few hundred bytes keep a script conversion well under a millisecond.
constexpr size_t LONGEST_TEXT = 400;

void checkStretch(const std::optional<varnelo::Stretch>& mark, size_t size, int selectedIn, int field) {
  if (mark && (mark->start >= mark->end || mark->end > size)) {
    std::fprintf(stderr, "selected in field %d: field %d's mark [%zu, %zu) is not a stretch of its %zu bytes\n",
                 selectedIn, field, mark->start, mark->end, size);
    std::abort();
  }
}

void checkMarks(const varnelo::FieldMarks& marks, const varnelo::ConvertedForms& forms, int selectedIn) {
  for (int field = varnelo::PLAIN_TEXT_FIELD; field <= varnelo::FIELD_COUNT; ++field) {
    const std::optional<varnelo::Stretch>& mark = marks[static_cast<size_t>(field)];
    if (!mark) continue;
    const size_t size = field == varnelo::PLAIN_TEXT_FIELD ? forms.plain->bytes().size()
                        : forms.texts[field]                ? forms.texts[field]->size()
                                                            : 0;
    if (!forms.texts[field] && field != varnelo::PLAIN_TEXT_FIELD) {
      std::fprintf(stderr, "selected in field %d: field %d has no form but a mark\n", selectedIn, field);
      std::abort();
    }
    checkStretch(mark, size, selectedIn, field);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace varnelo;
  if (size < 5) return 0;
  const int field = 2 + data[0] % (FIELD_COUNT - 1);
  const size_t pieceLength = data[1] % 17;
  const size_t start = data[2] | static_cast<size_t>(data[3]) << 8, length = data[4];
  FieldText text;
  for (size_t i = 5; i < size && text.size() < LONGEST_TEXT; ++i)
    if (data[i] != 0) text += static_cast<char>(data[i]);
  if (text.empty()) return 0;

  const ConvertedForms forms = convertForms(text, pieceLength, [&](int number) { return number == field; });
  const MarkSources sources = forms.sources(pieceLength != 0);
  const Stretch inPlain{start % text.size(), start % text.size() + length};
  checkMarks(marksOfSelection(PLAIN_TEXT_FIELD, inPlain, sources), forms, PLAIN_TEXT_FIELD);
  if (forms.texts[field] && !forms.texts[field]->empty()) {
    const size_t formSize = forms.texts[field]->size();
    const Stretch inForm{start % formSize, start % formSize + length};
    checkMarks(marksOfSelection(field, inForm, sources), forms, field);
  }

  // The bytes as the field's own text, its decode in field 1.
  const ConversionField& row = fieldRow(field);
  if (!row.decode.exists()) return 0;
  const std::optional<FieldText> decoded = tryConversion(row.decode, text);
  if (!decoded) return 0;
  MarkSources writtenSources;
  writtenSources.plain = std::make_shared<const PlainIndex>(std::make_shared<const ConversionInput>(*decoded));
  const WrittenForm written(field, text, *writtenSources.plain);
  writtenSources.written[static_cast<size_t>(field)] = &written;
  const Stretch inWritten{start % text.size(), start % text.size() + length};
  for (const auto& [selectedIn, selection] : {std::pair{field, inWritten}, std::pair{PLAIN_TEXT_FIELD, inPlain}}) {
    const FieldMarks marks = marksOfSelection(selectedIn, selection, writtenSources);
    checkStretch(marks[PLAIN_TEXT_FIELD], decoded->size(), selectedIn, PLAIN_TEXT_FIELD);
    checkStretch(marks[static_cast<size_t>(field)], text.size(), selectedIn, field);
  }
  return 0;
}
