#include "detection/form_detection.h"

#include <algorithm>

#include "registry/field_registry.h"
#include "detection/form_evidence.h"
#include "detection/form_leniency.h"
#include "detection/one_line_preview.h"
#include "detection/text_plausibility.h"
#include "form_shapes/form_shapes.h"
#include "native/codepage936.h"

namespace varnelo {
namespace {

constexpr double NO_ROUND_TRIP_FACTOR = 0.7;
constexpr double NATURALNESS_GAIN_FOR_FULL_SCORE = 0.15;
// Each decode runs the codec library, so only the most promising forms are decoded.
constexpr size_t MAX_DECODES = 6;

// The characters a Traditional to Simplified decode changed, before and
// after: the decode keeps the byte length and each character's place.
struct ChangedCharacters {
  double count = 0;
  FieldText before, after;
};

ChangedCharacters changedCharacters(const FieldText& before, const FieldText& after) {
  ChangedCharacters changed;
  for (size_t i = 0; i < before.size() && i < after.size(); ++i) {
    const size_t width = isCodePage936Pair(before, i) ? 2 : 1;
    if (before.compare(i, width, after, i, width) != 0) {
      changed.count += 1;
      changed.before += before.substr(i, width);
      changed.after += after.substr(i, width);
    }
    i += width - 1;
  }
  return changed;
}

// How much more natural the decode made the text; for a decode between
// Traditional and Simplified Chinese only the characters it changed count,
// since most Chinese characters are the same in both scripts.
double naturalnessGain(TextToText textToText, const FieldText& sample, const FieldText& decoded) {
  if (textToText == TextToText::ChangedCharacters) {
    ChangedCharacters changed = changedCharacters(sample, decoded);
    return naturalness(profileText(changed.after)) - naturalness(profileText(changed.before));
  }
  return naturalness(profileText(decoded)) - naturalness(profileText(sample));
}

struct Candidate {
  const ConversionField* row;
  FormShape shape;
  double bound;  // the score it can reach at most
};

// A script decode's characters keep what code page 936 lacks, which its text holds as "?".
size_t lostCharacters(const ConvertedText& decoded) {
  return static_cast<size_t>(std::count(decoded.text.begin(), decoded.text.end(), '?') -
                             std::count(decoded.characters.begin(), decoded.characters.end(), u'?'));
}

// The decode is judged on its characters, those code page 936 lacks included;
// it encodes back to the sample when the form of those characters is the sample.
std::optional<FormFit> judge(const Candidate& candidate) {
  const ConversionField& row = *candidate.row;
  const Detection& form = row.detection;
  const FieldText& sample = candidate.shape.sample;
  std::optional<ConvertedText> decoded = tryConversionKeepingCharacters(row.decode, ConversionInput(sample));
  if (!decoded || decoded->text.empty()) return std::nullopt;
  const FieldText normalisedSample = normalisedForm(sample, form);
  std::optional<FieldText> encoded =
      tryConversion(row.encode, ConversionInput(decoded->text, decoded->characters));
  const bool roundTrip = encoded && normalisedForm(*encoded, form) == normalisedSample;

  const TextProfile decodedProfile = profileCharacters(decoded->characters);
  double quality =
      plausibility(decodedProfile, profileText(normalisedSample).questionMarks, lostCharacters(*decoded));
  double units = candidate.shape.units;
  if (form.textToText != TextToText::No) {
    const double gain = naturalnessGain(form.textToText, sample, decoded->text);
    quality *= std::clamp(gain / NATURALNESS_GAIN_FOR_FULL_SCORE, 0.0, 1.0);
    if (form.textToText == TextToText::ChangedCharacters) units = changedCharacters(sample, decoded->text).count;
  }
  const double structure = evidence(units, form.halfEvidence) * candidate.shape.weight;
  const double score = structure * quality * (roundTrip ? 1.0 : NO_ROUND_TRIP_FACTOR);
  if (score <= PLAIN_TEXT_SCORE) return std::nullopt;
  return FormFit{row.number, score, roundTrip, onOneLine(decoded->text, PREVIEW_LENGTH)};
}

}  // namespace

std::vector<FormFit> detectForms(const FieldText& text) {
  // A cheap scan of every form first; only forms whose evidence alone could
  // beat plain text are decoded, the strongest first.
  std::vector<Candidate> candidates;
  for (const ConversionField& row : FIELD_REGISTRY) {
    const Detection& form = row.detection;
    if (!form.scanner) continue;
    std::optional<FormShape> shape = form.scanner(text);
    if (!shape) continue;
    // Evidence made of the characters the decode changes is known only after decoding.
    const double bound = form.textToText == TextToText::ChangedCharacters
                             ? shape->weight
                             : evidence(shape->units, form.halfEvidence) * shape->weight;
    if (bound > PLAIN_TEXT_SCORE) candidates.push_back({&row, std::move(*shape), bound});
  }
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& a, const Candidate& b) { return a.bound > b.bound; });
  if (candidates.size() > MAX_DECODES) candidates.resize(MAX_DECODES);

  std::vector<FormFit> fits;
  for (const Candidate& candidate : candidates)
    if (std::optional<FormFit> fit = judge(candidate)) fits.push_back(std::move(*fit));
  std::stable_sort(fits.begin(), fits.end(), [](const FormFit& a, const FormFit& b) {
    return a.score != b.score ? a.score > b.score : a.field < b.field;
  });
  return fits;
}

std::optional<PasteHint> pasteHint(const FieldText& text) {
  const std::vector<FormFit> fits = detectForms(text);
  if (fits.empty()) return std::nullopt;
  return PasteHint{fits.front().field};
}

}  // namespace varnelo
