#include "marks/written_form.h"

#include <algorithm>

#include "native/byte_list.h"
#include "native/codepage936.h"
#include "native/hex_text.h"

namespace varnelo {
namespace {

// What a decode reads from its text before it makes characters of them.
enum class Domain {
  Characters,     // each value is one character
  Utf16,          // UTF-16 units: a surrogate pair is one character
  Utf8,           // bytes of UTF-8
  CodePageBytes,  // code page 936 bytes: a lead byte with a trail byte is one character
};

// The values a decode reads, each with the stretch of the text it came from.
struct Values {
  Domain domain;
  std::vector<long long> values;
  std::vector<std::pair<size_t, size_t>> from;  // bytes of the text, by value
  void add(long long value, size_t start, size_t end) {
    values.push_back(value);
    from.emplace_back(start, end);
  }
};

// The text as the script decodes read it: one UTF-16 unit per code page 936
// character, each with its bytes.
struct Units {
  std::u16string units;
  std::vector<size_t> starts;  // by unit, and the text's length at the end
  explicit Units(std::string_view text) : units(decodeCp936(text)) {
    for (size_t i = 0; i < text.size(); i += isCodePage936Pair(text, i) ? 2 : 1) starts.push_back(i);
    starts.push_back(text.size());
  }
  size_t size() const { return units.size(); }
  bool startsWith(size_t at, std::u16string_view prefix) const {
    return units.compare(at, prefix.size(), prefix) == 0;
  }
};

bool isJsSpace(char16_t unit) {
  return unit == ' ' || (unit >= 0x09 && unit <= 0x0D) || unit == 0xA0 || unit == 0x1680 ||
         (unit >= 0x2000 && unit <= 0x200A) || unit == 0x2028 || unit == 0x2029 || unit == 0x202F ||
         unit == 0x205F || unit == 0x3000;
}

int digitOf(char16_t unit) {
  if (unit >= '0' && unit <= '9') return unit - '0';
  if (unit >= 'a' && unit <= 'z') return unit - 'a' + 10;
  if (unit >= 'A' && unit <= 'Z') return unit - 'A' + 10;
  return 99;
}

// parseInt(piece, radix) as the library's decoders call it: white space, a
// sign and (radix 16) "0x" before the digits; NaN without digits.
std::optional<double> parseInteger(std::u16string_view piece, int radix) {
  size_t i = 0;
  while (i < piece.size() && isJsSpace(piece[i])) ++i;
  double sign = 1;
  if (i < piece.size() && (piece[i] == '+' || piece[i] == '-')) sign = piece[i++] == '-' ? -1 : 1;
  if (radix == 16 && i + 1 < piece.size() && piece[i] == '0' && (piece[i + 1] == 'x' || piece[i + 1] == 'X')) i += 2;
  double value = 0;
  size_t digits = 0;
  for (; i < piece.size() && digitOf(piece[i]) < radix; ++i, ++digits) value = value * radix + digitOf(piece[i]);
  if (digits == 0) return std::nullopt;
  return sign * value;
}

// Escapes that each start with a prefix and run to the next one ("\u",
// "\U", "\x", "\"); the text before the first stands for nothing.
Values prefixedEscapes(const Units& text, std::u16string_view prefix, int radix, double limit, Domain domain) {
  Values values{domain, {}, {}};
  size_t at = text.units.find(prefix);
  while (at != std::u16string::npos) {
    const size_t next = text.units.find(prefix, at + prefix.size());
    const size_t end = next == std::u16string::npos ? text.size() : next;
    const std::u16string_view piece = std::u16string_view(text.units).substr(at + prefix.size(), end - at - prefix.size());
    const std::optional<double> value = parseInteger(piece, radix);
    if (value && *value >= 0 && *value < limit) values.add(static_cast<long long>(*value), text.starts[at], text.starts[end]);
    at = next;
  }
  return values;
}

// "&#N;" or "&#xH;": every piece before a ";" is one code point, and one
// without a number ends the text.
Values references(const Units& text, int radix) {
  Values values{Domain::Characters, {}, {}};
  for (size_t start = 0, end; (end = text.units.find(u';', start)) != std::u16string::npos; start = end + 1) {
    std::u16string_view piece = std::u16string_view(text.units).substr(start, end - start);
    if (piece.substr(0, 2) == u"&#") piece.remove_prefix(piece.substr(2, 1) == u"x" ? 3 : 2);
    if (!parseInteger(piece, radix)) break;
    values.add(0, text.starts[start], text.starts[end + 1]);
  }
  return values;
}

// "=XX" or "%XX" escapes and characters as themselves; with soft breaks, the
// prefix before a line break stands for nothing.
void percentEscapes(const Units& text, size_t from, size_t to, char16_t prefix, bool softBreaks, Values& values) {
  for (size_t i = from; i < to;) {
    const char16_t unit = text.units[i];
    if (unit == prefix && softBreaks && i + 1 < to && text.units[i + 1] == u'\n') {
      i += 2;
    } else if (unit == prefix && softBreaks && i + 2 < to && text.units[i + 1] == u'\r' && text.units[i + 2] == u'\n') {
      i += 3;
    } else if (unit == prefix) {
      const size_t end = std::min(i + 3, to);
      const std::optional<double> value = parseInteger(std::u16string_view(text.units).substr(i + 1, end - i - 1), 16);
      if (value && *value <= 255) values.add(static_cast<long long>(*value), text.starts[i], text.starts[end]);
      i += 3;
    } else {
      if (unit < 0x100) values.add(unit, text.starts[i], text.starts[i + 1]);
      ++i;
    }
  }
}

// Base64 letters in windows of four, white space skipped; a window gives a
// byte less than it holds letters before any other character.
void base64Windows(const Units& text, size_t from, size_t to, Values& values) {
  auto valueOf = [](char16_t unit) -> int {
    if (unit >= 'A' && unit <= 'Z') return unit - 'A';
    if (unit >= 'a' && unit <= 'z') return unit - 'a' + 26;
    if (unit >= '0' && unit <= '9') return unit - '0' + 52;
    return unit == '+' || unit == '-' ? 62 : unit == '/' || unit == '_' ? 63 : -1;  // either alphabet
  };
  int letters[4];
  size_t position = 0, count = 0, windowStart = 0, last = from;
  bool stopped = false;
  auto endWindow = [&] {
    const size_t start = text.starts[windowStart], end = text.starts[last];
    if (count >= 2) values.add((letters[0] << 2) | (letters[1] >> 4), start, end);
    if (count >= 3) values.add(((letters[1] & 0xF) << 4) | (letters[2] >> 2), start, end);
    if (count >= 4) values.add(((letters[2] & 3) << 6) | letters[3], start, end);
    count = 0;
  };
  for (size_t i = from; i < to; ++i) {
    const char16_t unit = text.units[i];
    if (unit == ' ' || unit == '\t' || unit == '\r' || unit == '\n') continue;
    if (position == 0) windowStart = i;
    const int value = valueOf(unit);
    if (value < 0) stopped = true;
    if (!stopped) letters[count++] = value;
    last = i + 1;
    if (++position == 4) {
      endWindow();
      position = 0;
      stopped = false;
    }
  }
  if (position > 0) endWindow();
}

// The text's characters, each with the stretches of the text its values
// came from (the separators between them stand for nothing).
struct Characters {
  std::vector<std::pair<size_t, size_t>> parts;
  std::vector<size_t> firstPart;  // by character, into parts
  size_t size() const { return firstPart.size(); }
};

void appendCharacters(const Values& values, Characters& characters) {
  const auto& v = values.values;
  auto add = [&](size_t first, size_t last) {
    characters.firstPart.push_back(characters.parts.size());
    for (size_t i = first; i <= last; ++i)
      if (i == first || values.from[i] != characters.parts.back()) characters.parts.push_back(values.from[i]);
  };
  switch (values.domain) {
    case Domain::Characters:
      for (size_t i = 0; i < v.size(); ++i) add(i, i);
      return;
    case Domain::Utf16:
      for (size_t i = 0; i < v.size(); ++i) {
        const bool pair = v[i] >= 0xD800 && v[i] <= 0xDBFF && i + 1 < v.size() && v[i + 1] >= 0xDC00 && v[i + 1] <= 0xDFFF;
        add(i, pair ? i + 1 : i);
        i += pair;
      }
      return;
    case Domain::CodePageBytes:
      for (size_t i = 0; i < v.size(); ++i) {
        const bool pair = i + 1 < v.size() && isCodePage936LeadByte(static_cast<unsigned char>(v[i])) &&
                          isCodePage936TrailByte(static_cast<unsigned char>(v[i + 1]));
        add(i, pair ? i + 1 : i);
        i += pair;
      }
      return;
    case Domain::Utf8: {
      // One sequence at a time: a lead byte or a byte below 0x80 ends the
      // one before; stray continuation bytes and bytes from 0xF8 are skipped.
      int needed = -1;
      size_t first = 0, last = 0;
      for (size_t i = 0; i < v.size(); ++i) {
        const long long x = v[i];
        if (x >= 0x100) continue;
        if (x >= 0 && (x & 0xC0) == 0x80) {
          if (needed > 0) --needed, last = i;
          continue;
        }
        int starts;
        if (x < 0x80) starts = 0;
        else if (x <= 0xDF) starts = 1;
        else if (x <= 0xEF) starts = 2;
        else if (x <= 0xF7) starts = 3;
        else continue;
        if (needed == 0) add(first, last);
        first = last = i;
        needed = starts;
      }
      if (needed == 0) add(first, last);
      return;
    }
  }
}

// The MIME word's reading: encoded words and the plain runs between them.
void mimeWords(const Units& text, Characters& characters) {
  const std::u16string& u = text.units;
  auto plainRun = [&](size_t from, size_t to) {
    bool blank = true;
    for (size_t i = from; i < to; ++i) blank = blank && (u[i] == ' ' || u[i] == '\t' || u[i] == '\r' || u[i] == '\n');
    if (blank) return;
    Values values{Domain::Utf16, {}, {}};
    for (size_t i = from; i < to; ++i) values.add(u[i], text.starts[i], text.starts[i + 1]);
    appendCharacters(values, characters);
  };
  size_t plainStart = 0;
  for (size_t at = u.find(u"=?"); at != std::u16string::npos; at = u.find(u"=?", at + 1)) {
    // "=?" charset "?" B or Q "?" encoded text "?="
    const size_t charsetEnd = u.find(u'?', at + 2);
    if (charsetEnd == std::u16string::npos || charsetEnd == at + 2 || charsetEnd + 2 >= u.size()) continue;
    const char16_t kind = u[charsetEnd + 1];
    if (std::u16string_view(u"BbQq").find(kind) == std::u16string_view::npos || u[charsetEnd + 2] != u'?') continue;
    const size_t textStart = charsetEnd + 3, textEnd = u.find(u'?', textStart);
    if (textEnd == std::u16string::npos || textEnd == textStart || textEnd + 1 >= u.size() || u[textEnd + 1] != u'=')
      continue;
    plainRun(plainStart, at);
    Values values{Domain::Utf8, {}, {}};
    if (kind == 'B' || kind == 'b') {
      base64Windows(text, textStart, textEnd, values);
    } else {
      Units underscores = text;
      std::replace(underscores.units.begin() + static_cast<std::ptrdiff_t>(textStart),
                   underscores.units.begin() + static_cast<std::ptrdiff_t>(textEnd), u'_', u' ');
      percentEscapes(underscores, textStart, textEnd, u'=', true, values);
    }
    appendCharacters(values, characters);
    plainStart = at = textEnd + 2;
    if (at >= u.size()) break;
  }
  plainRun(plainStart, u.size());
}

// The JS engine's unescape: "%uXXXX" and "%XX" are one unit each, any other
// character is itself.
Values engineEscapes(const Units& text) {
  Values values{Domain::Utf16, {}, {}};
  auto hex = [&](size_t from, size_t count) {
    if (from + count > text.size()) return -1;
    int value = 0;
    for (size_t i = from; i < from + count; ++i) {
      const int digit = digitOf(text.units[i]);
      if (digit >= 16) return -1;
      value = value * 16 + digit;
    }
    return value;
  };
  for (size_t i = 0; i < text.size();) {
    size_t length = 1;
    int value = text.units[i];
    if (text.units[i] == u'%') {
      if (text.startsWith(i + 1, u"u") && hex(i + 2, 4) >= 0)
        value = hex(i + 2, 4), length = 6;
      else if (hex(i + 1, 2) >= 0)
        value = hex(i + 1, 2), length = 3;
    }
    values.add(value, text.starts[i], text.starts[i + length]);
    i += length;
  }
  return values;
}

// Bytes read from the text's own bytes: a byte list's pieces between commas
// ("{" dropped), or hex digits in pairs (white space dropped). A byte of 0x80
// or above takes the next byte with it, as those readers do.
Values bytesOfByteList(std::string_view text) {
  Values values{Domain::CodePageBytes, {}, {}};
  if (text.size() <= 1) return values;
  size_t pieceStart = 1;
  for (size_t i = 1; i < text.size();) {
    if (pairsWithNextByteInScan(static_cast<unsigned char>(text[i]))) {
      i += 2;
      continue;
    }
    if (text[i] == ',') {
      values.add(decimalTextToByte(text.substr(pieceStart, i - pieceStart)), pieceStart, i);
      pieceStart = i + 1;
    }
    ++i;
  }
  // The closing brace, read as part of the last piece, stands for nothing.
  const size_t end = text.size() - (text.back() == '}' ? 1 : 0);
  if (pieceStart < text.size()) values.add(decimalTextToByte(text.substr(pieceStart)), pieceStart, std::max(end, pieceStart + 1));
  return values;
}

Values bytesOfHex(std::string_view text) {
  Values values{Domain::Utf8, {}, {}};
  std::vector<size_t> kept;  // the bytes the reader keeps
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (pairsWithNextByteInScan(byte) && i + 1 < text.size()) {
      kept.push_back(i);
      kept.push_back(++i);
    } else if (byte != ' ' && byte != '\t' && byte != '\r' && byte != '\n') {
      kept.push_back(i);
    }
  }
  // Each pair of kept bytes (the last alone when the count is odd) is one
  // byte, by the reader's own digit arithmetic.
  for (size_t k = 0; k < kept.size(); k += 2) {
    const size_t end = (k + 1 < kept.size() ? kept[k + 1] : kept[k]) + 1;
    std::string digits(1, text[kept[k]]);
    if (k + 1 < kept.size()) digits += text[kept[k + 1]];
    values.add(static_cast<unsigned char>(hexTextToInteger(digits)), kept[k], end);
  }
  return values;
}

}  // namespace

