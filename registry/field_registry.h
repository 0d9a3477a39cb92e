#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "registry/conversion_input.h"
#include "codec_host/codec_host.h"
#include "decode_account/account_words.h"
#include "decode_account/decode_account.h"
#include "form_shapes/form_shapes.h"
#include "script_twins/script_twin.h"
#include "native/field_text.h"

namespace varnelo {

// Names a converter field as the source of an edit; the empty key names none.
using SourceKey = std::string;

inline constexpr int FIELD_COUNT = 18;
inline constexpr int PLAIN_TEXT_FIELD = 1;
inline constexpr const char* WINDOW_TITLE = "Varnelo V1.0  (2018-04-20)";
inline constexpr const char* INITIAL_CAPTION = "Varnelo";
inline constexpr const char* INITIAL_PLAIN_TEXT = "Varnelo";

// Where a conversion's input may be cut so that the form of the whole is the
// forms of the pieces one after another.
enum class Splice {
  Whole,         // nowhere: always converted whole
  Characters,    // between any two characters (a native conversion: before a byte below 0x40)
  Utf8Triplets,  // where the UTF-8 bytes before the cut are a multiple of three (Base64)
  AsWrapped,     // a wrapping field's form is worked out, and cut, as the field it wraps
};

constexpr bool cutsInPieces(Splice splice) { return splice == Splice::Characters || splice == Splice::Utf8Triplets; }

struct Geometry {
  int x, y, width, height;
};

// A native conversion; it may stop early, with a partial result, once *stop is set.
using NativeConversion = FieldText (*)(const ConversionInput&, const StopRequest* stop);

// What a script conversion reads in place of the text (Base64 of the
// URL-safe alphabet in the library's); none: the text itself.
using ScriptInput = std::u16string (*)(std::u16string_view text);

// A conversion: an entry point of the codec library with its two option
// arguments, or a native function. An entry point may have a native twin
// that gives the same results; the row names it only once its differential
// fuzzer has run clean against the library (docs/architecture.md), and then
// the twin runs the conversion, outside reference mode. A decode also says
// how it reads its text, for the account of what it left out.
struct Conversion {
  const char* scriptEntry = nullptr;
  const char* second = "";
  const char* third = "";
  NativeConversion native = nullptr;
  ScriptTwin twin = nullptr;
  ScriptInput scriptInput = nullptr;
  FormReading reading = FormReading::Whole;

