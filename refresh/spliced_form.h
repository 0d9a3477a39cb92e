#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "registry/conversion_input.h"
#include "registry/field_registry.h"
#include "codec_host/codec_host.h"
#include "native/field_text.h"

namespace varnelo {

// A text's form worked out in pieces, the input cut where the conversion allows.
// The form of an edited text is spliced together from the pieces the edit
// left alone and the new form of what lies between them.
struct SplicedForm {
  std::shared_ptr<const ConversionInput> input;
  // Piece boundaries in the input, from 0 to its length: in the UTF-16 units a
  // script call receives, or in the field text's bytes for a native conversion.
  std::vector<size_t> inputCuts;
  std::vector<size_t> outputCuts;  // the same boundaries in the output
  FieldText output;
  // For Base64: the UTF-8 bytes before every inner cut are `alignment` more
  // than a multiple of three. Only alignment 0's output is the text's form;
  // in the others the first piece is padded, and only later pieces are reused.
  size_t alignment = 0;
  size_t piecesConverted = 0;  // by the splice that made it; the other pieces were kept
  // False for a form in another alignment worked out only up to its last cut
  // so far (the output ends there).
  bool complete = true;
};

// One text's Base64 form in all three alignments, by alignment (0 is the
// form shown). An edit that shifts the bytes after it by one or two finds its
// unchanged end converted already, cut where the new text allows, in one of them.
struct AlignedForms {
  std::array<std::shared_ptr<const SplicedForm>, 3> forms;
  // While some of the forms are incomplete: the complete forms of an earlier
  // text that they were spliced from, whose unchanged ends they take once
  // their pieces reach them.
  std::vector<std::shared_ptr<const SplicedForm>> tails;
};

constexpr bool keepsOtherAlignments(Splice splice) { return splice == Splice::Utf8Triplets; }

// Pieces are converted one call each: small enough that an edit reconverts
// little, large enough that the calls' own cost stays small.
inline constexpr size_t SPLICE_PIECE_LENGTH = 4096;
// The stretch an edit leaves between kept pieces, when at most two pieces
// long, is cut this many times finer: typing goes on where it was, so the
// next keystroke there reconverts an eighth of a piece, where the calls' cost
// matters less than the wait.
inline constexpr size_t EDIT_PIECES_PER_PIECE = 8;

// The form of input through conversion, reusing what `previous` (the form of
// an earlier text by the same conversion, if any) and `aligned` (an earlier
// text's forms in every alignment, if known) hold for the parts of the text an
// edit did not touch. New pieces are about pieceLength long. Nothing when the
// conversion fails; where a form converted whole fails, *failure says why.
std::optional<SplicedForm> convertSpliced(const Conversion& conversion, Splice splice,
                                          std::shared_ptr<const ConversionInput> input,
                                          const SplicedForm* previous, const StopRequest* stop = nullptr,
                                          size_t pieceLength = SPLICE_PIECE_LENGTH,
                                          const AlignedForms* aligned = nullptr,
                                          std::optional<CallFailure>* failure = nullptr);

// The form of input's first piece alone, which begins its whole form: a long
// text's first screen, shown before the rest is worked out. A conversion that
// is never cut converts a piece cut as if it were (before a byte below 0x40):
// close to the beginning of its form (a byte list closes its brace there).
std::optional<FieldText> convertFirstPiece(const Conversion& conversion, Splice splice,
                                           std::shared_ptr<const ConversionInput> input,
                                           const StopRequest* stop = nullptr,
                                           size_t pieceLength = SPLICE_PIECE_LENGTH);

// `form` (a Base64 form in alignment 0) with its text's forms in the other
// two alignments, spliced from `earlier` where given, else converted anew.
// Each stops converting once about maxLength units are converted, and may be left incomplete, to be
// carried on by the next call with this result as `earlier`.
std::optional<AlignedForms> convertAlignments(const Conversion& conversion, std::shared_ptr<const SplicedForm> form,
                                              const AlignedForms* earlier, const StopRequest* stop = nullptr,
                                              size_t pieceLength = SPLICE_PIECE_LENGTH,
                                              size_t maxLength = SIZE_MAX);

// Whether `aligned` holds every alignment of form's text, complete.
bool alignsCompletely(const AlignedForms* aligned, const std::shared_ptr<const SplicedForm>& form);

}  // namespace varnelo
