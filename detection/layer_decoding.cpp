#include "detection/layer_decoding.h"

#include <algorithm>
#include <string_view>

#include "detection/form_evidence.h"
#include "detection/form_leniency.h"
#include "detection/text_plausibility.h"
#include "form_shapes/form_shapes.h"
#include "registry/field_registry.h"

namespace varnelo {
namespace {

constexpr int BASE64_FIELD = 9;
constexpr int MOJIBAKE_FIELD = 15;
constexpr int UTF16LE_FIELD = 16;
constexpr int BYTE_LIST_FIELD = 17;
constexpr int QUOTED_PRINTABLE_FIELD = 10;
constexpr int MIME_FIELD = 12;
constexpr int TRADITIONAL_FIELD = 14;
// A prefix cut by the layer outside it may end inside a unit of the form
// (a Base64 group, an escape): so many bytes may go, and may be missing from
// what its decode encodes back to, but never more than an eighth of it.
constexpr size_t MAX_CUT_UNIT = 12;

size_t mostCut(size_t length) { return std::min(MAX_CUT_UNIT, length / 8); }
// As detection judges text-to-text decodes: the gain in naturalness at which
// the evidence counts in full.
constexpr double NATURALNESS_GAIN_FOR_FULL_SCORE = 0.15;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool isHexDigit(char c) { return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f'); }

// Base64 in the URL-safe alphabet ("-" and "_") as the standard alphabet
// that field 9's decode reads, and Base64 without its padding padded where it
// is URL-safe or long enough to tell from a word.
FieldText standardBase64(const FieldText& text) {
  constexpr size_t FEWEST_DIGITS_UNPADDED = 16;
  if (text.find('=') != FieldText::npos) return text;
  const bool urlSafe = text.find_first_of("-_") != FieldText::npos;
  if (urlSafe && text.find_first_of("+/") != FieldText::npos) return text;
  FieldText standard;
  size_t digits = 0;
  for (char c : text) {
    if (isSpace(c)) continue;
    standard += c == '-' && urlSafe ? '+' : c == '_' && urlSafe ? '/' : c;
    ++digits;
  }
  if (digits % 4 == 0) return urlSafe ? standard : text;
  if (!urlSafe && digits < FEWEST_DIGITS_UNPADDED) return text;
  while (digits++ % 4 != 0) standard += '=';
  return standard;
}

// The text as the field's decode reads it.
FieldText asReadBy(int field, const FieldText& text) {
  return field == BASE64_FIELD ? standardBase64(text) : text;
}

// Quoted-printable whose only escapes are soft line breaks ("=" at a line's
// end, more text after it), as a quoted-printable encoder leaves a long line
// of ASCII: the breaks are the evidence. A final "=" and line break is
// Base64's padding far more often.
std::optional<FormShape> softBreakShape(std::string_view text) {
  FormShape shape;
  size_t cut = 0;
  const size_t end = text.find_last_not_of(" \t\r\n") + 1;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '=') {
      const size_t length = text.substr(i + 1).starts_with("\r\n") ? 3 : text.substr(i + 1).starts_with("\n") ? 2 : 0;
      if (length == 0 || i + length >= end) return std::nullopt;
      shape.units += 1;
      i += length - 1;
      if (i + 1 <= SAMPLE_LIMIT) cut = i + 1;
    } else if ((c < 0x20 || c >= 0x7F) && !isSpace(c)) {
      return std::nullopt;
    }
  }
  if (shape.units == 0) return std::nullopt;
  shape.sample = FieldText(text.size() <= SAMPLE_LIMIT ? text : text.substr(0, cut));
  return shape;
}

std::optional<FormShape> scanForm(int field, std::string_view text) {
  std::optional<FormShape> shape = fieldRow(field).detection.scanner(text);
  if (!shape && field == QUOTED_PRINTABLE_FIELD) shape = softBreakShape(text);
  return shape;
}

// A prefix of a byte list or of a MIME word closed again: its last whole
// item, its Base64 in whole groups.
std::optional<FieldText> closedPrefix(int field, std::string_view text) {
  if (field == BYTE_LIST_FIELD) {
    const size_t lastComma = text.rfind(',');
    if (lastComma == std::string_view::npos) return std::nullopt;
    return FieldText(text.substr(0, lastComma)) + "}";
  }
  const size_t word = text.rfind("=?");
  if (word == std::string_view::npos || text.find("?=", word + 2) != std::string_view::npos)
    return FieldText(text);
  const size_t charsetEnd = text.find('?', word + 2);
  if (charsetEnd == std::string_view::npos || charsetEnd + 3 > text.size()) return std::nullopt;
  const size_t payload = charsetEnd + 3;
  return FieldText(text.substr(0, payload + (text.size() - payload) / 4 * 4)) + "?=";
}

// The form's shape, where a prefix may lose a cut unit at its end (and a
// byte list or MIME word its closing).
std::optional<FormShape> layerShape(int field, std::string_view text, bool prefixOnly) {
  if (prefixOnly && (field == BYTE_LIST_FIELD || field == MIME_FIELD)) {
    std::optional<FieldText> closed = closedPrefix(field, text);
    return closed ? scanForm(field, *closed) : std::nullopt;
  }
  const size_t most = prefixOnly ? mostCut(text.size()) : 0;
  for (size_t cut = 0; cut <= most && cut < text.size(); ++cut)
    if (std::optional<FormShape> shape = scanForm(field, text.substr(0, text.size() - cut))) return shape;
  return std::nullopt;
}

// The text's MIME words and the white space between them; nothing when other
// text stands between or around them.
std::optional<std::vector<std::string_view>> mimeWords(std::string_view text) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < text.size()) {
    if (isSpace(text[i])) {
      ++i;
      continue;
    }
    if (!text.substr(i).starts_with("=?")) return std::nullopt;
    const size_t charsetEnd = text.find('?', i + 2);
    if (charsetEnd == std::string_view::npos || charsetEnd + 2 >= text.size() || text[charsetEnd + 2] != '?')
      return std::nullopt;
    const size_t end = text.find("?=", charsetEnd + 3);
    if (end == std::string_view::npos) return std::nullopt;
    words.push_back(text.substr(i, end + 2 - i));
    i = end + 2;
  }
  if (words.empty()) return std::nullopt;
  return words;
}

