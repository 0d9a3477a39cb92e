#include "decode_account/form_readings.h"

#include <algorithm>

namespace varnelo {
namespace {

// The white space the script engine's parseInt skips before a number.
bool isScriptSpace(char16_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
         c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}
bool isSpaceOrBreak(char16_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool onlySpace(std::u16string_view text) { return std::all_of(text.begin(), text.end(), isSpaceOrBreak); }

int digitOf(char16_t c, int radix) {
  const int value = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'z' ? c - 'a' + 10
                    : c >= 'A' && c <= 'Z' ? c - 'A' + 10
                                           : 99;
  return value < radix ? value : -1;
}

// parseInt(text, radix) as the library reads a piece: white space, a sign,
// "0x" in radix 16, then the longest run of digits; what follows is ignored.
struct ParsedInteger {
  bool number = false;
  bool negative = false;
  bool huge = false;  // beyond 2^40: too large for any form
  int64_t value = 0;
  size_t end = 0;  // after the digits
};

ParsedInteger parseInteger(std::u16string_view text, int radix) {
  ParsedInteger parsed;
  size_t i = 0;
  while (i < text.size() && isScriptSpace(text[i])) ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) parsed.negative = text[i++] == '-';
  if (radix == 16 && i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) i += 2;
  const size_t digits = i;
  for (int digit; i < text.size() && (digit = digitOf(text[i], radix)) >= 0; ++i) {
    if (parsed.value >= (int64_t{1} << 40))
      parsed.huge = true;
    else
      parsed.value = parsed.value * radix + digit;
  }
  parsed.number = i > digits;
  parsed.end = i;
  return parsed;
}

// \u, \U, \x and \ escapes: the text is split at every prefix; text before
// the first and after an escape's digits is dropped, and so is an escape
// whose value the form cannot hold.
void readPrefixedEscapes(std::u16string_view text, std::u16string_view prefix, int radix, int bits, bool bytes,
                         FormRead& read) {
  size_t at = text.find(prefix);
  if (!onlySpace(text.substr(0, at))) read.stray(text.substr(0, at));
  while (at != std::u16string_view::npos) {
    const size_t start = at + prefix.size();
    const size_t next = text.find(prefix, start);
    const std::u16string_view part = text.substr(start, next == std::u16string_view::npos ? next : next - start);
    const ParsedInteger parsed = parseInteger(part, radix);
    const bool kept = parsed.number && !parsed.huge && (!parsed.negative || parsed.value == 0) &&
                      parsed.value < (int64_t{1} << bits);
    if (!kept) {
      read.stray(text.substr(at, prefix.size() + part.size()));
    } else {
      if (bytes) read.bytes.push_back(parsed.value);
      if (!onlySpace(part.substr(parsed.end))) read.stray(part.substr(parsed.end));
    }
    at = next;
  }
}

// &#20013; and &#x4E2D;: a stretch between references is not one. The
// library reads it as a part of the next reference, which it spoils.
void readReferences(std::u16string_view text, int radix, FormRead& read) {
  const std::u16string_view lead = radix == 16 ? u"&#x" : u"&#";
  size_t strayStart = 0;
  for (size_t i = 0; i < text.size();) {
    size_t end = i;
    if (text.substr(i, lead.size()) == lead) {
      end = i + lead.size();
      while (end < text.size() && digitOf(text[end], radix) >= 0) ++end;
      end = end > i + lead.size() && end < text.size() && text[end] == ';' ? end + 1 : i;
    }
    if (end == i) {
      ++i;
      continue;
    }
    if (strayStart < i) read.stray(text.substr(strayStart, i - strayStart));
    strayStart = i = end;
  }
  // White space after the last reference is dropped with the text after the last ";".
  if (!onlySpace(text.substr(strayStart))) read.stray(text.substr(strayStart));
}

int base64Value(char16_t c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+' || c == '-') return 62;
  if (c == '/' || c == '_') return 63;
  return -1;
}

// Windows of four letters, white space skipped; a character outside the
// alphabet or "=" ends its window's letters.
void readBase64(std::u16string_view text, FormRead& read) {
  int values[4];
  int count = 0, position = 0;
  bool stopped = false;
  const auto endWindow = [&] {
    if (count >= 2) read.bytes.push_back((values[0] << 2 | values[1] >> 4) & 0xFF);
    if (count >= 3) read.bytes.push_back((values[1] << 4 | values[2] >> 2) & 0xFF);
    if (count >= 4) read.bytes.push_back((values[2] << 6 | values[3]) & 0xFF);
    count = 0;
  };
  size_t strayStart = std::u16string_view::npos;
  for (size_t i = 0; i <= text.size(); ++i) {
    const bool foreign = i < text.size() && !isSpaceOrBreak(text[i]) && text[i] != '=' && base64Value(text[i]) < 0;
    if (foreign && strayStart == std::u16string_view::npos) strayStart = i;
    if (!foreign && strayStart != std::u16string_view::npos) {
      read.stray(text.substr(strayStart, i - strayStart));
      strayStart = std::u16string_view::npos;
    }
    if (i == text.size() || isSpaceOrBreak(text[i])) continue;
    const int value = base64Value(text[i]);
    if (!stopped && value < 0) stopped = true;
    if (!stopped) values[count++] = value;
    if (++position == 4) {
      endWindow();
      position = 0;
      stopped = false;
    }
  }
  endWindow();
}

// =XX and %XX with literal text between: an escape is the prefix and two
// hexadecimal digits; a character above U+00FF is no byte and is skipped.
void readPercentOrEquals(std::u16string_view text, char16_t prefix, bool softBreaks, FormRead& read) {
  size_t wideStart = std::u16string_view::npos;
  for (size_t i = 0; i <= text.size();) {
    const bool wide = i < text.size() && text[i] > 0xFF;
    if (wide && wideStart == std::u16string_view::npos) wideStart = i;
    if (!wide && wideStart != std::u16string_view::npos) {
      read.stray(text.substr(wideStart, i - wideStart));
      wideStart = std::u16string_view::npos;
    }
    if (i == text.size()) break;
    if (text[i] != prefix) {
      if (!wide) read.bytes.push_back(text[i]);
      ++i;
      continue;
    }
    if (softBreaks && (text.substr(i + 1, 1) == u"\n" || text.substr(i + 1, 2) == u"\r\n")) {
      i += text.substr(i + 1, 1) == u"\n" ? 2 : 3;
      continue;
    }
    const std::u16string_view pair = text.substr(i + 1, 2);
    const ParsedInteger parsed = parseInteger(pair, 16);
    const bool wellFormed = pair.size() == 2 && digitOf(pair[0], 16) >= 0 && digitOf(pair[1], 16) >= 0;
    if (!wellFormed) read.stray(text.substr(i, 1 + pair.size()));
    read.bytes.push_back(!parsed.number ? NOT_A_NUMBER : parsed.negative ? -parsed.value : parsed.value);
    i += 3;
  }
}

std::u16string upperWithoutDashes(std::u16string_view charset) {
  std::u16string name;
  for (char16_t c : charset) {
    if (c == '-' || c == '_') continue;
    name += c >= 'a' && c <= 'z' ? static_cast<char16_t>(c - 'a' + 'A') : c;
  }
  return name;
}

// One encoded word at the start of text: "=?", charset, "?", B or Q, "?",
// text, "?=" (the charset and the text at least one character other than "?").
struct MimeWord {
  size_t length = 0;
  std::u16string_view charset, letter, payload;
};

MimeWord mimeWordAt(std::u16string_view text) {
  if (text.substr(0, 2) != u"=?") return {};
  const size_t charsetEnd = text.find(u'?', 2);
  if (charsetEnd == std::u16string_view::npos || charsetEnd == 2 || charsetEnd + 2 >= text.size()) return {};
  const char16_t letter = text[charsetEnd + 1];
  if (std::u16string_view(u"BbQq").find(letter) == std::u16string_view::npos || text[charsetEnd + 2] != '?') return {};
  const size_t payloadStart = charsetEnd + 3;
  const size_t payloadEnd = text.find(u'?', payloadStart);
  if (payloadEnd == std::u16string_view::npos || payloadEnd == payloadStart || text.substr(payloadEnd, 2) != u"?=")
    return {};
  return {payloadEnd + 2, text.substr(2, charsetEnd - 2), text.substr(charsetEnd + 1, 1),
          text.substr(payloadStart, payloadEnd - payloadStart)};
}

// A charset part without its language suffix ("UTF-8*ja"): cut from the
// first "*" that no line break follows.
std::u16string_view withoutLanguage(std::u16string_view charset) {
  for (size_t star = charset.find(u'*'); star != std::u16string_view::npos; star = charset.find(u'*', star + 1)) {
    if (charset.substr(star).find_first_of(u"\r\n\u2028\u2029") == std::u16string_view::npos)
      return charset.substr(0, star);
  }
  return charset;
}

// The charsets the library reads words in (normalised: upper case, no "-" or "_").
bool libraryReads(std::u16string_view charset) {
  for (std::u16string_view known : {u"UTF8", u"ISO2022JP", u"ISO88591", u"SHIFTJIS", u"EUCJP", u"GB2312", u"GBK",
                                    u"GB18030", u"BIG5"})
    if (upperWithoutDashes(charset) == known) return true;
  return false;
}

bool isBase64Word(const MimeWord& word) { return word.letter == u"B" || word.letter == u"b"; }

void readMimeWords(std::u16string_view text, FormRead& read) {
  for (size_t i = 0; i < text.size();) {
    const MimeWord word = mimeWordAt(text.substr(i));
    if (!word.length) {
      ++i;
      continue;
    }
    i += word.length;
    const std::u16string_view charset = withoutLanguage(word.charset);
    if (charset.empty()) continue;
    if (!libraryReads(charset)) {
      if (read.unknownCharsetWords++ == 0) read.firstUnknownCharset = charset;
      continue;
    }
    // Only UTF-8's bytes are told: the other charsets' readers skip what is no character of theirs.
    FormRead wordRead;
    if (isBase64Word(word)) {
      readBase64(word.payload, wordRead);
    } else {
      std::u16string spaced(word.payload);
      std::replace(spaced.begin(), spaced.end(), u'_', u' ');
      readPercentOrEquals(spaced, '=', true, wordRead);
    }
    if (wordRead.strayPieces) {
      if (read.strayPieces == 0) read.firstStray = wordRead.firstStray;
      read.strayPieces += wordRead.strayPieces;
    }
    if (upperWithoutDashes(charset) == u"UTF8")
      read.bytes.insert(read.bytes.end(), wordRead.bytes.begin(), wordRead.bytes.end());
  }
}

}  // namespace

FormRead readForm(FormReading reading, std::u16string_view form) {
  FormRead read;
  switch (reading) {
    case FormReading::Utf16Escapes:
      readPrefixedEscapes(form, u"\\u", 16, 16, false, read);
      break;
    case FormReading::CodePointEscapes:
      readPrefixedEscapes(form, u"\\U", 16, 32, false, read);
      break;
    case FormReading::HexByteEscapes:
      readPrefixedEscapes(form, u"\\x", 16, 8, true, read);
      break;
    case FormReading::OctalByteEscapes:
      readPrefixedEscapes(form, u"\\", 8, 8, true, read);
      break;
    case FormReading::DecimalReferences:
      readReferences(form, 10, read);
      break;
    case FormReading::HexReferences:
      readReferences(form, 16, read);
      break;
    case FormReading::Base64:
      readBase64(form, read);
      break;
    case FormReading::QuotedPrintable: {
      std::u16string spaced(form);
      std::replace(spaced.begin(), spaced.end(), u'_', u' ');
      readPercentOrEquals(spaced, '=', true, read);
      break;
    }
    case FormReading::Url:
      readPercentOrEquals(form, '%', false, read);
      break;
    case FormReading::MimeWords:
      readMimeWords(form, read);
      break;
    default:
      break;
  }
  return read;
}

size_t bytesLeftOutAsUtf8(const std::vector<int64_t>& values) {
  size_t leftOut = 0, inSequence = 0;
  int needed = -1;  // continuation bytes still due; -1: no sequence begun
  for (int64_t x : values) {
    if (x == NOT_A_NUMBER || x >= 0x100) continue;
    if ((x & 0xC0) == 0x80) {
      if (needed > 0) {
        --needed;
        ++inSequence;
      } else {
        ++leftOut;
      }
      continue;
    }
    int due = 0;
    if (x < 0x80) due = 0;
    else if (x >= 0xC0 && x <= 0xDF) due = 1;
    else if (x >= 0xE0 && x <= 0xEF) due = 2;
    else if (x >= 0xF0 && x <= 0xF7) due = 3;
    else {
      ++leftOut;
      continue;
    }
    if (needed > 0) leftOut += inSequence;
    needed = due;
    inSequence = 1;
  }
  if (needed > 0) leftOut += inSequence;
  return leftOut;
}

std::u16string base64InStandardAlphabet(std::u16string_view text) {
  std::u16string standard(text);
  for (char16_t& c : standard) c = c == '-' ? u'+' : c == '_' ? u'/' : c;
  return standard;
}

std::u16string mimeWordsInStandardAlphabet(std::u16string_view text) {
  std::u16string standard(text);
  for (size_t i = 0; i < standard.size();) {
    const MimeWord word = mimeWordAt(std::u16string_view(standard).substr(i));
    if (!word.length) {
      ++i;
      continue;
    }
    if (isBase64Word(word)) {
      const size_t payloadStart = static_cast<size_t>(word.payload.data() - standard.data());
      const size_t payloadLength = word.payload.size();
      standard.replace(payloadStart, payloadLength, base64InStandardAlphabet(word.payload));
    }
    i += word.length;
  }
  return standard;
}

}  // namespace varnelo
