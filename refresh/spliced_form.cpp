#include "refresh/spliced_form.h"

#include <algorithm>
#include <type_traits>

#include "native/common_ends.h"
#include "registry/field_registry.h"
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
  // Base64 is cut by the UTF-8 bytes before a cut; other conversions never count them.
  bool countsBytes() const { return std::is_same_v<Sequence, std::u16string> && splice == Splice::Utf8Triplets; }
  // The UTF-8 bytes of text[i], for Base64 (zero where they do not matter).
  size_t weight(size_t i) const {
    if constexpr (std::is_same_v<Sequence, std::u16string>)
      if (countsBytes()) return utf8Length(text[i]);
    return 0;
  }
  // The UTF-8 bytes of text[from, to), modulo three.
  size_t residue(size_t from, size_t to) const {
    if (!countsBytes()) return 0;
    size_t bytes = 0;
    for (size_t i = from; i < to; ++i) bytes += weight(i);
    return bytes % 3;
  }
  // The end of the piece that starts at start (with `startResidue` UTF-8
  // bytes before it, modulo three), no further than limit: the first allowed
  // cut from start + length on with `alignment` bytes before it.
  size_t pieceEnd(size_t start, size_t limit, size_t length, size_t startResidue, size_t alignment) const {
    if (limit - start <= length) return limit;
    // No bytes to count: the first allowed cut from start + length on.
    if (!countsBytes() && startResidue % 3 == alignment) {
      size_t end = start + length;
      while (end < limit && !allowedBefore(end)) ++end;
      return end;
    }
    size_t end = start, bytes = startResidue;
    while (end < limit && (end - start < length || !allowedBefore(end) || bytes % 3 != alignment)) bytes += weight(end++);
    return end;
  }
};

// The sequence a conversion is cut in: the UTF-16 units a script call
// receives, or the field text's bytes.
template <typename Sequence>
const Sequence& cutSequence(const ConversionInput& input) {
  if constexpr (std::is_same_v<Sequence, FieldText>)
    return input.bytes();
  else
    return input.units();
}

// The earlier forms that a splice may take pieces from; each may be of
// another earlier text.
struct Earlier {
  const SplicedForm* head = nullptr;             // in the alignment being made: its pieces before the edit
  std::vector<const SplicedForm*> tailSources;  // any alignment: their pieces after the edit
};