// How many bytes a Q word's encoded text stands for: "=XX" is one.
size_t quotedBytes(std::string_view encoded) {
  size_t bytes = 0;
  for (size_t i = 0; i < encoded.size(); ++i, ++bytes)
    if (encoded[i] == '=' && i + 2 < encoded.size() && isHexDigit(encoded[i + 1]) && isHexDigit(encoded[i + 2]))
      i += 2;
  return bytes;
}

// Each UTF-8 word decodes to as many bytes as it holds (B words: and encodes
// back to them), so no malformed byte was skipped.
bool mimeWordsKeepEverything(std::string_view text) {
  std::optional<std::vector<std::string_view>> words = mimeWords(text);
  if (!words) return false;
  const ConversionField& row = fieldRow(MIME_FIELD);
  for (std::string_view word : *words) {
    const size_t charsetEnd = word.find('?', 2);
    FieldText charset(word.substr(2, charsetEnd - 2));
    std::transform(charset.begin(), charset.end(), charset.begin(), [](char c) { return c | 0x20; });
    if (charset != "utf-8" && charset != "utf8") return false;
    std::optional<ConvertedText> decoded =
        tryConversionKeepingCharacters(row.decode, ConversionInput(FieldText(word)));
    if (!decoded || decoded->text.empty()) return false;
    const ConversionInput plain(decoded->text, decoded->characters);
    if ((word[charsetEnd + 1] | 0x20) == 'q') {
      if (plain.utf8().size() != quotedBytes(word.substr(charsetEnd + 3, word.size() - charsetEnd - 5)))
        return false;
      continue;
    }
    std::optional<FieldText> encoded = tryConversion(row.encode, plain);
    if (!encoded || normalisedForm(*encoded, row.detection) != normalisedForm(word, row.detection)) return false;
  }
  return true;
}

