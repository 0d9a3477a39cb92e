#include "refresh/field_forms.h"

namespace varnelo {
namespace {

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
// About one piece of the codec library's work per alignment per job, so that
// a worker is never held long by them. Native code converts a piece in
// microseconds, and each job copies the form made so far: it takes a few
// milliseconds' worth at a time, or a long text would be copied thousands of times.
size_t alignmentLengthPerJob(const Conversion& conversion) {
  return runsNatively(conversion) ? 64 * SPLICE_PIECE_LENGTH : SPLICE_PIECE_LENGTH;
}

// The slowest field starts first, on a core of its own; the rest go cheapest
// first, so that most fields show their result soon.
int encodePriority(const ConversionField& row) {
  return row.traits.startsFirst ? DECODE_PRIORITY - 1 : -row.encodeCost;
}

}  // namespace

void FieldForms::refresh(const std::vector<Request>& requests, std::shared_ptr<const ConversionInput> plain) {
  // Queued in the order the work should start, so that no worker takes up a
  // long conversion while a first screen waits: the slowest field (on a core
  // of its own), every first screen, then the rest.
  const auto startsFirst = [](const Request& request) { return fieldRow(request.converting).traits.startsFirst; };
  for (const Request& request : requests)
    if (startsFirst(request)) startWhole(request, plain);
  for (const Request& request : requests)
    if (showsFirstScreenFirst(fieldRow(request.converting), *plain, kept_[request.converting].form.get()))
      startFirstScreen(request, plain);
  for (const Request& request : requests)
    if (!startsFirst(request)) startWhole(request, plain);
}

void FieldForms::startWhole(const Request& request, std::shared_ptr<const ConversionInput> plain) {
  const ConversionField& row = fieldRow(request.converting);
  const Kept& kept = kept_[request.converting];
  auto form = std::make_shared<std::optional<SplicedForm>>();
  auto failure = std::make_shared<std::optional<CallFailure>>();
  runner_.run(
      [&row, plain, previous = kept.form, aligned = kept.aligned, form, failure](const StopFlag& stopped) {
        *form = convertSpliced(row.encode, row.splice, plain, previous.get(), &stopped, SPLICE_PIECE_LENGTH,
                               aligned.get(), failure.get());
      },
      [this, field = request.converting, whole = request.whole, form, failure] {
        whole(keep(field, *form), *failure);
      },
      encodePriority(row), request.stop);
}

void FieldForms::startFirstScreen(const Request& request, std::shared_ptr<const ConversionInput> plain) {
  const ConversionField& row = fieldRow(request.converting);
  auto beginning = std::make_shared<std::optional<FieldText>>();
  runner_.run(
      [&row, plain, beginning](const StopFlag& stopped) {
        *beginning = convertFirstPiece(row.encode, row.splice, plain, &stopped);
      },
      [firstScreen = request.firstScreen, beginning] {
        if (*beginning) firstScreen(**beginning);
      },
      FIRST_SCREEN_PRIORITY, request.stop);
}

std::shared_ptr<const SplicedForm> FieldForms::keep(int field, std::optional<SplicedForm>& form) {
  if (!form) return nullptr;
  Kept& kept = kept_[field];
  kept.form = std::make_shared<const SplicedForm>(std::move(*form));
  if (keepsOtherAlignments(fieldRow(field).splice)) {
    // A new text, of which nothing was kept, leaves nothing for the
    // alignment work under way to reuse either.
    if (kept.aligning && kept.form->piecesConverted + 1 >= kept.form->inputCuts.size()) {
      kept.aligning->store(true);
      kept.aligning.reset();
    }
    startAligning(field);
  }
  return kept.form;
}

// One job of alignment work at a time per field, a piece each: when it
// lands, the rest follows, or a catch-up with the form it has moved on to.
void FieldForms::startAligning(int field) {
  Kept& kept = kept_[field];
  if (kept.aligning || !kept.form || alignsCompletely(kept.aligned.get(), kept.form)) return;
  auto stop = kept.aligning = std::make_shared<StopFlag>(false);
  auto result = std::make_shared<std::optional<AlignedForms>>();
  const ConversionField& row = fieldRow(field);
  runner_.run(
      [&row, form = kept.form, earlier = kept.aligned, result](const StopFlag& stopped) {
        *result =
            convertAlignments(row.encode, form, earlier.get(), &stopped, SPLICE_PIECE_LENGTH, alignmentLengthPerJob(row.encode));
      },
      [this, field, stop, result] {
        Kept& kept = kept_[field];
        if (kept.aligning != stop) return;
        kept.aligning.reset();
        if (!*result) return;
        kept.aligned = std::make_shared<const AlignedForms>(std::move(**result));
        startAligning(field);  // the rest, or the form it has moved on to
      },
      ALIGNMENT_PRIORITY, stop);
}

}  // namespace varnelo