template <typename Sequence>
std::optional<SplicedForm> splice(const Sequence& text, const Earlier& earlier, size_t alignment, Splice rule,
                                  size_t pieceLength, size_t maxLength, const StopRequest* stop,
                                  const std::function<std::optional<FieldText>(size_t, size_t)>& convert) {
  const Cuts<Sequence> cuts{text, rule};
  SplicedForm form;
  form.alignment = alignment;
  form.inputCuts.push_back(0);
  form.outputCuts.push_back(0);

  // What the text shares with an earlier text, worked out once per text
  // however many of the earlier forms are of it.
  struct Shared {
    const ConversionInput* input;
    size_t prefix, suffix;
    size_t moved;  // how many UTF-8 bytes more (modulo three) the shared end has before it here than there
  };
  std::vector<Shared> shared;
  const auto sharedWith = [&](const SplicedForm& earlierForm) {
    for (const Shared& known : shared)
      if (known.input == earlierForm.input.get()) return known;
    const Sequence& old = cutSequence<Sequence>(*earlierForm.input);
    const auto [prefix, suffix] = commonEnds(old, text);
    const Cuts<Sequence> oldText{old, rule};
    const size_t moved =
        (cuts.residue(prefix, text.size() - suffix) + 3 - oldText.residue(prefix, old.size() - suffix)) % 3;
    return shared.emplace_back(Shared{earlierForm.input.get(), prefix, suffix, moved});
  };

  if (const SplicedForm* previous = earlier.head) {
    const size_t prefix = sharedWith(*previous).prefix;
    const std::vector<size_t>& oldCuts = previous->inputCuts;
    // The last old cut that the first difference leaves as it was: any cut up
    // to it in units, one before it in bytes (a byte cut is decided by the
    // byte after it). The end of the text is none (Base64 pads a last group).
    const size_t keptUpTo = std::is_same_v<Sequence, FieldText> && prefix > 0 ? prefix - 1 : prefix;
    size_t head = static_cast<size_t>(std::upper_bound(oldCuts.begin(), oldCuts.end(), keptUpTo) - oldCuts.begin()) - 1;
    if (previous->complete && oldCuts.size() > 1) head = std::min(head, oldCuts.size() - 2);
    form.inputCuts.assign(oldCuts.begin(), oldCuts.begin() + static_cast<std::ptrdiff_t>(head) + 1);
    form.outputCuts.assign(previous->outputCuts.begin(),
                           previous->outputCuts.begin() + static_cast<std::ptrdiff_t>(head) + 1);
  }
  const size_t headEnd = form.inputCuts.back();
  const std::string_view headOutput =
      earlier.head ? std::string_view(earlier.head->output).substr(0, form.outputCuts.back()) : std::string_view();

  // The inner cut of an earlier form, in the end that text shares with this
  // one, with the earliest new place at or after the head whose UTF-8 bytes
  // before it have this form's alignment.
  const SplicedForm* tailSource = nullptr;
  size_t tail = 0;
  size_t tailPlace = text.size();
  for (const SplicedForm* source : earlier.tailSources) {
    const Sequence& old = cutSequence<Sequence>(*source->input);
    const Shared ends = sharedWith(*source);
    if ((source->alignment + ends.moved) % 3 != alignment) continue;
    const std::vector<size_t>& oldCuts = source->inputCuts;
    // A place p here is p - text.size() + old.size() there.
    const size_t fromHead = headEnd + old.size() >= text.size() ? headEnd + old.size() - text.size() : 0;
    const auto first = std::find_if(std::lower_bound(oldCuts.begin(), oldCuts.end(), std::max(old.size() - ends.suffix, fromHead)),
                                    oldCuts.end(), [](size_t cut) { return cut > 0; });
    if (first == oldCuts.end() || *first >= old.size()) continue;
    const size_t place = *first + text.size() - old.size();
    if (place < tailPlace) {
      tailSource = source;
      tail = static_cast<size_t>(first - oldCuts.begin());
      tailPlace = place;
    }
  }

  // A form of megabytes should hold no more memory than it needs: the output
  // is reserved for the length the first new piece suggests, and trimmed
  // if that was far too much.
  form.output.append(headOutput);
  const auto reserveFor = [&](const FieldText& firstPiece, size_t pieceUnits) {
    const bool wholeStretch = tailPlace - headEnd <= maxLength;  // else it stops after about maxLength
    const size_t units = wholeStretch ? tailPlace - headEnd : maxLength + pieceUnits;
    const size_t stretch = units * firstPiece.size() / std::max<size_t>(pieceUnits, 1);
    const size_t tailLength = wholeStretch && tailSource ? tailSource->output.size() - tailSource->outputCuts[tail] : 0;
    form.output.reserve(form.output.size() + stretch + stretch / 16 + tailLength);
  };
  const auto assemble = [&](std::string_view tailOutput) {
    form.output.append(tailOutput);
    if (form.output.capacity() - form.output.size() > form.output.size() / 8) form.output.shrink_to_fit();
    return std::move(form);
  };

  const bool editStretch = tailSource && tailPlace - headEnd <= 2 * pieceLength;
  const size_t newPieceLength = editStretch ? std::max<size_t>(1, pieceLength / EDIT_PIECES_PER_PIECE) : pieceLength;
  for (size_t start = headEnd; start < tailPlace;) {
    if (stop && stop->load()) return std::nullopt;
    if (start - headEnd >= maxLength) {
      form.complete = false;
      return assemble({});
    }
    const size_t end = cuts.pieceEnd(start, tailPlace, newPieceLength, start == 0 ? 0 : alignment, alignment);
    std::optional<FieldText> piece = convert(start, end);
    if (!piece) return std::nullopt;
    if (form.piecesConverted++ == 0) reserveFor(*piece, end - start);
    form.output += *piece;
    form.inputCuts.push_back(end);
    form.outputCuts.push_back(form.output.size());
    start = end;
  }
  if (!tailSource) return assemble({});
  const size_t shift = tailPlace - tailSource->inputCuts[tail];  // wraps for a shorter text, and adds back right
  const size_t outputShift = form.outputCuts.back() - tailSource->outputCuts[tail];
  for (size_t i = tail + 1; i < tailSource->inputCuts.size(); ++i) {
    form.inputCuts.push_back(tailSource->inputCuts[i] + shift);
    form.outputCuts.push_back(tailSource->outputCuts[i] + outputShift);
  }
  return assemble(std::string_view(tailSource->output).substr(tailSource->outputCuts[tail]));
}

