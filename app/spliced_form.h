#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/conversion_input.h"
#include "codec_host/codec_host.h"
#include "native/field_text.h"

namespace varnelo {

struct Conversion;

// Where a conversion's input may be cut so that the form of the whole is the
// forms of the pieces one after another.
enum class Splice {
  Whole,         // nowhere: always converted whole
  Characters,    // between any two characters (a native conversion: before a byte below 0x40)
  Utf8Triplets,  // where the UTF-8 bytes before the cut are a multiple of three (Base64)
};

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
                                          const SplicedForm* previous, const StopFlag* stop = nullptr,
                                          size_t pieceLength = SPLICE_PIECE_LENGTH);

}  // namespace varnelo
