#include "app/rules/field_rules.h"

#include <algorithm>
#include <utility>

namespace varnelo {
namespace {

bool sameText(const std::shared_ptr<const ConversionInput>& a, const std::shared_ptr<const ConversionInput>& b) {
  return a == b || (a && b && a->bytes() == b->bytes());
}

}  // namespace

FieldRules::FieldRules(FieldWindow& window, ConversionRunner& runner)
    : window_(window), runner_(runner), forms_(runner) {}

ConversionRunner& FieldRules::inlineRunner() {
  static InlineRunner runner;
  return runner;
}

void FieldRules::onWindowCreated() {
  window_.setWindowTitle(WINDOW_TITLE);
  refreshFieldsExcept(currentSource_);
}

void FieldRules::refreshFieldsExcept(const SourceKey& key) {
  refreshFieldsExcept(key, std::make_shared<const ConversionInput>(window_.getFieldText(PLAIN_TEXT_FIELD)));
}

void FieldRules::refreshFieldsExcept(const SourceKey& key, std::shared_ptr<const ConversionInput> plain) {
  fields_[PLAIN_TEXT_FIELD].settledAt = changes_;
  refreshedFrom_ = plain;
  std::vector<int> wanted;
  std::shared_ptr<const ConversionInput> known;  // a basis already found equal to plain
  for (const ConversionField& row : FIELD_REGISTRY) {
    if (row.number == PLAIN_TEXT_FIELD) continue;
    if (!key.empty() && key == row.sourceKey) continue;
    FieldState& field = fields_[row.number];
    if (field.basis && (field.basis == known || sameText(field.basis, plain))) {
      known = field.basis;
      continue;
    }
    wanted.push_back(row.number);
  }
  // A field that wraps another's form is written from that field's conversion.
  std::vector<int> converting;
  for (int number : wanted) {
    const int source = fieldRow(number).wraps.field ? fieldRow(number).wraps.field : number;
    if (std::find(converting.begin(), converting.end(), source) == converting.end()) converting.push_back(source);
  }
  std::vector<FieldForms::Request> requests;
  for (int source : converting) {
    Encode encode{source, {}, std::make_shared<StopFlag>(false)};
    for (int number : wanted) {
      if (number != source && fieldRow(number).wraps.field != source) continue;
      encode.fields.push_back(number);
      fields_[number].basis = plain;
      setPending(number, encode.stop);
    }
    requests.push_back({source, encode.stop, [this, encode, plain](const FieldText& beginning) {
                          deliverFirstScreen(encode, *plain, beginning);
                        },
                        [this, encode](std::shared_ptr<const SplicedForm> form, std::optional<CallFailure> failure) {
                          deliverEncode(encode, form, failure);
                        }});
  }
  forms_.refresh(requests, plain);
}

// The first piece's form is written into the fields that still wait for the
// whole; they stay greyed until it comes.
void FieldRules::deliverFirstScreen(const Encode& encode, const ConversionInput& plain, const FieldText& beginning) {
  for (int number : encode.fields) {
    if (fields_[number].pending != encode.stop) continue;
    writing_ = number;
    window_.setFieldText(number, number == encode.converting ? beginning
                                                             : wrapForm(fieldRow(number).wraps, plain, beginning));
    writing_ = 0;
  }
}

void FieldRules::deliverEncode(const Encode& encode, const std::shared_ptr<const SplicedForm>& form,
                               std::optional<CallFailure> failure) {
  for (int number : encode.fields) {
    if (fields_[number].pending != encode.stop) continue;
    setPending(number, nullptr);
    if (activity_) activity_->showFailure(number, form ? std::nullopt : failure);
    writing_ = number;
    if (!form)
      window_.setFieldText(number, FieldText{});
    else if (number == encode.converting)
      window_.setSharedFieldText(number, std::shared_ptr<const FieldText>(form, &form->output));
    else
      window_.setSharedFieldText(
          number, std::make_shared<const FieldText>(wrapForm(fieldRow(number).wraps, *form->input, form->output)));
    writing_ = 0;
  }
}

void FieldRules::onKeyReleased(int field) {
  if (field == PLAIN_TEXT_FIELD) {
    // A key that changed nothing (an arrow, Home, a copy) recomputes
    // nothing: field 1's forms stand, and recomputing could only rewrite
    // what the user wrote in a converter field.
    if (fields_[field].changedAt <= fields_[field].settledAt) return;
    // Nor does an edit that left the text as it was (x typed over a selected x).
    auto plain = std::make_shared<const ConversionInput>(window_.getFieldText(PLAIN_TEXT_FIELD));
    if (sameText(plain, refreshedFrom_)) {
      fields_[field].settledAt = changes_;
      return;
    }
    // Field 1 still shows the text before a decode: its key counts once the
    // decode has written field 1.
    if (pendingDecode_) {
      refreshAfterDecode_ = true;
      showWaiting();
    } else
      refreshFieldsExcept(currentSource_, std::move(plain));
    return;
  }
  if (!fieldRow(field).decode.exists()) return;
  // A key that changed nothing (an arrow, Shift, a copy) leaves the field as
  // the rules wrote or last decoded it: a decode could only give field 1
  // back, or a form that does not read back exactly would rewrite it.
  if (fields_[field].changedAt <= fields_[field].settledAt) return;
  // A field that waits shows an older text: decoding it would bring that
  // text back over what the user just wrote.
  if (waits(field)) return;
  fields_[field].settledAt = changes_;
  FieldText text = window_.getFieldText(field);
  if (lastDecode_.field == field && lastDecode_.input == text) {
    setPendingDecode(nullptr);
    deliverDecode();
    return;
  }
  auto stop = std::make_shared<StopFlag>(false);
  setPendingDecode(stop, field);
  auto input = std::make_shared<const ConversionInput>(std::move(text));
  const Conversion& decode = fieldRow(field).decode;
  auto decoded = std::make_shared<AccountedDecode>();
  runner_.run([&decode, input, decoded](const StopFlag& stopped) { *decoded = decodeWithAccount(decode, *input, &stopped); },
              [this, field, stop, input, decoded] {
                if (pendingDecode_ != stop) return;
                const bool refreshAll = refreshAfterDecode_;
                setPendingDecode(nullptr);
                const FieldText* plain = std::get_if<FieldText>(&decoded->result);
                lastDecode_ = {field, input->bytes(), plain ? *plain : FieldText{}, decoded->account};
                deliverDecode();
                if (refreshAll) refreshFieldsExcept({});
              },
              DECODE_PRIORITY, stop);
}

// Field 1 gets the last decode's result, and the window its account.
void FieldRules::deliverDecode() {
  currentSource_ = fieldRow(lastDecode_.field).sourceKey;
  writing_ = PLAIN_TEXT_FIELD;
  window_.setFieldText(PLAIN_TEXT_FIELD, lastDecode_.result);
  writing_ = 0;
  currentSource_.clear();
  if (activity_) activity_->showDecodeAccount(lastDecode_.field, lastDecode_.account);
}

void FieldRules::onTextChanged(int field) {
  if (field != writing_)
    fields_[field].changedAt = ++changes_;
  else
    fields_[field].settledAt = changes_;
  if (field == PLAIN_TEXT_FIELD) {
    // The user's own text in field 1 wins over a decode still on its way.
    if (writing_ != PLAIN_TEXT_FIELD) setPendingDecode(nullptr);
    onPlainTextChanged();
  } else if (field != writing_) {
    forget(field);
  }
}

void FieldRules::onPlainTextChosen(const FieldText& text) {
  setPendingDecode(nullptr);
  // Written by the rules, from no field: its text-changed event refreshes them all.
  writing_ = PLAIN_TEXT_FIELD;
  window_.setFieldText(PLAIN_TEXT_FIELD, text);
  writing_ = 0;
}

void FieldRules::onPlainTextChanged() {
  // A decode's result counts as written from its own field, where the focus
  // was when its key came up, even if the focus has moved on since.
  if (window_.fieldHasFocus(PLAIN_TEXT_FIELD) && writing_ != PLAIN_TEXT_FIELD) return;
  refreshFieldsExcept(currentSource_);
}

// The user changed the field: it no longer shows field 1's form, and a
// result still on its way must not overwrite what they typed.
void FieldRules::forget(int field) {
  fields_[field].basis.reset();
  setPending(field, nullptr);
  showWaiting();
}

bool FieldRules::waits(int field) const {
  if (field == PLAIN_TEXT_FIELD) return pendingDecode_ != nullptr;
  if (fields_[field].pending) return true;
  // The field decoded waits too once a key in field 1 has asked for the
  // refresh of every field after the decode.
  return pendingDecode_ && (field != decoding_ || refreshAfterDecode_) && fields_[field].changedAt <= decodeStartedAt_;
}

std::shared_ptr<const SplicedForm> FieldRules::shownForm(int field) const {
  if (field == PLAIN_TEXT_FIELD || waits(field) || !fields_[field].basis) return nullptr;
  const int converting = fieldRow(field).wraps.field ? fieldRow(field).wraps.field : field;
  std::shared_ptr<const SplicedForm> form = forms_.latest(converting);
  if (!form || !sameText(form->input, fields_[field].basis)) return nullptr;
  return form;
}

void FieldRules::showWaiting() {
  if (!activity_) return;
  for (int field = 1; field <= FIELD_COUNT; ++field) {
    const bool waiting = waits(field);
    if (std::exchange(shownWaiting_[field], waiting) != waiting) activity_->showPending(field, waiting);
  }
}

void FieldRules::setPendingDecode(std::shared_ptr<StopFlag> stop, int field) {
  std::shared_ptr<StopFlag> previous = std::exchange(pendingDecode_, stop);
  decoding_ = stop ? field : 0;
  decodeStartedAt_ = changes_;
  refreshAfterDecode_ = false;
  if (previous) previous->store(true);
  showWaiting();
}

void FieldRules::setPending(int field, std::shared_ptr<StopFlag> stop) {
  std::shared_ptr<StopFlag> previous = std::exchange(fields_[field].pending, stop);
  if (!!previous != !!stop) showWaiting();
  if (!previous || previous == stop) return;
  // Work that no field waits for any more stops.
  if (std::none_of(fields_.begin(), fields_.end(), [&](const FieldState& f) { return f.pending == previous; }))
    previous->store(true);
}

}  // namespace varnelo