WrittenForm::WrittenForm(int field, std::string_view text, const PlainIndex& plain, const FieldText* decoded)
    : plain_(plain) {
  const Conversion& decode = fieldRow(field).decode;
  if (!decode.exists()) return;
  const std::optional<FieldText> decodedHere = decoded ? std::nullopt : tryConversion(decode, FieldText(text));
  if (decoded ? *decoded != plain.bytes() : decodedHere != plain.bytes()) return;
  Characters characters;
  const Units units(text);
  auto each = [&](Domain domain, auto valuesOf) {
    Values values{domain, {}, {}};
    valuesOf(values);
    appendCharacters(values, characters);
  };
  switch (field) {
    case 2: appendCharacters(prefixedEscapes(units, u"\\u", 16, 65536.0, Domain::Utf16), characters); break;
    case 3: appendCharacters(prefixedEscapes(units, u"\\U", 16, 4294967296.0, Domain::Characters), characters); break;
    case 4: appendCharacters(references(units, 10), characters); break;
    case 5: appendCharacters(references(units, 16), characters); break;
    case 7: appendCharacters(prefixedEscapes(units, u"\\x", 16, 256.0, Domain::Utf8), characters); break;
    case 8: appendCharacters(prefixedEscapes(units, u"\\", 8, 256.0, Domain::Utf8), characters); break;
    case 9: each(Domain::Utf8, [&](Values& values) { base64Windows(units, 0, units.size(), values); }); break;
    case 10:
    case 11:
      each(Domain::Utf8, [&](Values& values) {
        Units read = units;
        if (field == 10) std::replace(read.units.begin(), read.units.end(), u'_', u' ');
        percentEscapes(read, 0, read.size(), field == 10 ? u'=' : u'%', field == 10, values);
      });
      break;
    case 12: mimeWords(units, characters); break;
    case 13: appendCharacters(engineEscapes(units), characters); break;
    case 14:  // one character for one
      each(Domain::Characters, [&](Values& values) {
        for (size_t i = 0; i < units.size(); ++i) values.add(0, units.starts[i], units.starts[i + 1]);
      });
      break;
    case 15:  // the bytes themselves are UTF-8
      each(Domain::Utf8, [&](Values& values) {
        for (size_t i = 0; i < text.size(); ++i) values.add(static_cast<unsigned char>(text[i]), i, i + 1);
      });
      break;
    case 16:  // each character's UTF-16 unit is two bytes of field 1
      each(Domain::CodePageBytes, [&](Values& values) {
        for (size_t i = 0; i < units.size(); ++i) {
          values.add(units.units[i] & 0xFF, units.starts[i], units.starts[i + 1]);
          values.add(units.units[i] >> 8, units.starts[i], units.starts[i + 1]);
        }
      });
      break;
    case 17: appendCharacters(bytesOfByteList(text), characters); break;
    case 18: appendCharacters(bytesOfHex(text), characters); break;
    default: break;  // no decode: nothing is known
  }
  // Read as the decode reads it, the text must give as many characters as
  // field 1 has; Traditional's missing forms leave spaces at its end that
  // stand for nothing.
  const size_t count = plain.unitCount();
  if (characters.size() != count && !(field == 14 && characters.size() < count)) return;
  characters.firstPart.push_back(characters.parts.size());
  parts_ = std::move(characters.parts);
  firstPart_ = std::move(characters.firstPart);
  characterStarts_.assign(text.size() + 1, false);
  for (size_t start : units.starts) characterStarts_[start] = true;
}