std::optional<SplicedForm> convertInAlignment(const Conversion& conversion, Splice rule,
                                              std::shared_ptr<const ConversionInput> input, const Earlier& earlier,
                                              size_t alignment, const StopRequest* stop, size_t pieceLength,
                                              size_t maxLength = SIZE_MAX,
                                              std::optional<CallFailure>* failure = nullptr) {
  std::optional<SplicedForm> form;
  if (!cutsInPieces(rule)) {
    std::variant<FieldText, CallFailure> whole = convert(conversion, *input, stop);
    if (const auto* cause = std::get_if<CallFailure>(&whole)) {
      if (failure) *failure = *cause;
      return std::nullopt;
    }
    form.emplace();
    form->output = std::move(std::get<FieldText>(whole));
  } else if (conversion.scriptEntry) {
    // A script call receives the text decoded from code page 936: cut that.
    const std::u16string& units = input->units();
    form = splice<std::u16string>(units, earlier, alignment, rule, pieceLength, maxLength, stop, [&](size_t start, size_t end) {
      return convertUnits(conversion, std::u16string_view(units).substr(start, end - start), stop);
    });
  } else {
    const FieldText& bytes = input->bytes();
    form = splice<FieldText>(bytes, earlier, alignment, rule, pieceLength, maxLength, stop, [&](size_t start, size_t end) {
      return tryConversion(conversion, ConversionInput(bytes.substr(start, end - start)), stop);
    });
  }
  if (form) form->input = std::move(input);
  return form;
}

// Complete forms only: an incomplete one says nothing of the text after its
// last cut. An incomplete set passes on the earlier forms it was spliced
// from, newest first, two texts' worth at most, so that typing on while the
// alignments catch up holds no more.
constexpr size_t TAIL_SOURCES_KEPT = 6;

std::vector<std::shared_ptr<const SplicedForm>> tailSources(const AlignedForms* aligned) {
  std::vector<std::shared_ptr<const SplicedForm>> sources;
  if (!aligned) return sources;
  const auto add = [&](const std::shared_ptr<const SplicedForm>& form) {
    if (form && form->complete && sources.size() < TAIL_SOURCES_KEPT &&
        std::find(sources.begin(), sources.end(), form) == sources.end())
      sources.push_back(form);
  };
  for (const auto& form : aligned->forms) add(form);
  for (const auto& form : aligned->tails) add(form);
  return sources;
}

void addTailSources(std::vector<const SplicedForm*>& sources, const AlignedForms* aligned) {
  for (const auto& form : tailSources(aligned)) sources.push_back(form.get());
}

}  // namespace

std::optional<SplicedForm> convertSpliced(const Conversion& conversion, Splice rule,
                                          std::shared_ptr<const ConversionInput> input,
                                          const SplicedForm* previous, const StopRequest* stop,
                                          size_t pieceLength, const AlignedForms* aligned,
                                          std::optional<CallFailure>* failure) {
  Earlier earlier{previous, {}};
  if (previous) earlier.tailSources.push_back(previous);
  addTailSources(earlier.tailSources, aligned);
  return convertInAlignment(conversion, rule, std::move(input), earlier, 0, stop, pieceLength, SIZE_MAX, failure);
}

std::optional<FieldText> convertFirstPiece(const Conversion& conversion, Splice rule,
                                           std::shared_ptr<const ConversionInput> input, const StopRequest* stop,
                                           size_t pieceLength) {
  std::optional<SplicedForm> form = convertInAlignment(conversion, cutsInPieces(rule) ? rule : Splice::Characters,
                                                       std::move(input), {}, 0, stop, pieceLength, pieceLength);
  if (!form) return std::nullopt;
  return std::move(form->output);
}

std::optional<AlignedForms> convertAlignments(const Conversion& conversion, std::shared_ptr<const SplicedForm> form,
                                              const AlignedForms* earlier, const StopRequest* stop,
                                              size_t pieceLength, size_t maxLength) {
  AlignedForms aligned;
  const std::vector<std::shared_ptr<const SplicedForm>> tails = tailSources(earlier);
  for (size_t alignment : {1, 2}) {
    const std::shared_ptr<const SplicedForm> known = earlier ? earlier->forms[alignment] : nullptr;
    if (known && known->complete && known->input == form->input) {
      aligned.forms[alignment] = known;
      continue;
    }
    Earlier sources{known.get(), {}};
    for (const auto& tail : tails) sources.tailSources.push_back(tail.get());
    std::optional<SplicedForm> other =
        convertInAlignment(conversion, Splice::Utf8Triplets, form->input, sources, alignment, stop, pieceLength,
                           maxLength);
    if (!other) return std::nullopt;
    if (!other->complete) aligned.tails = tails;
    aligned.forms[alignment] = std::make_shared<const SplicedForm>(std::move(*other));
  }
  aligned.forms[0] = std::move(form);
  return aligned;
}

bool alignsCompletely(const AlignedForms* aligned, const std::shared_ptr<const SplicedForm>& form) {
  return aligned && aligned->forms[0] == form &&
         std::all_of(aligned->forms.begin(), aligned->forms.end(), [](const auto& other) { return other->complete; });
}

}  // namespace varnelo
