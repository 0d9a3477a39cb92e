// An edit of a text, spliced: the fuzzer's bytes are an old text and a new
// one (split at the first 0xFF 0xFE 0xFD, else the new one is the old one
// with the input's first byte appended). For every field whose form is kept
// in pieces, the form spliced from the old text's form must be exactly the
// whole conversion of the new text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/registry/field_registry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace varnelo;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const size_t split = bytes.find("\xFF\xFE\xFD");
  const FieldText old = asFieldText(split == std::string::npos ? bytes : bytes.substr(0, split));
  const FieldText now = split == std::string::npos ? asFieldText(bytes + bytes.substr(0, 1))
                                                   : asFieldText(bytes.substr(split + 3));
  for (const ConversionField& row : FIELD_REGISTRY) {
    if (!cutsInPieces(row.splice)) continue;
    // Pieces of a few characters, so that short inputs meet many cuts.
    const size_t piece = 1 + size % 7;
    std::optional<SplicedForm> before =
        convertSpliced(row.encode, row.splice, std::make_shared<const ConversionInput>(old), nullptr, nullptr, piece);
    std::optional<SplicedForm> after =
        convertSpliced(row.encode, row.splice, std::make_shared<const ConversionInput>(now), before ? &*before : nullptr,
                       nullptr, piece);
    if (!after || after->output != runConversion(row.encode, now)) {
      std::fprintf(stderr, "field %d: the spliced form is not the whole conversion\n", row.number);
      std::abort();
    }
  }
  return 0;
}
