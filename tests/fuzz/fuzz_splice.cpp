// An edit of a text, spliced: the fuzzer's first byte picks one field whose
// form is kept in pieces and the piece length; the rest is an old text and a
// new one (split at the first 0xFF 0xFE 0xFD, else the new one is the old one
// with the rest's first byte appended). The form spliced from the old text's
// form (for Base64, its forms in every alignment) must be exactly the whole
// conversion of the new text. One field per
// input and short pieces keep each input to a few script calls, so that a
// short run meets thousands of edits.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "registry/field_registry.h"
#include "codec_host/codec_host.h"
#include "refresh/spliced_form.h"

namespace {

const std::vector<const varnelo::ConversionField*>& rowsCutInPieces() {
  static const std::vector<const varnelo::ConversionField*> rows = [] {
    std::vector<const varnelo::ConversionField*> found;
    for (const varnelo::ConversionField& row : varnelo::FIELD_REGISTRY)
      if (varnelo::cutsInPieces(row.splice)) found.push_back(&row);
    return found;
  }();
  return rows;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace varnelo;
  if (size == 0) return 0;
  const std::vector<const ConversionField*>& rows = rowsCutInPieces();
  const ConversionField& row = *rows[data[0] % rows.size()];
  // Pieces of a few characters, so that short inputs meet many cuts.
  const size_t piece = 1 + data[0] / rows.size() % 7;
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const size_t split = bytes.find("\xFF\xFE\xFD");
  const FieldText old = asFieldText(split == std::string::npos ? bytes : bytes.substr(0, split));
  const FieldText now = split == std::string::npos ? asFieldText(bytes + bytes.substr(0, 1))
                                                   : asFieldText(bytes.substr(split + 3));
  std::optional<SplicedForm> before =
      convertSpliced(row.encode, row.splice, std::make_shared<const ConversionInput>(old), nullptr, nullptr, piece);
  // Base64 splices from the old text's forms in every alignment too.
  std::optional<AlignedForms> aligned;
  if (before && keepsOtherAlignments(row.splice))
    aligned = convertAlignments(row.encode, std::make_shared<const SplicedForm>(*before), nullptr, nullptr, piece);
  auto input = std::make_shared<const ConversionInput>(now);
  std::optional<SplicedForm> after = convertSpliced(row.encode, row.splice, input, before ? &*before : nullptr,
                                                    nullptr, piece, aligned ? &*aligned : nullptr);
  if (!after || after->output != runConversion(row.encode, now)) {
    std::fprintf(stderr, "field %d: the spliced form is not the whole conversion\n", row.number);
    std::abort();
  }
  if (!aligned) return 0;
  // The new text's other alignments: from the first inner cut on, each is the
  // conversion of the rest of the text.
  aligned = convertAlignments(row.encode, std::make_shared<const SplicedForm>(*after), &*aligned, nullptr, piece);
  if (!aligned) return 0;
  for (size_t alignment : {1, 2}) {
    const SplicedForm& other = *aligned->forms[alignment];
    if (other.inputCuts.size() < 3) continue;
    const std::optional<FieldText> rest = CodecHost::forThisThread().runDecoded(
        row.encode.scriptEntry, std::u16string_view(input->units()).substr(other.inputCuts[1]), row.encode.second,
        row.encode.third);
    if (rest != other.output.substr(other.outputCuts[1])) {
      std::fprintf(stderr, "field %d: alignment %zu is not the conversion of its pieces\n", row.number, alignment);
      std::abort();
    }
  }
  return 0;
}