std::optional<Stretch> WrittenForm::plainOf(Stretch selection) const {
  if (firstPart_.empty() || selection.start >= selection.end) return std::nullopt;
  // The parts lie in the text's order: the first and the last that the selection touches.
  const auto touched = [&](const std::pair<size_t, size_t>& part) {
    return part.second > selection.start && part.first < selection.end;
  };
  const auto firstTouched = std::find_if(parts_.begin(), parts_.end(), touched);
  if (firstTouched == parts_.end()) return std::nullopt;
  const auto lastTouched = std::find_if(parts_.rbegin(), parts_.rend(), touched).base() - 1;
  auto characterOf = [&](std::vector<std::pair<size_t, size_t>>::const_iterator part) {
    const auto index = static_cast<size_t>(part - parts_.begin());
    return static_cast<size_t>(std::upper_bound(firstPart_.begin(), firstPart_.end(), index) - firstPart_.begin()) - 1;
  };
  const std::optional<size_t> first = characterOf(firstTouched), last = characterOf(lastTouched);
  if (!first) return std::nullopt;
  const size_t end = plain_.byteOf(*last);
  return Stretch{plain_.byteOf(*first), end + plain_.characterLength(end)};
}

std::optional<Stretch> WrittenForm::markOf(Stretch plainStretch) const {
  if (firstPart_.empty()) return std::nullopt;
  const auto [start, end] = plain_.wholeCharacters(plainStretch.start, plainStretch.end);
  if (start >= end) return std::nullopt;
  const size_t characters = firstPart_.size() - 1;
  const size_t first = plain_.unitAt(start), last = std::min(plain_.unitAt(end - 1), characters - 1);
  if (first > last) return std::nullopt;
  Stretch mark{parts_[firstPart_[first]].first, parts_[firstPart_[last + 1] - 1].second};
  // Widened to the text's whole characters.
  while (!characterStarts_[mark.start]) --mark.start;
  while (!characterStarts_[mark.end]) ++mark.end;
  return mark;
}

}  // namespace varnelo
