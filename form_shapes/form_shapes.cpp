#include "form_shapes/form_shapes.h"

#include <algorithm>
#include <cstdint>

#include "native/codepage936.h"
#include "native/utf8_sequences.h"

namespace varnelo {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool isAscii(char c) { return static_cast<unsigned char>(c) < 0x80; }
bool isPrintableAscii(char c) { return c >= 0x20 && c < 0x7F; }

int digitValue(char c, int base) {
  int value = c >= '0' && c <= '9'   ? c - '0'
              : c >= 'a' && c <= 'z' ? c - 'a' + 10
              : c >= 'A' && c <= 'Z' ? c - 'A' + 10
                                     : 99;
  return value < base ? value : -1;
}

// The value of exactly `count` digits at the start of `text`.
std::optional<uint32_t> digitsAt(std::string_view text, size_t count, int base) {
  if (text.size() < count) return std::nullopt;
  uint32_t value = 0;
  for (size_t i = 0; i < count; ++i) {
    int digit = digitValue(text[i], base);
    if (digit < 0) return std::nullopt;
    value = value * static_cast<uint32_t>(base) + static_cast<uint32_t>(digit);
  }
  return value;
}

bool startsUtf8Character(uint32_t byte) { return byte < 0x80 || byte >= 0xC0; }
bool isUtf8Continuation(uint32_t byte) { return byte >= 0x80 && byte <= 0xBF; }
// How many continuation bytes follow a UTF-8 lead byte; 0 for a byte that leads no character.
int utf8ContinuationsAfter(uint32_t lead) {
  return lead >= 0xC2 && lead <= 0xDF ? 1 : lead >= 0xE0 && lead <= 0xEF ? 2 : lead >= 0xF0 && lead <= 0xF4 ? 3 : 0;
}
bool isLowSurrogate(uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The last place, at or before SAMPLE_LIMIT, where the text can be cut into a
// prefix that is complete in the form (with `closing` added) and decodes to
// whole characters.
class SampleCut {
 public:
  void offer(size_t position, std::string_view closing = "") {
    if (position > SAMPLE_LIMIT) return;
    position_ = position;
    closing_ = closing;
  }
  FieldText sample(std::string_view text) const {
    if (text.size() <= SAMPLE_LIMIT) return FieldText(text);
    return FieldText(text.substr(0, position_)) += closing_;
  }

 private:
  size_t position_ = 0;
  std::string_view closing_;
};

// One escape at the start of a text: its length (0 for none), whether the
// character or byte it stands for starts a decoded character, how much
// evidence of the form it is, and the UTF-8 byte it stands for (if it is one).
struct Escape {
  size_t length = 0;
  bool startsCharacter = true;
  double evidence = 1;
  std::optional<uint8_t> utf8Byte;
};

// Whether escaped UTF-8 bytes form characters: the decode drops a byte that
// belongs to none, so a text of many such escapes decodes garbled.
class Utf8Sequences {
 public:
  void byte(uint8_t value) {
    if (isUtf8Continuation(value)) {
      if (due_ == 0) ++broken_;
      else --due_;
      return;
    }
    end();
    if (value < 0x80) return;
    due_ = utf8ContinuationsAfter(value);
    if (due_ == 0) ++broken_;
  }
  // A literal character, or the end of the text.
  void end() {
    if (due_) ++broken_;
    due_ = 0;
  }
  size_t broken() const { return broken_; }

 private:
  int due_ = 0;
  size_t broken_ = 0;
};

Escape fixedEscape(std::string_view text, std::string_view prefix, size_t digits, int base) {
  if (!text.starts_with(prefix)) return {};
  std::optional<uint32_t> value = digitsAt(text.substr(prefix.size()), digits, base);
  if (!value) return {};
  return {prefix.size() + digits, true, 1, std::nullopt};
}

// Code unit escapes: a low surrogate continues the character before it.
Escape utf16Escape(std::string_view text) {
  Escape escape = fixedEscape(text, "\\u", 4, 16);
  if (escape.length) escape.startsCharacter = !isLowSurrogate(*digitsAt(text.substr(2), 4, 16));
  return escape;
}

Escape utf32Escape(std::string_view text) { return fixedEscape(text, "\\U", 8, 16); }

Escape numericReference(std::string_view text, std::string_view prefix, int base, size_t maxDigits) {
  if (!text.starts_with(prefix)) return {};
  size_t digits = 0;
  while (prefix.size() + digits < text.size() && digitValue(text[prefix.size() + digits], base) >= 0) ++digits;
  if (digits == 0 || digits > maxDigits || prefix.size() + digits >= text.size() ||
      text[prefix.size() + digits] != ';')
    return {};
  return {prefix.size() + digits + 1, true, 1, std::nullopt};
}

Escape decimalReference(std::string_view text) { return numericReference(text, "&#", 10, 7); }
Escape hexReference(std::string_view text) { return numericReference(text, "&#x", 16, 6); }

// An escaped UTF-8 byte; one standing for an ASCII character, which needs no
// escape in forms that allow literal text, tells less.
Escape byteEscape(std::string_view text, std::string_view prefix, size_t digits, int base, bool literalsAllowed) {
  if (!text.starts_with(prefix)) return {};
  std::optional<uint32_t> byte = digitsAt(text.substr(prefix.size()), digits, base);
  if (!byte || *byte > 0xFF) return {};
  return {prefix.size() + digits, startsUtf8Character(*byte), literalsAllowed && *byte < 0x80 ? 0.5 : 1.0,
          static_cast<uint8_t>(*byte)};
}

Escape hexByteEscape(std::string_view text) { return byteEscape(text, "\\x", 2, 16, false); }
Escape octalByteEscape(std::string_view text) { return byteEscape(text, "\\", 3, 8, false); }
Escape urlEscape(std::string_view text) { return byteEscape(text, "%", 2, 16, true); }

Escape quotedPrintableEscape(std::string_view text) {
  for (std::string_view softBreak : {"=\r\n", "=\n"})
    if (text.starts_with(softBreak)) return {softBreak.size(), false, 0, std::nullopt};
  return byteEscape(text, "=", 2, 16, true);
}

// escape()'s "%u4E2D" for characters past U+00FF, "%E9" for the others.
Escape engineEscape(std::string_view text) {
  if (Escape unit = fixedEscape(text, "%u", 4, 16); unit.length) {
    unit.startsCharacter = !isLowSurrogate(*digitsAt(text.substr(2), 4, 16));
    return unit;
  }
  Escape latin1 = fixedEscape(text, "%", 2, 16);
  latin1.evidence = 0.5;
  return latin1;
}

// A text of escapes that each start with `lead`: with white space between
// them only, or (literalsAllowed) with printable ASCII between them.
// (A template, so that each form's scan has its escape matcher inlined.)
template <Escape (*match)(std::string_view), char lead, bool literalsAllowed>
std::optional<FormShape> scanEscapes(std::string_view text) {
  FormShape shape;
  SampleCut cut;
  Utf8Sequences sequences;
  size_t byteEscapes = 0;
  for (size_t i = 0; i < text.size();) {
    if (text[i] == lead) {
      Escape escape = match(text.substr(i));
      if (escape.length == 0) return std::nullopt;
      if (escape.startsCharacter) cut.offer(i);
      if (escape.utf8Byte) {
        sequences.byte(*escape.utf8Byte);
        ++byteEscapes;
      }
      shape.units += escape.evidence;
      i += escape.length;
    } else if (literalsAllowed && (isPrintableAscii(text[i]) || isSpace(text[i]))) {
      sequences.end();
      cut.offer(i++);
    } else if (isSpace(text[i])) {
      ++i;
    } else {
      return std::nullopt;
    }
  }
  sequences.end();
  if (shape.units == 0) return std::nullopt;
  if (byteEscapes) shape.weight = 1.0 - std::min(1.0, static_cast<double>(sequences.broken()) / byteEscapes);
  shape.sample = cut.sample(text);
  return shape;
}

int base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+' || c == '-') return 62;  // "-" and "_": the URL-safe alphabet
  if (c == '/' || c == '_') return 63;
  return -1;
}

// Base64 digits of one alphabet, white space anywhere, up to two "=" at the
// end (none needed in the URL-safe alphabet, which often goes without, nor
// in a long text); cut at a group of four whose first byte starts a UTF-8
// character.
struct Base64Scan {
  size_t digits = 0;
  bool onlyHexDigits = true;
};
constexpr size_t UNPADDED_BASE64_DIGITS = 16;  // shorter unpadded runs of letters are words more often

std::optional<Base64Scan> scanBase64Digits(std::string_view text, SampleCut& cut, size_t offset,
                                           std::string_view closing) {
  Base64Scan scan;
  size_t padding = 0, groupStart = 0;
  int previous = 0;
  bool standard = false, urlSafe = false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (isSpace(text[i])) continue;
    if (text[i] == '=') {
      if (++padding > 2) return std::nullopt;
      continue;
    }
    int value = base64Value(text[i]);
    if (value < 0 || padding) return std::nullopt;
    standard = standard || text[i] == '+' || text[i] == '/';
    urlSafe = urlSafe || text[i] == '-' || text[i] == '_';
    if (standard && urlSafe) return std::nullopt;
    if (scan.digits % 4 == 0) groupStart = i;
    if (scan.digits % 4 == 1 && startsUtf8Character(static_cast<uint32_t>((previous << 2 | value >> 4) & 0xFF)))
      cut.offer(offset + groupStart, closing);
    scan.onlyHexDigits = scan.onlyHexDigits && digitValue(text[i], 16) >= 0;
    previous = value;
    ++scan.digits;
  }
  const bool mayGoUnpadded = padding == 0 && (urlSafe || scan.digits >= UNPADDED_BASE64_DIGITS);
  if (scan.digits == 0 || ((scan.digits + padding) % 4 != 0 && !mayGoUnpadded) || scan.digits % 4 == 1)
    return std::nullopt;
  return scan;
}

