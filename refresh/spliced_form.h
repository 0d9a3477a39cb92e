#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/registry/conversion_input.h"
#include "app/registry/field_registry.h"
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
};

// Pieces are converted one call each: small enough that an edit reconverts
// little, large enough that the calls' own cost stays small.
inline constexpr size_t SPLICE_PIECE_LENGTH = 4096;

// The form of input through conversion, reusing what `previous` (the form of
// an earlier text by the same conversion, if any) holds for the parts of the
// text an edit did not touch. New pieces are about pieceLength long. Nothing
// when the conversion fails.
std::optional<SplicedForm> convertSpliced(const Conversion& conversion, Splice splice,
                                          std::shared_ptr<const ConversionInput> input,
                                          const SplicedForm* previous, const StopRequest* stop = nullptr,
                                          size_t pieceLength = SPLICE_PIECE_LENGTH);

}  // namespace varnelo
