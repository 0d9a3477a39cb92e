// One conversion direction of one field, chosen by VARNELO_FUZZ_TARGET
// ("9-encode", "17-decode", ...). Beyond not crashing, a result must be a valid
// field text, a second call must give the same result, and the encoders that
// promise it must decode back to the text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "registry/field_registry.h"
#include "native/codepage936.h"
#include "tests/fuzz/field_target.h"

namespace varnelo {
namespace {

struct Target {
  const ConversionField* row = nullptr;
  bool encode = true;
};

Target target;

bool isPlainCodePage936(const FieldText& text) {
  return encodeCp936(decodeCp936(text)) == text && decodeCp936(text).find(u'\uFFFD') == std::u16string::npos;
}

[[noreturn]] void fail(const char* what, const FieldText& input, const FieldText& output) {
  std::fprintf(stderr, "%s\ninput (%zu bytes), output (%zu bytes)\n", what, input.size(), output.size());
  std::abort();
}

}  // namespace
}  // namespace varnelo

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  using namespace varnelo;
  const FieldTarget named =
      fieldTargetFromEnvironment("%d-%15s", "Set VARNELO_FUZZ_TARGET to FIELD-encode or FIELD-decode, FIELD 2 to 18.");
  target.row = &fieldRow(named.field);
  target.encode = named.encode;
  if (!target.encode && !target.row->decode.exists()) {
    std::fprintf(stderr, "Field %d has no decode.\n", named.field);
    std::exit(2);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace varnelo;
  const FieldText input = asFieldText(std::string(reinterpret_cast<const char*>(data), size));
  const Conversion& conversion = target.encode ? target.row->encode : target.row->decode;

  const FieldText output = runConversion(conversion, input);
  if (output.find('\0') != std::string::npos) fail("result holds a NUL byte", input, output);
  if (runConversion(conversion, input) != output) fail("a second call gave another result", input, output);

  if (target.encode && target.row->traits.roundTrips && isPlainCodePage936(input)) {
    const FieldText back = runConversion(target.row->decode, output);
    if (back != input) fail("the encoding does not decode back to the text", input, back);
  }
  return 0;
}