bool isCharsetCharacter(char c) { return digitValue(c, 36) >= 0 || c == '-' || c == '_' || c == '.' || c == '*'; }

// Code page 936 text holding double-byte characters, the units; cut at
// character starts. With onlyDoubleByte, ASCII other than "?" and final white
// space rejects the text.
std::optional<FormShape> scanDoubleByteText(std::string_view text, bool onlyDoubleByte) {
  FormShape shape;
  SampleCut cut;
  size_t end = text.size();
  while (onlyDoubleByte && end > 0 && isSpace(text[end - 1])) --end;
  size_t pairs = 0;  // a local count: this loop sees every byte of a long text
  for (size_t i = 0; i < text.size(); ++i) {
    cut.offer(i);
    if (onlyDoubleByte && i < end && isAscii(text[i]) && text[i] != '?') return std::nullopt;
    if (isCodePage936Pair(text, i)) {
      ++pairs;
      ++i;
    }
  }
  if (pairs == 0) return std::nullopt;
  shape.units = static_cast<double>(pairs);
  shape.sample = cut.sample(text);
  return shape;
}

// Code page 936's rows of hiragana (0xA4) and katakana (0xA5).
bool isKana(unsigned char lead, unsigned char trail) { return (lead == 0xA4 || lead == 0xA5) && trail >= 0xA1; }

}  // namespace

