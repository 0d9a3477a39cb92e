#include "app/spliced_form.h"

#include <algorithm>

#include "app/field_registry.h"

namespace varnelo {
namespace {

size_t utf8Length(char16_t unit) { return unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3; }

// The end of the piece that starts at start, no further than limit: where a
// cut is allowed at or after start + length.
size_t pieceEnd(const std::u16string& units, size_t start, size_t limit, Splice splice, size_t length) {
  if (limit - start <= length) return limit;
  size_t end = start;
  size_t bytes = 0;
  while (end < limit && (end - start < length || (splice == Splice::Utf8Triplets && bytes % 3 != 0)))
    bytes += utf8Length(units[end++]);
  return end;
}

}  // namespace

std::optional<SplicedForm> convertSpliced(const Conversion& conversion, Splice splice,
                                          std::shared_ptr<const ConversionInput> input,
                                          const SplicedForm* previous, const StopFlag* stop,
                                          size_t pieceUnits) {
  SplicedForm form;
  form.input = input;
  if (splice == Splice::Whole) {
    std::optional<FieldText> whole = tryConversion(conversion, *input, stop);
    if (!whole) return std::nullopt;
    form.output = std::move(*whole);
    return form;
  }

  // Script conversions only: the pieces are cut from the text decoded from
  // code page 936, which is what a script call receives.
  const std::u16string& units = input->units();
  size_t head = 0;        // the previous form's pieces before its cut `head` are kept
  size_t tail = 0;        // and so are those after its cut `tail`, if keepsTail
  bool keepsTail = false;
  if (previous) {
    const std::u16string& old = previous->input->units();
    const std::vector<size_t>& cuts = previous->unitCuts;
    const size_t shorter = std::min(old.size(), units.size());
    const size_t prefix = static_cast<size_t>(
        std::mismatch(old.begin(), old.begin() + static_cast<std::ptrdiff_t>(shorter), units.begin()).first -
        old.begin());
    size_t suffix = 0;
    while (suffix < shorter - prefix && old[old.size() - 1 - suffix] == units[units.size() - 1 - suffix]) ++suffix;
    head = static_cast<size_t>(std::upper_bound(cuts.begin(), cuts.end(), prefix) - cuts.begin()) - 1;
    // The end of the text is no cut to go on from: Base64 pads a last group.
    if (cuts.size() > 1) head = std::min(head, cuts.size() - 2);

    // The first old cut in the unchanged end whose new place is a cut too:
    // for Base64, the UTF-8 bytes from the kept head to it must be a multiple
    // of three in the new text as they are in the old.
    const size_t shift = units.size() - old.size();  // wraps for a shorter text, and adds back right
    size_t scanned = cuts[head], newBytes = 0;
    for (size_t i = head + 1; i < cuts.size(); ++i) {
      if (cuts[i] < old.size() - suffix) continue;
      if (splice == Splice::Utf8Triplets) {
        for (const size_t end = cuts[i] + shift; scanned < end; ++scanned) newBytes += utf8Length(units[scanned]);
        if (newBytes % 3 != 0) continue;
      }
      tail = i;
      keepsTail = cuts[i] < old.size();
      break;
    }
    form.unitCuts.assign(cuts.begin(), cuts.begin() + static_cast<std::ptrdiff_t>(head) + 1);
    form.outputCuts.assign(previous->outputCuts.begin(),
                           previous->outputCuts.begin() + static_cast<std::ptrdiff_t>(head) + 1);
    form.output.assign(previous->output, 0, previous->outputCuts[head]);
  } else {
    form.unitCuts.push_back(0);
    form.outputCuts.push_back(0);
  }

  const size_t unitShift = keepsTail ? units.size() - previous->input->units().size() : 0;
  const size_t middleEnd = keepsTail ? previous->unitCuts[tail] + unitShift : units.size();
  for (size_t start = form.unitCuts.back(); start < middleEnd;) {
    const size_t end = pieceEnd(units, start, middleEnd, splice, pieceUnits);
    std::optional<FieldText> piece = CodecHost::forThisThread().runDecoded(
        conversion.scriptEntry, std::u16string_view(units).substr(start, end - start), conversion.second,
        conversion.third, stop);
    if (!piece) return std::nullopt;
    form.output += *piece;
    form.unitCuts.push_back(end);
    form.outputCuts.push_back(form.output.size());
    start = end;
  }
  if (keepsTail) {
    const size_t outputShift = form.output.size() - previous->outputCuts[tail];
    form.output.append(previous->output, previous->outputCuts[tail]);
    for (size_t i = tail + 1; i < previous->unitCuts.size(); ++i) {
      form.unitCuts.push_back(previous->unitCuts[i] + unitShift);
      form.outputCuts.push_back(previous->outputCuts[i] + outputShift);
    }
  }
  return form;
}

}  // namespace varnelo