// Whether the decode kept every part of the sample: it encodes back to the
// sample as the form's leniency compares them (a prefix's cut unit aside).
bool keepsEverything(int field, const FieldText& sample, const ConvertedText& decoded, bool prefixOnly) {
  const ConversionField& row = fieldRow(field);
  std::optional<FieldText> encoded = tryConversion(row.encode, ConversionInput(decoded.text, decoded.characters));
  if (!encoded) return false;
  const FieldText back = normalisedForm(*encoded, row.detection);
  FieldText original = normalisedForm(sample, row.detection);
  // Field 10's decode reads "_" as a space, as in mail headers; a body's
  // encoder leaves "_" as it is. Either way the text is quoted-printable.
  if (field == QUOTED_PRINTABLE_FIELD) std::replace(original.begin(), original.end(), '_', ' ');
  if (back == original) return true;
  if (prefixOnly) {
    // The decode may drop a character cut short at the end, which changes the
    // form's last unit too.
    const auto differs = std::mismatch(original.begin(), original.end(), back.begin(), back.end()).first;
    const size_t same = static_cast<size_t>(differs - original.begin());
    if (same + mostCut(original.size()) >= std::max(original.size(), back.size())) return true;
  }
  return field == MIME_FIELD && mimeWordsKeepEverything(sample);
}

// A script decode's characters keep what code page 936 lacks, which its text holds as "?".
size_t lostCharacters(const ConvertedText& decoded) {
  return static_cast<size_t>(std::count(decoded.text.begin(), decoded.text.end(), '?') -
                             std::count(decoded.characters.begin(), decoded.characters.end(), u'?'));
}

// Bytes read as UTF-16LE are most often ASCII text: two letters become one
// Chinese character. Decoding Chinese or Japanese text that way gives a
// mixture of ASCII and other characters, which may read as naturally as the
// text itself.
bool mostlyAscii(std::u16string_view characters) {
  const auto ascii = std::count_if(characters.begin(), characters.end(), [](char16_t c) { return c < 0x80; });
  return 10 * static_cast<size_t>(ascii) >= 9 * characters.size();
}

}  // namespace

bool canBeLayer(int field) {
  return field != TRADITIONAL_FIELD && field > PLAIN_TEXT_FIELD && field <= FIELD_COUNT &&
         fieldRow(field).detection.scanner;
}

std::optional<UndoneLayer> undoLayer(int field, const FieldText& text, bool prefixOnly) {
  const ConversionField& row = fieldRow(field);
  const FieldText read = asReadBy(field, text);
  std::optional<FormShape> shape = layerShape(field, read, prefixOnly);
  if (!shape) return std::nullopt;
  const bool cut = prefixOnly || read.size() > SAMPLE_LIMIT;
  std::optional<ConvertedText> decoded =
      tryConversionKeepingCharacters(row.decode, ConversionInput(shape->sample));
  if (!decoded || decoded->text.empty() || !keepsEverything(field, shape->sample, *decoded, cut))
    return std::nullopt;
  if (field == UTF16LE_FIELD && !mostlyAscii(decoded->characters)) return std::nullopt;

  UndoneLayer layer{field, decoded->text, 0, 0, cut};
  layer.evidence = evidence(shape->units, row.detection.halfEvidence) * shape->weight;
  layer.plausibility = plausibility(profileCharacters(decoded->characters),
                                    profileText(normalisedForm(shape->sample, row.detection)).questionMarks,
                                    lostCharacters(*decoded));
  if (row.detection.textToText != TextToText::No) {
    // A text read in another code page must read more naturally decoded. For
    // UTF-8 read as GBK, that its bytes are UTF-8 at all is the evidence, and
    // the mojibake's own characters may be a few among many.
    const double gain =
        naturalness(profileCharacters(decoded->characters)) - naturalness(profileText(shape->sample));
    layer.evidence *= field == MOJIBAKE_FIELD ? (gain > 0 ? 1.0 : 0.0)
                                              : std::clamp(gain / NATURALNESS_GAIN_FOR_FULL_SCORE, 0.0, 1.0);
  }
  return layer;
}

std::optional<FieldText> undoWholeLayer(int field, const FieldText& text, const StopRequest* stop) {
  return tryConversion(fieldRow(field).decode, ConversionInput(asReadBy(field, text)), stop);
}

}  // namespace varnelo