std::optional<FormShape> scanUtf16Escapes(std::string_view text) { return scanEscapes<utf16Escape, '\\', false>(text); }
std::optional<FormShape> scanUtf32Escapes(std::string_view text) { return scanEscapes<utf32Escape, '\\', false>(text); }
std::optional<FormShape> scanDecimalReferences(std::string_view text) {
  return scanEscapes<decimalReference, '&', false>(text);
}
std::optional<FormShape> scanHexReferences(std::string_view text) { return scanEscapes<hexReference, '&', false>(text); }
std::optional<FormShape> scanHexByteEscapes(std::string_view text) {
  return scanEscapes<hexByteEscape, '\\', false>(text);
}
std::optional<FormShape> scanOctalByteEscapes(std::string_view text) {
  return scanEscapes<octalByteEscape, '\\', false>(text);
}
std::optional<FormShape> scanQuotedPrintable(std::string_view text) {
  return scanEscapes<quotedPrintableEscape, '=', true>(text);
}
std::optional<FormShape> scanUrlEscapes(std::string_view text) { return scanEscapes<urlEscape, '%', true>(text); }
std::optional<FormShape> scanEngineEscapes(std::string_view text) { return scanEscapes<engineEscape, '%', true>(text); }
// Bytes read as UTF-16LE give no ASCII: its units would need a NUL byte, which
// ends a field text; what the code page lacks became "?".
std::optional<FormShape> scanUtf16leReading(std::string_view text) { return scanDoubleByteText(text, true); }

std::optional<FormShape> scanBase64(std::string_view text) {
  SampleCut cut;
  std::optional<Base64Scan> scan = scanBase64Digits(text, cut, 0, "");
  if (!scan) return std::nullopt;
  FormShape shape;
  shape.units = static_cast<double>((scan->digits + 3) / 4);
  // Hex digits in even number are hex far more often than Base64.
  if (scan->onlyHexDigits && scan->digits % 2 == 0) shape.weight = 0.6;
  shape.sample = cut.sample(text);
  return shape;
}

std::optional<FormShape> scanHexText(std::string_view text) {
  FormShape shape;
  SampleCut cut;
  size_t digits = 0, pairStart = 0;
  int high = 0;
  bool onlyDecimalDigits = true;
  for (size_t i = 0; i < text.size(); ++i) {
    if (isSpace(text[i])) continue;
    int digit = digitValue(text[i], 16);
    if (digit < 0) return std::nullopt;
    onlyDecimalDigits = onlyDecimalDigits && digit < 10;
    if (digits % 2 == 0) {
      pairStart = i;
      high = digit;
    } else if (startsUtf8Character(static_cast<uint32_t>(high << 4 | digit))) {
      cut.offer(pairStart);
    }
    ++digits;
  }
  if (digits == 0 || digits % 2) return std::nullopt;
  shape.units = static_cast<double>(digits / 2);
  // Decimal digits alone are a number far more often than hex: "645849".
  if (onlyDecimalDigits) shape.weight = 0.3;
  shape.sample = cut.sample(text);
  return shape;
}

