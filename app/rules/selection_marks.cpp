#include "app/rules/selection_marks.h"

#include "marks/character_facts.h"

namespace varnelo {
namespace {

// The longest text of the user's own that is converted to see whether it is
// a form: a mark must not make the window wait.
constexpr size_t CHECKED_FORM_LENGTH = 16 << 10;

}  // namespace

std::shared_ptr<const PlainIndex> SelectionMarks::plainIndex(std::string_view plainText) {
  if (plain_ && plain_->bytes() == plainText) return plain_;  // the text of the last selection, mostly
  // The text the fields' forms were converted from, with its units decoded already.
  std::shared_ptr<const ConversionInput> input;
  for (int field = PLAIN_TEXT_FIELD + 1; field <= FIELD_COUNT && !input; ++field)
    if (auto form = rules_.shownForm(field); form && form->input->bytes() == plainText) input = form->input;
  if (!input) input = std::make_shared<const ConversionInput>(FieldText(plainText));
  plain_ = std::make_shared<const PlainIndex>(std::move(input));
  checkpoints_ = {};
  return plain_;
}

bool SelectionMarks::isFormOfPlain(int field, std::string_view text) {
  if (text.size() > CHECKED_FORM_LENGTH) return false;
  if (checked_.field == field && checked_.plain == plain_ && checked_.text == text) return checked_.isForm;
  const std::optional<FieldText> form = tryConversion(fieldRow(field).encode, *plain_->input());
  const Wrapping& wrapping = fieldRow(field).wraps;
  const bool isForm = form && (wrapping.field ? wrapForm(wrapping, *plain_->input(), *form) : *form) == text;
  checked_ = {field, plain_, std::string(text), isForm};
  return isForm;
}

FieldMarks SelectionMarks::marks(int field, Stretch selection, const FieldTexts& texts) {
  MarkSources sources;
  sources.plain = plainIndex(texts[PLAIN_TEXT_FIELD]);
  std::array<std::shared_ptr<const SplicedForm>, FIELD_COUNT + 1> forms;
  for (int number = PLAIN_TEXT_FIELD + 1; number <= FIELD_COUNT; ++number) {
    forms[number] = rules_.shownForm(number);
    if (forms[number] && (forms[number]->input == sources.plain->input() ||
                          forms[number]->input->bytes() == sources.plain->bytes()))
      sources.forms[number] = FormOfPlain{texts[number], forms[number].get(), &checkpoints_[number]};
  }
  // The selected field may hold the user's own text, which is still a form
  // of field 1's text when it is the one the field would show.
  if (field != PLAIN_TEXT_FIELD && !sources.forms[field] && !rules_.waits(field) && isFormOfPlain(field, texts[field]))
    sources.forms[field] = FormOfPlain{texts[field], nullptr, &checkpoints_[field]};
  return marksOfSelection(field, selection, sources);
}

std::string SelectionMarks::characterFacts(std::string_view plainText, size_t byte) {
  return varnelo::characterFacts(*plainIndex(plainText), byte);
}

}  // namespace varnelo
