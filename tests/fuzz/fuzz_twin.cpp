// One conversion direction of one field against its native twin, chosen by
// VARNELO_FUZZ_TARGET ("twin-9-encode", "twin-12-decode", ...): the twin that
// twinOf names for the field's entry point and the codec library get the same
// three arguments, and the first difference in their results is a fault.
//
// The first byte of an input says how the rest becomes the text:
//   0 mod 3  code page 936 bytes, decoded as a field text is
//   1 mod 3  UTF-16LE units, any unit (lone surrogates, U+0000, U+FEFF, ...)
//   2 mod 3  each byte picks a character from the forms' own alphabet, so that
//            escapes, words, white space and signs meet often
// Every 256th text is also tried repeated to 2048 to 10208 units: forms past
// the library's blocks of 4096 and 8192 pieces. Only now and then, as the
// library takes about a microsecond a unit.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <variant>

#include "codec_host/codec_host.h"
#include "codec_library/codec_library_source.h"
#include "native/codepage936.h"
#include "registry/field_registry.h"
#include "script_twins/twin_table.h"
#include "tests/fuzz/field_target.h"

namespace varnelo {
namespace {

struct Target {
  const Conversion* conversion = nullptr;
  ScriptTwin twin = nullptr;
  std::u16string second, third;
  unsigned inputs = 0;
};

Target target;

// The library runs each call in a fresh environment, and executing it again
// costs more than converting a short text: the inputs go to one kept
// environment, every 64th and any that differs to the program's own host.
CodecHost& keptLibrary() {
  static CodecHost host(CODEC_LIBRARY_SOURCE,
                        LazyScript{CODEC_MAP_SOURCE, {std::begin(CODEC_MAP_GLOBALS), std::end(CODEC_MAP_GLOBALS)}},
                        CodecHost::DEFAULT_MEMORY_LIMIT, CodecHost::Environments::OneKept);
  return host;
}

std::variant<std::u16string, CallFailure> libraryResult(const std::u16string& text, bool freshEnvironment) {
  CodecHost& host = freshEnvironment ? CodecHost::forThisThread() : keptLibrary();
  return host.call(target.conversion->scriptEntry, text, target.second, target.third);
}

// The first difference between the twin's result and the library's, or nothing.
const char* difference(const TwinResult& twin, const std::variant<std::u16string, CallFailure>& library) {
  if (const auto* failure = std::get_if<CallFailure>(&library)) {
    if (*failure == CallFailure::TooLongForForm && std::holds_alternative<TwinFormTooShort>(twin)) return nullptr;
    return "the library failed where the twin did not";
  }
  if (std::holds_alternative<TwinFormTooShort>(twin)) return "the twin refused a text the library converted";
  if (std::get<std::u16string>(twin) != std::get<std::u16string>(library)) return "the results";
  return nullptr;
}

constexpr char16_t FORM_ALPHABET[] = {
    u'=', u'%', u'\\', u'x', u'X', u'?', u'_', u'*', u'-', u'+', u' ', u'\t', u'\r', u'\n', u'\v', u'\f',
    u'0', u'1', u'3', u'4', u'7', u'8', u'9', u'A', u'B', u'C', u'D', u'E', u'F', u'G', u'Z', u'a',
    u'b', u'c', u'e', u'f', u'g', u'q', u'Q', u'u', u'U', u'/', u'8', u'T', u'-', u'=', u'?', u'%',
    0x00A0, 0x3000, 0x2028, 0x2029, 0x180E, 0xFEFF, 0x1680, 0x2000, 0x200A, 0x200B, 0x205F, 0x0085,
    0x00E9, 0x00FF, 0x0100, 0x4E2D, 0xD800, 0xDC00, 0xDBFF, 0xDFFF, 0xFFFF, 0x0000, 0x0080, 0x00C3};

std::u16string textOf(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return {};
  const std::uint8_t mode = data[0];
  const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  std::u16string text;
  switch (mode % 3) {
    case 0:
      return decodeCp936(asFieldText(rest));
    case 1:
      for (std::size_t i = 0; i + 1 < rest.size(); i += 2)
        text.push_back(static_cast<char16_t>(static_cast<unsigned char>(rest[i]) |
                                             (static_cast<unsigned char>(rest[i + 1]) << 8)));
      return text;
    default:
      for (const char byte : rest) text.push_back(FORM_ALPHABET[static_cast<unsigned char>(byte) % std::size(FORM_ALPHABET)]);
      return text;
  }
}

std::u16string repeated(const std::u16string& text, std::size_t length) {
  std::u16string repeats;
  while (repeats.size() < length) repeats += text;
  return repeats;
}

[[noreturn]] void fail(const char* what, const std::u16string& text) {
  std::fprintf(stderr, "twin and library differ: %s\ntext (%zu units, repeated from the input's if longer):", what,
               text.size());
  for (std::size_t i = 0; i < text.size() && i < 64; ++i) std::fprintf(stderr, " %04X", static_cast<unsigned>(text[i]));
  std::fprintf(stderr, "\n");
  std::abort();
}

// The twin and the library on one text: a difference is a fault, unless only
// the kept environment shows it.
void check(const std::u16string& text, bool fresh) {
  const TwinResult twin = target.twin(text, target.second, target.third);
  if (std::holds_alternative<TwinDeclines>(twin)) return;
  const char* what = difference(twin, libraryResult(text, fresh));
  if (!what) return;
  if (!fresh && !difference(twin, libraryResult(text, true))) {
    std::fprintf(stderr, "the library's kept environment differs from a fresh one\n");
    std::abort();
  }
  fail(what, text);
}

}  // namespace
}  // namespace varnelo

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  using namespace varnelo;
  const FieldTarget named =
      fieldTargetFromEnvironment("twin-%d-%15s", "Set VARNELO_FUZZ_TARGET to twin-FIELD-encode or twin-FIELD-decode.");
  const ConversionField& row = fieldRow(named.field);
  target.conversion = named.encode ? &row.encode : &row.decode;
  target.twin = target.conversion->scriptEntry ? twinOf(target.conversion->scriptEntry) : nullptr;
  if (!target.twin) {
    std::printf("no twin for %s\n", std::getenv("VARNELO_FUZZ_TARGET"));
    std::exit(0);
  }
  target.second = decodeCp936(target.conversion->second);
  target.third = decodeCp936(target.conversion->third);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace varnelo;
  const std::u16string text = textOf(data, size);
  const bool fresh = ++target.inputs % 64 == 0;
  check(text, fresh);
  if (target.inputs % 256 == 0 && !text.empty()) check(repeated(text, 2048 + target.inputs / 256 % 256 * 32), false);
  return 0;
}