// "{65,214,208}": decimal bytes of code page 936 text; cut before the comma
// ahead of a byte that starts a character.
std::optional<FormShape> scanByteList(std::string_view text) {
  size_t first = 0, last = text.size();
  while (first < last && isSpace(text[first])) ++first;
  while (last > first && isSpace(text[last - 1])) --last;
  if (last - first < 3 || text[first] != '{' || text[last - 1] != '}') return std::nullopt;
  FormShape shape;
  SampleCut cut;
  bool trailDue = false;
  for (size_t i = first + 1; i < last;) {
    const size_t separator = i - 1;  // the "{" or "," before the item
    while (isSpace(text[i])) ++i;
    size_t digits = 0;
    uint32_t value = 0;
    for (; digitValue(text[i], 10) >= 0 && digits < 4; ++i, ++digits)
      value = value * 10 + static_cast<uint32_t>(text[i] - '0');
    while (isSpace(text[i])) ++i;
    if (digits == 0 || digits > 3 || value > 0xFF || (text[i] != ',' && i != last - 1)) return std::nullopt;
    if (!trailDue && separator > first) cut.offer(separator, "}");
    trailDue = !trailDue && isCodePage936LeadByte(static_cast<unsigned char>(value));
    shape.units += 1;
    ++i;
  }
  shape.sample = cut.sample(text);
  return shape;
}

// "=?UTF-8?B?5Lit?=" words, with any text around them. A first word longer
// than the sample is cut inside its Base64 and closed again.
std::optional<FormShape> scanMimeWords(std::string_view text) {
  FormShape shape;
  SampleCut cut;
  for (size_t start = text.find("=?"); start != std::string_view::npos; start = text.find("=?", start + 1)) {
    size_t i = start + 2;
    while (i < text.size() && isCharsetCharacter(text[i])) ++i;
    if (i == start + 2 || i + 3 > text.size() || text[i] != '?' || text[i + 2] != '?') continue;
    const char encoding = static_cast<char>(text[i + 1] | 0x20);
    if (encoding != 'b' && encoding != 'q') continue;
    const size_t payload = i + 3;
    const size_t end = text.find("?=", payload);
    if (end == std::string_view::npos) break;
    std::string_view digits = text.substr(payload, end - payload);
    bool wellFormed = true;
    for (char c : digits) wellFormed = wellFormed && isPrintableAscii(c) && c != ' ' && c != '?';
    if (!wellFormed) continue;
    if (encoding == 'b' && end + 2 > SAMPLE_LIMIT && shape.units == 0) {
      if (!scanBase64Digits(digits, cut, payload, "?=")) continue;
    }
    shape.units += 1;
    cut.offer(end + 2);
    start = end + 1;
  }
  if (shape.units == 0) return std::nullopt;
  shape.sample = cut.sample(text);
  return shape;
}

// Traditional Chinese text. Japanese writes many kanji as their Traditional
// forms, so a text with kana is Japanese, which a decode to Simplified Chinese
// would garble; the sample, which is what is decoded, tells.
std::optional<FormShape> scanTraditional(std::string_view text) {
  std::optional<FormShape> shape = scanDoubleByteText(text, false);
  if (!shape) return std::nullopt;
  const std::string_view sample = shape->sample;
  for (size_t i = 0; i < sample.size(); ++i) {
    if (!isCodePage936Pair(sample, i)) continue;
    if (isKana(static_cast<unsigned char>(sample[i]), static_cast<unsigned char>(sample[i + 1]))) return std::nullopt;
    ++i;
  }
  return shape;
}

// Text whose bytes are well-formed UTF-8 with multi-byte sequences, the units.
std::optional<FormShape> scanUtf8Bytes(std::string_view text) {
  FormShape shape;
  SampleCut cut;
  bool wellFormed = true;
  forEachUtf8Sequence(text, [&](size_t start, size_t, UChar32 c) {
    wellFormed = c >= 0;
    if (!wellFormed) return false;
    cut.offer(start);
    if (c >= 0x80) shape.units += 1;
    return true;
  });
  if (!wellFormed || shape.units == 0) return std::nullopt;
  shape.sample = cut.sample(text);
  return shape;
}

}  // namespace varnelo