  bool exists() const { return scriptEntry || native; }
};

// A field whose form is another field's form with a fixed text around it (the
// empty text stays empty), so a refresh works out the other field's form once
// for both.
struct Wrapping {
  int field = 0;  // 0: the field is not a wrapping
  const char* prefix = "";
  const char* suffix = "";
};

// What a refresh and the checks know of a field beyond its conversions.
struct FieldTraits {
  bool roundTrips = false;   // its decode gives back every text code page 936 holds that it encoded
  bool startsFirst = false;  // slow and whole by nature: a refresh starts it first, on a core of its own
};

// How detection judges a decode whose form is itself plain text.
enum class TextToText {
  No,                 // the form is an encoding: the decode is judged on its own
  WholeText,          // the decode must make the text clearly more natural
  ChangedCharacters,  // so must the characters the decode changes, which are also the evidence
};

// How a field's form is told in a pasted text; a field without a decode has no scanner.
struct Detection {
  ShapeScanner scanner = nullptr;  // finds the form's shape without decoding
  const char* name = "";           // for the paste hint: "looks like NAME → decode"
  double halfEvidence = 1;         // units at which the evidence counts one half: lower for distinctive forms
  unsigned leniency = EXACT;       // Leniency flags
  char escapeLead = 0;             // the escape character, for ASCII_ESCAPED_OR_NOT
  TextToText textToText = TextToText::No;
};

struct ConversionField {
  int number;
  const char* control;
  Geometry geometry;
  const char* labelControl;
  const char* label;  // as stored: "&&" is drawn as "&"
  Geometry labelGeometry;
  const char* sourceKey;  // "" for field 1
  const char* alias;      // a short ASCII name for the native fields, whose keys are awkward to type
  Conversion encode;      // field 1's text to this field's form
  Conversion decode;      // this field's form back to plain text; none for fields 1 and 6
  Wrapping wraps;         // how a refresh gets the encode from another field's
  Splice splice;          // where the encode's input may be cut, so that an edit reconverts only its part
  int encodeCost;         // milliseconds per megabyte of a whole conversion, measured: sets the order a refresh starts them in
  FieldTraits traits;
  Detection detection;
  const char* about;  // what the field holds and what typing into it does, in English: the label's tooltip
  const char* name;   // what the field holds in a few words, in English: with its number, its accessible name
};

// The fields in number order: row i is field i + 1.
extern const std::array<ConversionField, FIELD_COUNT> FIELD_REGISTRY;

inline const ConversionField& fieldRow(int number) { return FIELD_REGISTRY.at(number - 1); }

// The hyperlink box: empty, but after a paste into field 1 of a text that is
// wholly one decodable form, a link that decodes it in that form's field. It
// sits in the strip under field 14 (at 892, 637 it would reach below the
// client area, with only 9 pixels of it showing).
inline constexpr const char* LINK_BOX_CONTROL = "超级链接框1";
inline constexpr Geometry LINK_BOX_GEOMETRY{842, 632, 389, 14};

// Client area that holds every control.
inline constexpr int CLIENT_WIDTH = 1237;
inline constexpr int CLIENT_HEIGHT = 646;
// The pixel size of the fields' and the link box's text.
inline constexpr int FIELD_FONT_PIXELS = 12;

// The conversion's result, or why it has none (a script error, a form that
// cannot hold so long a text, the engine's memory cap or a fatal engine
// error, *stop set while it ran; native conversions fail only when stopped).
std::variant<FieldText, CallFailure> convert(const Conversion& conversion, const ConversionInput& input,
                                             const StopRequest* stop = nullptr);
// A failure's cause in a few English words, such as "the text is too long for this form".
const char* failureCause(CallFailure failure);
// convert, with nothing for a failure.
std::optional<FieldText> tryConversion(const Conversion& conversion, const ConversionInput& input,
                                       const StopRequest* stop = nullptr);
std::optional<FieldText> tryConversion(const Conversion& conversion, const FieldText& text);
// A script conversion of a text already decoded from code page 936: its
// result cut at its first U+0000 and encoded, with "?" for what the code page
// lacks; nothing when it fails. Splicing converts its pieces with it.
std::optional<FieldText> convertUnits(const Conversion& conversion, std::u16string_view units,
                                      const StopRequest* stop = nullptr);
// Reference mode: every conversion runs through the codec library, as it did
// before the twins, so that anyone can compare the two on any text. It starts
// on when the environment variable VARNELO_REFERENCE is "1".
void setReferenceMode(bool on);
bool referenceMode();
// Whether a conversion runs as native code now (a native one, or a script
// one through its twin outside reference mode): microseconds a piece, where
// the codec library takes milliseconds.
bool runsNatively(const Conversion& conversion);
// A conversion's result as a field text and as the characters it stands for.
// A script conversion's characters include those code page 936 lacks, which
// its text holds as "?"; a native conversion's are its text decoded.
struct ConvertedText {
  FieldText text;
  std::u16string characters;
};
std::optional<ConvertedText> tryConversionKeepingCharacters(const Conversion& conversion, const ConversionInput& input);
// A decode's result, or why it has none, with the account of what it left
// out of the text or replaced (empty when it took everything; `failed` for a
// failure other than a stop).
struct AccountedDecode {
  std::variant<FieldText, CallFailure> result;
  DecodeAccount account;
};
AccountedDecode decodeWithAccount(const Conversion& decode, const ConversionInput& input,
                                  const StopRequest* stop = nullptr);
// The account in one line after the field's number and label: "4 &#XXXXX;: ...";
// empty when there is nothing to tell.
std::string tellDecodeAccount(const ConversionField& row, const DecodeAccount& account,
                              const AccountTranslation& translate = {});
// tryConversion with the empty text for a failure, as a field shows it.
FieldText runConversion(const Conversion& conversion, const FieldText& text);

// A wrapping field's form, around the wrapped field's form of the same text.
FieldText wrapForm(const Wrapping& wrapping, const ConversionInput& plain, const FieldText& wrapped);

// A label as the window draws it: "&&" is "&", a single "&" only marks a mnemonic.
std::string drawnLabel(std::string_view stored);

// The field's number for a field number ("9") or key ("base64", or the alias).
std::optional<int> findField(const std::string& nameOrNumber);

}  // namespace varnelo
