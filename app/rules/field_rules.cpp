#include "app/rules/field_rules.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace varnelo {
namespace {

// A decode is waited on by every field, so it goes before any encode.
constexpr int DECODE_PRIORITY = INT_MAX;
// A long new text's first screen in every field comes before the rest of any.
constexpr int FIRST_SCREEN_PRIORITY = DECODE_PRIORITY - 2;
constexpr size_t FIRST_SCREEN_FROM = 256 << 10;

// Whether a field should show its form's first piece before the whole: a
// long text whose beginning changed, when the spliced conversion may be long
// too (nothing to splice from, or its end changed as well), or the whole form
// long to write. Punycode has no first piece: it is whole by nature.
bool showsFirstScreenFirst(const ConversionField& row, const ConversionInput& plain, const SplicedForm* previous) {
  if (row.traits.startsFirst || plain.bytes().size() < FIRST_SCREEN_FROM) return false;
  if (!previous) return true;
  // The first and the last piece's worth of bytes, each the same as before or not.
  const std::string_view old = previous->input->bytes(), now = plain.bytes();
  const std::string_view::size_type piece = SPLICE_PIECE_LENGTH;
  return !old.starts_with(now.substr(0, piece)) && !old.ends_with(now.substr(now.size() - piece));
}

// Base64's other alignments only speed up the next edit: they wait for every
// field's own work.
constexpr int ALIGNMENT_PRIORITY = INT_MIN;
// About one piece's worth per alignment per job, so that a worker is never
// held long by them.
constexpr size_t ALIGNMENT_LENGTH_PER_JOB = SPLICE_PIECE_LENGTH;

// The slowest field starts first, on a core of its own; the rest go cheapest
// first, so that most fields show their result soon.
int encodePriority(const ConversionField& row) {
  return row.traits.startsFirst ? DECODE_PRIORITY - 1 : -row.encodeCost;
}

bool sameText(const std::shared_ptr<const ConversionInput>& a, const std::shared_ptr<const ConversionInput>& b) {
  return a == b || (a && b && a->bytes() == b->bytes());
}

}  // namespace

FieldRules::FieldRules(FieldWindow& window, ConversionRunner& runner) : window_(window), runner_(runner) {}

ConversionRunner& FieldRules::inlineRunner() {
  static InlineRunner runner;
  return runner;
}

void FieldRules::onWindowCreated() {
  window_.setWindowTitle(WINDOW_TITLE);
  refreshFieldsExcept(currentSource_);
}

void FieldRules::refreshFieldsExcept(const SourceKey& key) {
  auto plain = std::make_shared<const ConversionInput>(window_.getFieldText(PLAIN_TEXT_FIELD));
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
  std::vector<Encode> encodes;
  for (int source : converting) {
    Encode encode{source, {}, std::make_shared<StopFlag>(false)};
    for (int number : wanted) {
      if (number != source && fieldRow(number).wraps.field != source) continue;
      encode.fields.push_back(number);
      fields_[number].basis = plain;
      setPending(number, encode.stop);
    }
    encodes.push_back(std::move(encode));
  }
  // Queued in the order the work should start, so that no worker takes up a
  // long conversion while a first screen waits: the slowest field (on a core
  // of its own), every first screen, then the rest.
  const auto startsFirst = [](const Encode& encode) { return fieldRow(encode.converting).traits.startsFirst; };
  for (const Encode& encode : encodes)
    if (startsFirst(encode)) startEncode(encode, plain);
  for (const Encode& encode : encodes)
    if (showsFirstScreenFirst(fieldRow(encode.converting), *plain, fields_[encode.converting].form.get()))
      startFirstScreen(encode, plain);
  for (const Encode& encode : encodes)
    if (!startsFirst(encode)) startEncode(encode, plain);
}

void FieldRules::startEncode(const Encode& encode, std::shared_ptr<const ConversionInput> plain) {
  const ConversionField& row = fieldRow(encode.converting);
  const FieldState& state = fields_[encode.converting];
  auto form = std::make_shared<std::optional<SplicedForm>>();
  runner_.run(
      [&row, plain, previous = state.form, aligned = state.aligned, form](const StopFlag& stopped) {
        *form = convertSpliced(row.encode, row.splice, plain, previous.get(), &stopped, SPLICE_PIECE_LENGTH,
                               aligned.get());
      },
      [this, encode, form] { deliverEncode(encode, *form); }, encodePriority(row), encode.stop);
}

// The first piece's form is written into the fields that still wait for the
// whole; they stay greyed until it comes.
void FieldRules::startFirstScreen(const Encode& encode, std::shared_ptr<const ConversionInput> plain) {
  const ConversionField& row = fieldRow(encode.converting);
  auto beginning = std::make_shared<std::optional<FieldText>>();
  runner_.run(
      [&row, plain, beginning](const StopFlag& stopped) {
        *beginning = convertFirstPiece(row.encode, row.splice, plain, &stopped);
      },
      [this, encode, plain, beginning] {
        if (!*beginning) return;
        for (int number : encode.fields) {
          if (fields_[number].pending != encode.stop) continue;
          writing_ = number;
          window_.setFieldText(number, number == encode.converting
                                           ? **beginning
                                           : wrapForm(fieldRow(number).wraps, *plain, **beginning));
          writing_ = 0;
        }
      },
      FIRST_SCREEN_PRIORITY, encode.stop);
}

