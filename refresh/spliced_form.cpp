#include "refresh/spliced_form.h"

#include <algorithm>
#include <type_traits>

#include "native/common_ends.h"
#include "app/registry/field_registry.h"
#include "native/codepage936.h"

namespace varnelo {
namespace {

size_t utf8Length(char16_t unit) { return unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3; }

// Where a conversion's input may be cut, over the sequence it is cut in: the
// UTF-16 units a script call receives, or the field text's bytes.
template <typename Sequence>
struct Cuts {
  const Sequence& text;
  Splice splice;

  bool allowedBefore(size_t i) const {
    if constexpr (std::is_same_v<Sequence, FieldText>) return i == text.size() || alwaysStartsCodePage936Character(static_cast<unsigned char>(text[i]));
    return true;
  }
  // The UTF-8 bytes of text[i], for Base64 (zero where they do not matter).
  size_t weight(size_t i) const {
    if constexpr (std::is_same_v<Sequence, std::u16string>)
      if (splice == Splice::Utf8Triplets) return utf8Length(text[i]);
    return 0;
  }
  // The end of the piece that starts at start, no further than limit: the
  // first allowed cut from start + length on.
  size_t pieceEnd(size_t start, size_t limit, size_t length) const {
    if (limit - start <= length) return limit;
    size_t end = start, bytes = 0;
    while (end < limit && (end - start < length || !allowedBefore(end) || bytes % 3 != 0)) bytes += weight(end++);
    return end;
  }
};

template <typename Sequence>
std::optional<SplicedForm> splice(const Sequence& text, const Sequence* old, const SplicedForm* previous,
                                  Splice rule, size_t pieceLength, const StopRequest* stop,
                                  const std::function<std::optional<FieldText>(size_t, size_t)>& convert) {
  const Cuts<Sequence> cuts{text, rule};
  SplicedForm form;
  size_t head = 0;        // the previous form's pieces before its cut `head` are kept
  size_t tail = 0;        // and so are those from its cut `tail` on, if keepsTail
  bool keepsTail = false;
  if (previous) {
    const std::vector<size_t>& oldCuts = previous->inputCuts;
    const auto [prefix, suffix] = commonEnds(*old, text);
    // The last old cut that the first difference leaves as it was: any cut up
    // to it in units, one before it in bytes (a byte cut is decided by the
    // byte after it). The end of the text is none (Base64 pads a last group).
    const size_t keptUpTo = std::is_same_v<Sequence, FieldText> && prefix > 0 ? prefix - 1 : prefix;
    head = static_cast<size_t>(std::upper_bound(oldCuts.begin(), oldCuts.end(), keptUpTo) - oldCuts.begin()) - 1;
    if (oldCuts.size() > 1) head = std::min(head, oldCuts.size() - 2);

    // The first old cut in the unchanged end whose new place is a cut too:
    // for Base64, the UTF-8 bytes from the kept head to it must be a multiple
    // of three in the new text as they are in the old.
    const size_t shift = text.size() - old->size();  // wraps for a shorter text, and adds back right
    size_t scanned = oldCuts[head], bytes = 0;
    for (size_t i = head + 1; i < oldCuts.size(); ++i) {
      if (oldCuts[i] < old->size() - suffix) continue;
      for (const size_t end = oldCuts[i] + shift; scanned < end; ++scanned) bytes += cuts.weight(scanned);
      if (bytes % 3 != 0) continue;
      tail = i;
      keepsTail = oldCuts[i] < old->size();
      break;
    }
    form.inputCuts.assign(oldCuts.begin(), oldCuts.begin() + static_cast<std::ptrdiff_t>(head) + 1);
    form.outputCuts.assign(previous->outputCuts.begin(),
                           previous->outputCuts.begin() + static_cast<std::ptrdiff_t>(head) + 1);
    form.output.assign(previous->output, 0, previous->outputCuts[head]);
  } else {
    form.inputCuts.push_back(0);
    form.outputCuts.push_back(0);
  }

  const size_t shift = keepsTail ? text.size() - old->size() : 0;
  const size_t middleEnd = keepsTail ? previous->inputCuts[tail] + shift : text.size();
  for (size_t start = form.inputCuts.back(); start < middleEnd;) {
    if (stop && stop->load()) return std::nullopt;
    const size_t end = cuts.pieceEnd(start, middleEnd, pieceLength);
    std::optional<FieldText> piece = convert(start, end);
    if (!piece) return std::nullopt;
    form.output += *piece;
    form.inputCuts.push_back(end);
    form.outputCuts.push_back(form.output.size());
    start = end;
  }
  if (keepsTail) {
    const size_t outputShift = form.output.size() - previous->outputCuts[tail];
    form.output.append(previous->output, previous->outputCuts[tail]);
    for (size_t i = tail + 1; i < previous->inputCuts.size(); ++i) {
      form.inputCuts.push_back(previous->inputCuts[i] + shift);
      form.outputCuts.push_back(previous->outputCuts[i] + outputShift);
    }
  }
  return form;
}

}  // namespace

std::optional<SplicedForm> convertSpliced(const Conversion& conversion, Splice rule,
                                          std::shared_ptr<const ConversionInput> input,
                                          const SplicedForm* previous, const StopRequest* stop,
                                          size_t pieceLength) {
  std::optional<SplicedForm> form;
  if (!cutsInPieces(rule)) {
    std::optional<FieldText> whole = tryConversion(conversion, *input, stop);
    if (!whole) return std::nullopt;
    form.emplace();
    form->output = std::move(*whole);
  } else if (conversion.scriptEntry) {
    // A script call receives the text decoded from code page 936: cut that.
    const std::u16string& units = input->units();
    form = splice<std::u16string>(
        units, previous ? &previous->input->units() : nullptr, previous, rule, pieceLength, stop,
        [&](size_t start, size_t end) {
          return CodecHost::forThisThread().runDecoded(conversion.scriptEntry,
                                                       std::u16string_view(units).substr(start, end - start),
                                                       conversion.second, conversion.third, stop);
        });
  } else {
    const FieldText& bytes = input->bytes();
    form = splice<FieldText>(bytes, previous ? &previous->input->bytes() : nullptr, previous, rule, pieceLength, stop,
                             [&](size_t start, size_t end) {
                               return tryConversion(conversion, ConversionInput(bytes.substr(start, end - start)), stop);
                             });
  }
  if (form) form->input = std::move(input);
  return form;
}

}  // namespace varnelo
