/*
 * Defines the table of conversion fields and the calls that run a field's conversion on a text.
 * Each conversion is either a script entry with up to two arguments or a native function.
 * callScript sends a script entry to its twin when one is set and reference mode is off, and to
 * the calling thread's codec host otherwise. A script's UTF-16 result is cut at its first NUL and
 * encoded to code page 936, the form every field text takes. convert reports why a call failed,
 * tryConversion and its wrappers drop the reason, and decodeWithAccount pairs a decode's result
 * with an account of what it read, while findField and drawnLabel look up rows and show their
 * labels.
 */
#include "registry/field_registry.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

#include "codec_host/codec_host.h"
#include "native/byte_list.h"
#include "native/chinese_variants.h"
#include "native/codepage936.h"
#include "native/hex_text.h"
#include "script_twins/twin_table.h"

namespace varnelo {
namespace {

// callScript runs entry and decodes second and third from code page 936 on every call, passing
// them as its further arguments; the null native function is never called on this path.
Conversion script(const char* entry, const char* second = "", const char* third = "") {
  return Conversion{entry, second, third, nullptr};
}

// With no script entry, convert, decodeWithAccount and tryConversionKeepingCharacters call the
// function on the input, and runsNatively is true whatever the reference mode.
Conversion native(NativeConversion function) { return Conversion{nullptr, "", "", function}; }

// A script conversion whose twin is proven: its differential fuzzer ran clean
// for at least a million inputs (the counts are in docs/architecture.md).
Conversion proven(Conversion conversion) {
  // callScript tries this twin before the codec library whenever reference mode is off.
  conversion.twin = twinOf(conversion.scriptEntry);
  return conversion;
}

// reading names the form that decodeWithAccount's accounts expect; scriptInput, when set, rewrites
// the units that callScript hands to the script or its twin.
Conversion decoding(Conversion conversion, FormReading reading, ScriptInput scriptInput = nullptr) {
  conversion.reading = reading;
  conversion.scriptInput = scriptInput;
  return conversion;
}
using enum FormReading;

// The default Conversion fills both slots of field 1 and the decoding slot of field 6.
const Conversion NONE{};
constexpr Splice WHOLE = Splice::Whole, CHARACTERS = Splice::Characters, UTF8_TRIPLETS = Splice::Utf8Triplets;
const Wrapping NO_WRAPPING{};
// Field 12 is field 9's Base64 as one encoded word.
const Wrapping MIME_WORD_AROUND_BASE64{9, "=?UTF-8?B?", "?="};
// Field 12 is the only row that takes this splice, beside its wrapping around field 9.
constexpr Splice AS_WRAPPED = Splice::AsWrapped;
const Detection NOT_DETECTED{};

// The native conversions read the field text's code page 936 bytes, or its UTF-8 form where they
// name it; those that ignore the stop request are still covered by convert's check of it after
// they return.
FieldText traditionalOfText(const ConversionInput& input, const StopRequest*) { return toTraditionalChinese(input.bytes()); }
FieldText simplifiedOfText(const ConversionInput& input, const StopRequest*) { return toSimplifiedChinese(input.bytes()); }
// Returns the input's UTF-8 form, which is worked out once and shared by every field that reads
// it.
FieldText utf8OfText(const ConversionInput& input, const StopRequest*) { return input.utf8(); }
// Field 15's decoding reads the field's bytes as UTF-8 and writes them back as code page 936 text.
FieldText textOfUtf8(const ConversionInput& input, const StopRequest*) { return utf8ToGbk(input.bytes()); }
FieldText utf16leOfBytes(const ConversionInput& input, const StopRequest* stop) {
  return utf16leBytesToGbk(input.bytes(), stop);
}
FieldText textOfUtf16le(const ConversionInput& input, const StopRequest*) {
  return asFieldText(gbkToUtf16leBytes(input.bytes()));
}
FieldText byteListOfText(const ConversionInput& input, const StopRequest* stop) {
  return bytesToByteList(input.bytes(), stop);
}
FieldText textOfByteList(const ConversionInput& input, const StopRequest* stop) {
  return asFieldText(byteListToBytes(input.bytes(), stop));
}
FieldText utf8HexOfText(const ConversionInput& input, const StopRequest*) { return bytesToHexText(input.utf8()); }
FieldText textOfUtf8Hex(const ConversionInput& input, const StopRequest*) {
  // The hex digits become bytes first, and those bytes are then read as UTF-8; neither step is
  // given the stop request.
  return utf8ToGbk(asFieldText(hexTextToBytes(input.bytes())));
}

}  // namespace

// clang-format off
const std::array<ConversionField, FIELD_COUNT> FIELD_REGISTRY{{
  {1,  "编辑框1",  {16, 25, 392, 72},   "标签1",  "文本",                   {19, 5, 133, 17},   "",                 "",
       NONE, NONE, NO_WRAPPING, WHOLE, 0, {},
       NOT_DETECTED,
       "The plain text. "
       "Editing it recomputes every other field; editing another field decodes that field into this one.",
       "plain text"},
  {2,  "编辑框2",  {16, 132, 392, 72},  "标签2",  "\\uXXXX",                {19, 112, 133, 17}, "utf16-escape",     "",
       proven(script("escapeToUtf16")), decoding(proven(script("unescapeFromUtf16")), Utf16Escapes), NO_WRAPPING, CHARACTERS, 730, {.roundTrips = true},
       {scanUtf16Escapes, "\\u escapes", 0.25, ANY_CASE | ANY_SPACE},
       "One \\uXXXX escape per UTF-16 code unit, as in JavaScript and JSON: “中” → “\\u4E2D”. "
       "Decoding reads every \\u escape and drops any other text.",
       "UTF-16 escapes"},
  {3,  "编辑框3",  {16, 239, 392, 72},  "标签3",  "\\UXXXXXXXX",            {19, 219, 133, 17}, "utf32-escape",     "",
       proven(script("escapeToUtf32")), decoding(proven(script("unescapeFromUtf32")), CodePointEscapes), NO_WRAPPING, CHARACTERS, 480, {.roundTrips = true},
       {scanUtf32Escapes, "\\U escapes", 0.25, ANY_CASE | ANY_SPACE},
       "One \\U escape of eight hexadecimal digits per Unicode code point: “中” → “\\U00004E2D”. "
       "Decoding reads every \\U escape and drops any other text.",
       "code point escapes"},
  {4,  "编辑框4",  {16, 346, 392, 72},  "标签4",  "&&#XXXXX;",              {19, 326, 133, 17}, "numref-dec",       "",
       proven(script("escapeToNumRef", "10")), decoding(proven(script("unescapeFromNumRef", "10")), DecimalReferences), NO_WRAPPING, CHARACTERS, 450, {},
       {scanDecimalReferences, "&# references", 0.5, EXACT},
       "HTML and XML decimal character references, one per code point: “中” → “&#20013;”. "
       "Decoding turns each reference back into its character.",
       "decimal references"},
  {5,  "编辑框5",  {16, 453, 392, 72},  "标签5",  "&&#xXXXX;",              {19, 433, 133, 17}, "numref-hex",       "",
       proven(script("escapeToNumRef", "16")), decoding(proven(script("unescapeFromNumRef", "16")), HexReferences), NO_WRAPPING, CHARACTERS, 480, {},
       {scanHexReferences, "&#x references", 0.25, ANY_CASE},
       "HTML and XML hexadecimal character references, one per code point: “中” → “&#x4E2D;”. "
       "Decoding turns each reference back into its character.",
       "hexadecimal references"},
  {6,  "编辑框6",  {16, 560, 392, 72},  "标签6",  "Punycode",               {19, 540, 133, 17}, "punycode",         "",
       proven(script("escapeToPunyCode")), NONE, NO_WRAPPING, WHOLE, 670, {.startsFirst = true},
       NOT_DETECTED,
       "The text in Punycode, the encoding of international domain names, without the “xn--” prefix: “中文” → “fiq228c”. "
       "Output only: typing here decodes nothing.",
       "Punycode"},
  {7,  "编辑框7",  {427, 25, 392, 72},  "标签12", "\\xXX",                  {430, 5, 133, 17},  "hex-escape",       "",
       proven(script("escapeToEscapedBytes", "16", "UTF-8")), decoding(proven(script("unescapeFromEscapedBytes", "16", "UTF-8")), HexByteEscapes),
       NO_WRAPPING, CHARACTERS, 740, {.roundTrips = true},
       {scanHexByteEscapes, "\\x escapes", 0.5, ANY_CASE | ANY_SPACE},
       "The text's UTF-8 bytes as \\xXX escapes, as in C and Python: “中” → “\\xE4\\xB8\\xAD”. "
       "Decoding reads every \\x escape as a UTF-8 byte and drops any other text.",
       "UTF-8 hex escapes"},
  {8,  "编辑框8",  {427, 132, 392, 72}, "标签11", "\\xxx",                  {430, 112, 133, 17}, "oct-escape",      "",
       proven(script("escapeToEscapedBytes", "8", "UTF-8")), decoding(proven(script("unescapeFromEscapedBytes", "8", "UTF-8")), OctalByteEscapes),
       NO_WRAPPING, CHARACTERS, 710, {.roundTrips = true},
       {scanOctalByteEscapes, "octal escapes", 1, ANY_SPACE},
       "The text's UTF-8 bytes as three-digit octal escapes: “中” → “\\344\\270\\255”. "
       "Decoding reads every \\ escape as a UTF-8 byte and drops any other text.",
       "UTF-8 octal escapes"},
  {9,  "编辑框9",  {427, 239, 392, 72}, "标签10", "Base64",                 {430, 219, 133, 17}, "base64",          "",
       proven(script("escapeToBase64", "UTF-8")), decoding(proven(script("unescapeFromBase64", "UTF-8")), Base64, base64InStandardAlphabet), NO_WRAPPING, UTF8_TRIPLETS, 1330, {.roundTrips = true},
       {scanBase64, "Base64", 1, ANY_SPACE | ANY_BASE64_ALPHABET},
       "The text's UTF-8 bytes in Base64, on one line: “中” → “5Lit”. "
       "Decoding skips spaces and line breaks, so wrapped Base64 decodes whole.",
       "Base64"},
  {10, "编辑框10", {427, 346, 392, 72}, "标签9",  "=XX   Quoted-printable", {430, 326, 242, 17}, "quoted-printable", "",
       proven(script("escapeToQuotedPrintable", "UTF-8")), decoding(proven(script("unescapeFromQuotedPrintable", "UTF-8")), QuotedPrintable),
       NO_WRAPPING, CHARACTERS, 730, {.roundTrips = true},
       {scanQuotedPrintable, "quoted-printable", 1, ANY_CASE | ASCII_ESCAPED_OR_NOT, '='},
       "The text's UTF-8 bytes in quoted-printable, as in e-mail: most ASCII stays, other bytes become =XX: “中” → “=E4=B8=AD”. "
       "Decoding reads “_” as a space and joins a line that ends in “=” to the next.",
       "quoted-printable"},
  {11, "编辑框11", {427, 453, 392, 72}, "标签8",  "%XX   URL",              {430, 433, 133, 17}, "url",             "",
       proven(script("escapeToUrl", "UTF-8")), decoding(proven(script("unescapeFromUrl", "UTF-8")), Url), NO_WRAPPING, CHARACTERS, 790, {.roundTrips = true},
       {scanUrlEscapes, "URL encoding", 0.75, ANY_CASE | ASCII_ESCAPED_OR_NOT, '%'},
       "The text's UTF-8 bytes percent-encoded for URLs: letters, digits, “_”, “.” and “-” stay, every other byte becomes %XX: “中” → “%E4%B8%AD”. "
       "Decoding turns every %XX back into its byte; “+” stays “+”.",
       "URL encoding"},
  {12, "编辑框12", {427, 560, 392, 72}, "标签7",  "MIME + Base64",          {430, 540, 133, 17}, "mime-b",          "",
       proven(script("escapeToMime", "base64", "UTF-8")), decoding(proven(script("unescapeFromMime", "mime-b")), MimeWords, mimeWordsInStandardAlphabet),
       MIME_WORD_AROUND_BASE64, AS_WRAPPED, 1350, {.roundTrips = true},
       {scanMimeWords, "a MIME word", 0.1, ANY_CASE | ANY_SPACE},
       "The text as one MIME encoded word of e-mail headers, around field 9's Base64: “中” → “=?UTF-8?B?5Lit?=”. "
       "Decoding reads B and Q words, each in its own charset, and keeps the text between them.",
       "MIME encoded word"},
  {13, "编辑框13", {839, 453, 392, 72}, "标签14", "Escape",                 {842, 433, 133, 17}, "escape",          "",
       proven(script("escape")), decoding(proven(script("unescape")), EngineEscapes), NO_WRAPPING, CHARACTERS, 21, {.roundTrips = true},
       {scanEngineEscapes, "%u escapes", 1, ANY_CASE | ASCII_ESCAPED_OR_NOT, '%'},
       "The text through ECMAScript's escape(): “A 中” → “A%20%u4E2D” (%XX up to U+00FF, %uXXXX above). "
       "Decoding is unescape().",
       "ECMAScript escape"},
  {14, "编辑框14", {839, 560, 392, 72}, "标签13", "简体/繁体",              {842, 540, 133, 17}, "简繁转换",        "chinese",
       native(traditionalOfText), native(simplifiedOfText), NO_WRAPPING, WHOLE, 2, {},
       {scanTraditional, "Traditional", 1, EXACT, 0, TextToText::ChangedCharacters},
       "The text in Traditional Chinese characters, character for character: “汉语” → “漢語”. "
       "Decoding turns Traditional characters into Simplified ones.",
       "Traditional Chinese"},
  {15, "编辑框15", {839, 239, 392, 72}, "标签16", "GB2312/UTF-8",           {842, 219, 133, 17}, "gb2312/utf-8",    "utf8",
       native(utf8OfText), decoding(native(textOfUtf8), Utf8Text), NO_WRAPPING, CHARACTERS, 4, {},
       {scanUtf8Bytes, "UTF-8 bytes", 0.5, EXACT, 0, TextToText::WholeText},
       "The text's UTF-8 bytes read as code page 936 (GBK) text, the garbling of UTF-8 taken for GBK: “你好” → “浣犲ソ”. "
       "Decoding reads the field's bytes as UTF-8, which repairs such text.",
       "UTF-8 read as GBK"},
  {16, "编辑框16", {839, 346, 392, 72}, "标签15", "UNICODE/ANSI",           {842, 326, 242, 17}, "UNICODE/ANSI",    "utf16le",
       native(utf16leOfBytes), decoding(native(textOfUtf16le), Utf16leBytes), NO_WRAPPING, WHOLE, 23, {},
       {scanUtf16leReading, "UTF-16LE", 2, EXACT, 0, TextToText::WholeText},
       "The text's code page 936 (GBK) bytes read as UTF-16LE, two bytes per character: “ab” → “扡”. "
       "Decoding puts this field's UTF-16LE bytes into field 1, where they read as GBK: “中” → “-N”.",
       "bytes read as UTF-16LE"},
  {17, "编辑框17", {839, 132, 392, 72}, "标签17", "{xxx}",                  {842, 112, 133, 17}, "字节集",          "bytes",
       native(byteListOfText), decoding(native(textOfByteList), ByteList), NO_WRAPPING, WHOLE, 9, {.roundTrips = true},
       {scanByteList, "a byte list", 0.5, ANY_SPACE},
       "The text's code page 936 (GBK) bytes as decimal numbers in braces: “A中” → “{65,214,208}”. "
       "Decoding turns the numbers back into bytes.",
       "code page 936 byte list"},
  {18, "编辑框18", {839, 25, 392, 72},  "标签18", "十六进制",               {842, 5, 133, 17},   "十六进制",        "hex",
       native(utf8HexOfText), decoding(native(textOfUtf8Hex), HexText), NO_WRAPPING, CHARACTERS, 11, {.roundTrips = true},
       {scanHexText, "hex", 2, ANY_CASE | ANY_SPACE},
       "The text's UTF-8 bytes in hexadecimal, two digits per byte: “A中” → “41E4B8AD”. "
       "Decoding skips spaces and line breaks and reads the digits as UTF-8 bytes.",
       "UTF-8 hex dump"},
}};
// clang-format on

namespace {

// Read once, on first use, from VARNELO_REFERENCE, and only the exact value "1" turns reference
// mode on. setReferenceMode overwrites the value later, and because it is atomic, worker threads
// can read it while another thread sets it.
std::atomic<bool>& referenceModeFlag() {
  static std::atomic<bool> on{[] {
    const char* setting = std::getenv("VARNELO_REFERENCE");
    return setting && std::strcmp(setting, "1") == 0;
  }()};
  return on;
}

// A script conversion's UTF-16 result: by its twin when it has one in use and
// the twin takes the call, else by the codec library.
std::variant<std::u16string, CallFailure> callScript(const Conversion& conversion, std::u16string_view units,
                                                     const StopRequest* stop) {
  // What the conversion reads in place of the text (Base64 of the URL-safe alphabet in the library's).
  const std::u16string prepared = conversion.scriptInput ? conversion.scriptInput(units) : std::u16string();
  // units now views prepared, which is declared at function scope, so the view stays valid until
  // callScript returns.
  if (conversion.scriptInput) units = prepared;
  // The extra arguments are stored as code page 936 bytes and decoded anew on every call.
  const std::u16string second = decodeCp936(conversion.second), third = decodeCp936(conversion.third);
  // In reference mode no twin is tried, and every script call goes to the codec library.
  if (conversion.twin && !referenceMode()) {
    TwinResult result = conversion.twin(units, second, third);
    if (auto* text = std::get_if<std::u16string>(&result)) {
      // The twin is not given the stop request, so a stop raised while it ran is seen only here,
      // and its whole result is dropped as Stopped.
      if (stop && stop->load()) return CallFailure::Stopped;
      return std::move(*text);
    }
    // A twin that cannot hold the form fails the call without using the library; any other result
    // that is not text falls through to the library below.
    if (std::holds_alternative<TwinFormTooShort>(result)) return CallFailure::TooLongForForm;
  }
  // The calling thread's codec host runs the entry on the prepared units and is given the stop
  // request.
  return CodecHost::forThisThread().call(conversion.scriptEntry, units, second, third, stop);
}

// As a field text ends at its first NUL.
std::u16string_view beforeNul(std::u16string_view units) { return units.substr(0, units.find(u'\0')); }

}  // namespace

void setReferenceMode(bool on) { referenceModeFlag() = on; }
bool referenceMode() { return referenceModeFlag(); }
// True for a native conversion, or for a script conversion whose twin callScript would try first,
// even though that twin may still pass the call to the library.
bool runsNatively(const Conversion& conversion) { return !conversion.scriptEntry || (conversion.twin && !referenceMode()); }

std::optional<ConvertedText> tryConversionKeepingCharacters(const Conversion& conversion,
                                                          const ConversionInput& input) {
  // Unlike convert, keeps a script's UTF-16 result beside its code page 936 encoding and takes no
  // stop request; a script failure of any cause gives nothing.
  if (conversion.scriptEntry) {
    std::variant<std::u16string, CallFailure> result = callScript(conversion, input.units(), nullptr);
    auto* units = std::get_if<std::u16string>(&result);
    if (!units) return std::nullopt;
    // Cuts the result at its first NUL in place, as convert and convertUnits cut theirs, before it
    // is encoded.
    units->resize(beforeNul(*units).size());
    FieldText text = encodeCp936(*units);
    return ConvertedText{std::move(text), std::move(*units)};
  }
  // A native result is already bytes, so its characters are only those the bytes decode to from
  // code page 936.
  FieldText text = asFieldText(conversion.native(input, nullptr));
  std::u16string characters = decodeCp936(text);
  return ConvertedText{std::move(text), std::move(characters)};
}

// Converts units given directly rather than an input's; every failure, Stopped included, gives
// nothing.
std::optional<FieldText> convertUnits(const Conversion& conversion, std::u16string_view units,
                                      const StopRequest* stop) {
  std::variant<std::u16string, CallFailure> result = callScript(conversion, units, stop);
  if (const auto* text = std::get_if<std::u16string>(&result)) return encodeCp936(beforeNul(*text));
  return std::nullopt;
}

// Keeps the failure's cause, which tryConversion drops; a script's result is cut at its first NUL,
// so any text after a NUL is lost.
std::variant<FieldText, CallFailure> convert(const Conversion& conversion, const ConversionInput& input,
                                             const StopRequest* stop) {
  if (conversion.scriptEntry) {
    std::variant<std::u16string, CallFailure> result = callScript(conversion, input.units(), stop);
    if (const auto* failure = std::get_if<CallFailure>(&result)) return *failure;
    return encodeCp936(beforeNul(std::get<std::u16string>(result)));
  }
  FieldText result = asFieldText(conversion.native(input, stop));
  if (stop && stop->load()) return CallFailure::Stopped;  // what a stopped conversion returns is partial
  return result;
}

// The account compares what the decode read with what it produced. A script's account is built
// from the input's units, the whole result including any NUL, and the cut text; a native's account
// is built from the input's bytes and its text.
AccountedDecode decodeWithAccount(const Conversion& decode, const ConversionInput& input, const StopRequest* stop) {
  AccountedDecode decoded;
  if (decode.scriptEntry) {
    std::variant<std::u16string, CallFailure> result = callScript(decode, input.units(), stop);
    if (const auto* units = std::get_if<std::u16string>(&result)) {
      std::u16string_view whole(*units);
      // Only the part before the first NUL becomes the field text, while whole still goes to the
      // account below.
      FieldText text = encodeCp936(whole.substr(0, whole.find(u'\0')));
      decoded.account = accountOfScriptDecode(decode.reading, input.units(), whole, text);
      decoded.result = std::move(text);
    } else {
      decoded.result = std::get<CallFailure>(result);
    }
  } else {
    // A native decode goes through convert, so a stop raised during it turns its partial result
    // into Stopped and no account is built.
    decoded.result = convert(decode, input, stop);
    if (const auto* text = std::get_if<FieldText>(&decoded.result))
      decoded.account = accountOfNativeDecode(decode.reading, input.bytes(), *text);
  }
  // A stopped decode leaves failed false; any other failure sets it, and the account is otherwise
  // left unfilled.
  if (const auto* failure = std::get_if<CallFailure>(&decoded.result))
    decoded.account.failed = *failure != CallFailure::Stopped;
  return decoded;
}

// Heads the account with the field's number and its label, with & escapes resolved by drawnLabel.
std::string tellDecodeAccount(const ConversionField& row, const DecodeAccount& account,
                              const AccountTranslation& translate) {
  return tellAccount(std::to_string(row.number) + " " + drawnLabel(row.label), row.decode.reading, account, translate);
}

// Drops the failure's cause; convert keeps it.
std::optional<FieldText> tryConversion(const Conversion& conversion, const ConversionInput& input,
                                       const StopRequest* stop) {
  std::variant<FieldText, CallFailure> result = convert(conversion, input, stop);
  if (auto* text = std::get_if<FieldText>(&result)) return std::move(*text);
  return std::nullopt;
}

// ScriptError breaks out to the shared wording below, which also covers any value outside the
// listed cases.
const char* failureCause(CallFailure failure) {
  switch (failure) {
    case CallFailure::TooLongForForm:
      return "the text is too long for this form";
    case CallFailure::MemoryCap:
      return "the script engine reached its memory cap";
    case CallFailure::EngineFailure:
      return "the script engine failed";
    case CallFailure::Stopped:
      return "it was stopped";
    case CallFailure::ScriptError:
      break;
  }
  return "a script error";
}

// Copies text into a temporary input, so its units and UTF-8 forms are worked out for this call
// alone, with no stop request.
std::optional<FieldText> tryConversion(const Conversion& conversion, const FieldText& text) {
  return tryConversion(conversion, ConversionInput(text));
}

// A failed conversion gives an empty text, the same as a conversion whose result is empty.
FieldText runConversion(const Conversion& conversion, const FieldText& text) {
  return tryConversion(conversion, text).value_or(FieldText{});
}

FieldText wrapForm(const Wrapping& wrapping, const ConversionInput& plain, const FieldText& wrapped) {
  if (plain.bytes().empty()) return {};
  return wrapping.prefix + wrapped + wrapping.suffix;
}

// An '&' is replaced by the character after it, so "&&#XXXXX;" draws as "&#XXXXX;" and "&A" as
// "A"; an '&' that ends the text is kept.
std::string drawnLabel(std::string_view stored) {
  std::string drawn;
  for (size_t i = 0; i < stored.size(); ++i) {
    if (stored[i] == '&' && i + 1 < stored.size()) ++i;
    drawn += stored[i];
  }
  return drawn;
}

// Returns the first row, in table order, whose decimal number, source key or alias matches. The
// number compares as a string, so "09" does not find field 9.
std::optional<int> findField(const std::string& nameOrNumber) {
  // Keys match in any letter case; only ASCII letters have one, so the bytes
  // of the Chinese keys compare as they are.
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  auto sameName = [&](std::string_view key) {
    if (key.size() != nameOrNumber.size()) return false;
    for (size_t i = 0; i < key.size(); ++i)
      if (lower(key[i]) != lower(nameOrNumber[i])) return false;
    return true;
  };
  for (const ConversionField& row : FIELD_REGISTRY) {
    // The plain-text field is never found, even by its own number or key.
    if (row.number == PLAIN_TEXT_FIELD) continue;
    // An empty alias is skipped, so an empty name cannot match through it.
    if (nameOrNumber == std::to_string(row.number) || sameName(row.sourceKey) || (*row.alias && sameName(row.alias)))
      return row.number;
  }
  return std::nullopt;
}

}  // namespace varnelo