void FieldRules::deliverEncode(const Encode& encode, std::optional<SplicedForm>& form) {
  const int converting = encode.converting;
  std::shared_ptr<const SplicedForm> kept;
  if (form) kept = fields_[converting].form = std::make_shared<const SplicedForm>(std::move(*form));
  if (kept && keepsOtherAlignments(fieldRow(converting).splice)) {
    // A new text, of which nothing was kept, leaves nothing for the
    // alignment work under way to reuse either.
    FieldState& state = fields_[converting];
    if (state.aligning && kept->piecesConverted + 1 >= kept->inputCuts.size()) {
      state.aligning->store(true);
      state.aligning.reset();
    }
    startAligning(converting);
  }
  for (int number : encode.fields) {
    if (fields_[number].pending != encode.stop) continue;
    setPending(number, nullptr);
    writing_ = number;
    if (!kept)
      window_.setFieldText(number, FieldText{});
    else if (number == converting)
      window_.setSharedFieldText(number, std::shared_ptr<const FieldText>(kept, &kept->output));
    else
      window_.setSharedFieldText(
          number, std::make_shared<const FieldText>(wrapForm(fieldRow(number).wraps, *kept->input, kept->output)));
    writing_ = 0;
  }
}

// One job of alignment work at a time per field, a piece each: when it
// lands, the rest follows, or a catch-up with the form it has moved on to.
void FieldRules::startAligning(int field) {
  FieldState& state = fields_[field];
  if (state.aligning || !state.form || alignsCompletely(state.aligned.get(), state.form)) return;
  auto stop = state.aligning = std::make_shared<StopFlag>(false);
  auto result = std::make_shared<std::optional<AlignedForms>>();
  const ConversionField& row = fieldRow(field);
  runner_.run(
      [&row, form = state.form, earlier = state.aligned, result](const StopFlag& stopped) {
        *result =
            convertAlignments(row.encode, form, earlier.get(), &stopped, SPLICE_PIECE_LENGTH, ALIGNMENT_LENGTH_PER_JOB);
      },
      [this, field, stop, result] {
        FieldState& state = fields_[field];
        if (state.aligning != stop) return;
        state.aligning.reset();
        if (!*result) return;
        state.aligned = std::make_shared<const AlignedForms>(std::move(**result));
        startAligning(field);  // the rest, or the form it has moved on to
      },
      ALIGNMENT_PRIORITY, stop);
}

void FieldRules::onKeyReleased(int field) {
  if (field == PLAIN_TEXT_FIELD) {
    // Field 1 still shows the text before a decode: its key counts once the
    // decode has written field 1.
    if (pendingDecode_) {
      refreshAfterDecode_ = true;
      showWaiting();
    } else
      refreshFieldsExcept(currentSource_);
    return;
  }
  if (!fieldRow(field).decode.exists()) return;
  // A field that waits shows an older text: decoding it would bring that
  // text back over what the user just wrote.
  if (waits(field)) return;
  FieldText text = window_.getFieldText(field);
  if (lastDecode_.field == field && lastDecode_.input == text) {
    setPendingDecode(nullptr);
    deliverDecode(field, lastDecode_.result);
    return;
  }
  auto stop = std::make_shared<StopFlag>(false);
  setPendingDecode(stop, field);
  auto input = std::make_shared<const ConversionInput>(std::move(text));
  const Conversion& decode = fieldRow(field).decode;
  auto result = std::make_shared<std::optional<FieldText>>();
  runner_.run([&decode, input, result](const StopFlag& stopped) { *result = tryConversion(decode, *input, &stopped); },
              [this, field, stop, input, result] {
                if (pendingDecode_ != stop) return;
                const bool refreshAll = refreshAfterDecode_;
                setPendingDecode(nullptr);
                lastDecode_ = {field, input->bytes(), result->value_or(FieldText{})};
                deliverDecode(field, lastDecode_.result);
                if (refreshAll) refreshFieldsExcept({});
              },
              DECODE_PRIORITY, stop);
}

void FieldRules::deliverDecode(int field, const FieldText& plain) {
  currentSource_ = fieldRow(field).sourceKey;
  writing_ = PLAIN_TEXT_FIELD;
  window_.setFieldText(PLAIN_TEXT_FIELD, plain);
  writing_ = 0;
  currentSource_.clear();
}

void FieldRules::onTextChanged(int field) {
  if (field != writing_) fields_[field].changedAt = ++changes_;
  if (field == PLAIN_TEXT_FIELD) {
    // The user's own text in field 1 wins over a decode still on its way.
    if (writing_ != PLAIN_TEXT_FIELD) setPendingDecode(nullptr);
    onPlainTextChanged();
  } else if (field != writing_) {
    forget(field);
  }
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
