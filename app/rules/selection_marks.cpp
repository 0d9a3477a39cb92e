/*
 * Gathers what a selection's marks are worked out from. This means an index of field 1's text, the
 * form each converter field shows of it, and, for a field holding the user's own text that was
 * decoded last, a WrittenForm built from that text and its decode. The index and written forms are
 * cached until field 1's text changes. With a runner, written forms are built beside the caller
 * and announced through ready_ once they land.
 */
#include "app/rules/selection_marks.h"

namespace varnelo {
std::shared_ptr<const PlainIndex> SelectionMarks::plainIndex(std::string_view plainText) {
  if (plain_ && plain_->bytes() == plainText) return plain_;  // the text of the last selection, mostly
  // The text the fields' forms were converted from, with its units decoded already.
  std::shared_ptr<const ConversionInput> input;
  // Reusing the input a shown form already holds avoids decoding the units again. The search stops
  // at the first match.
  for (int field = PLAIN_TEXT_FIELD + 1; field <= FIELD_COUNT && !input; ++field)
    if (auto form = rules_.shownForm(field); form && form->input->bytes() == plainText) input = form->input;
  if (!input) input = std::make_shared<const ConversionInput>(FieldText(plainText));
  plain_ = std::make_shared<const PlainIndex>(std::move(input));
  // A new plain index makes the checkpoints and every written form stale, since each was built
  // against the old index.
  checkpoints_ = {};
  forgetReadings();
  return plain_;
}

const WrittenForm* SelectionMarks::writtenForm(int field, std::string_view text) {
  // Only the text the rules decoded last for this field gets a written form; any other text gives
  // nullptr.
  const FieldText* decoded = rules_.decodeOf(field, text);
  if (!decoded) return nullptr;
  Written& written = written_[field];
  // The cached form stands while both the plain index and the field's text are unchanged.
  if (written.plain == plain_ && written.text == text) return written.form.get();
  // An older build for this field is stopped, and its done callback finds pending replaced and
  // drops its result.
  if (written.pending) written.pending->store(true);
  written = {std::string(text), plain_, nullptr, nullptr};
  // Without a runner the form is built at once and returned on this call.
  if (!runner_) {
    written.form = std::make_shared<const WrittenForm>(field, text, *plain_, decoded);
    return written.form.get();
  }
  auto stop = written.pending = std::make_shared<StopFlag>(false);
  auto form = std::make_shared<std::shared_ptr<const WrittenForm>>();
  // The work gets its own copies of the text and the decode, because the caller's view and the
  // rules' last decode may change before it runs.
  runner_->run(
      [field, text = std::make_shared<const std::string>(text), plain = plain_,
       decodedText = std::make_shared<const FieldText>(*decoded), form](const StopFlag&) {
        *form = std::make_shared<const WrittenForm>(field, *text, *plain, decodedText.get());
      },
      [this, field, stop, form] {
        Written& landed = written_[field];
        // A newer request or forgetReading replaced pending since this build began, so its result
        // is dropped.
        if (landed.pending != stop) return;
        landed.pending.reset();
        landed.form = std::move(*form);
        // Until ready_ fires, this call returned nullptr; ready_ lets the caller ask again and
        // find the form cached.
        if (ready_) ready_();
      },
      0, stop);
  return nullptr;
}

void SelectionMarks::forgetReading(int field) {
  Written& written = written_[field];
  if (written.pending) written.pending->store(true);
  written = {};
}

void SelectionMarks::forgetReadings() {
  for (int field = 0; field <= FIELD_COUNT; ++field) forgetReading(field);
}

MarkSources SelectionMarks::sources(const FieldTexts& texts) {
  MarkSources found;
  found.plain = plainIndex(texts[PLAIN_TEXT_FIELD]);
  for (int number = PLAIN_TEXT_FIELD + 1; number <= FIELD_COUNT; ++number) {
    // Held here while the marks are worked out from it.
    const std::shared_ptr<const SplicedForm>& form = shownForms_[number] = rules_.shownForm(number);
    // Comparing pointers first skips a byte comparison when the index was built from this very
    // input.
    if (form && (form->input == found.plain->input() || form->input->bytes() == found.plain->bytes())) {
      found.forms[number] = FormOfPlain{texts[number], form.get(), &checkpoints_[number]};
      // A text the field held before, still being read, is no longer its own.
      forgetReading(number);
    }
    // The user's own text, in the field decoded into field 1 last.
    else if (!rules_.waits(number) && !texts[number].empty())
      found.written[number] = writtenForm(number, texts[number]);
  }
  return found;
}

FieldMarks SelectionMarks::marks(int field, Stretch selection, const FieldTexts& texts) {
  // The sources are gathered again on each call, but plainIndex and writtenForm serve them from
  // their caches while the texts stand.
  return marksOfSelection(field, selection, sources(texts));
}

// Walks are prepared only for fields that show a form of field 1's current text.
void SelectionMarks::prepare(const FieldTexts& texts) {
  const MarkSources prepared = sources(texts);
  for (int number = PLAIN_TEXT_FIELD + 1; number <= FIELD_COUNT; ++number)
    if (prepared.forms[number]) prepareWalks(number, *prepared.plain, *prepared.forms[number]);
}

}  // namespace varnelo
