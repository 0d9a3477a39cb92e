#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace varnelo {

// The code points of a text as the codec library reads a string: a surrogate
// pair is one; a high surrogate followed by anything but a low one is dropped
// together with that unit, and so is one at the end; a lone low surrogate is a
// code point of its own.
template <typename Visit>
void forEachCodePoint(std::u16string_view text, Visit visit) {
  char32_t high = 0;  // 0: none pending
  for (const char16_t unit : text) {
    if (high) {
      if (unit >= 0xDC00 && unit <= 0xDFFF) visit(static_cast<char32_t>((high - 0xD800) * 1024 + 0x10000 + (unit - 0xDC00)));
      high = 0;
    } else if (unit >= 0xD800 && unit <= 0xDBFF) {
      high = unit;
    } else {
      visit(static_cast<char32_t>(unit));
    }
  }
}

std::vector<char32_t> codePointsOf(std::u16string_view text);

// The UTF-8 bytes of the text's code points, as the library's UTF-8 output
// converter writes them (a lone surrogate takes three bytes like any other).
std::string utf8Of(std::u16string_view text);

// What String.fromCharCode makes of a Number: NaN and the infinities give 0,
// anything else is truncated toward zero and reduced modulo 65536.
char16_t toUint16(double value);

// The units one element of a code point list becomes: itself below 0x10000
// (a negative one reduced modulo 65536), else the surrogate arithmetic with no
// range check, the high value's fraction dropped (U+110000 gives DC00 DC00;
// NaN and Infinity give two U+0000).
void appendUnitsOfCodePoint(double codePoint, std::u16string& out);

// The same for an integer code point from 0 to 2^21 - 1, or a negative one.
inline void appendUnitsOfCodePoint(std::int32_t codePoint, std::u16string& out) {
  if (codePoint < 0x10000) {
    out.push_back(static_cast<char16_t>(codePoint));
  } else {
    out.push_back(static_cast<char16_t>(0xD800 + ((codePoint - 0x10000) >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
  }
}

// A byte list read as the library's UTF-8 input converter reads it, one value
// at a time, its code points written out as UTF-16 units. The values are
// bytes, or what a malformed escape or a foreign character put in the list: a
// negative number (-0 reads as 0) or a unit above 0xFF, which is skipped. NaN
// has no effect at all: it is never read.
class Utf8Reader {
 public:
  explicit Utf8Reader(std::u16string& out) : out_(out) {}

  void read(std::int32_t value) {
    if (value >= 0x100) return;
    if ((value & 0xC0) == 0x80) {  // a continuation byte
      if (needed_ > 0) {
        code_ = (code_ << 6) + (value & 0x3F);
        --needed_;
      }
      return;
    }
    int startNeeded;
    if (value < 0x80) startNeeded = 0;
    else if (value <= 0xDF) startNeeded = 1;
    else if (value <= 0xEF) startNeeded = 2;
    else if (value <= 0xF7) startNeeded = 3;
    else return;
    if (needed_ == 0) appendUnitsOfCodePoint(code_, out_);
    static constexpr std::int32_t LEAD_BITS[] = {-1, 0x1F, 0x0F, 0x07};
    code_ = startNeeded == 0 ? value : value & LEAD_BITS[startNeeded];
    needed_ = startNeeded;
  }

  // The end of the list: a sequence still waiting for bytes is dropped.
  void finish() {
    if (needed_ == 0) appendUnitsOfCodePoint(code_, out_);
    needed_ = -1;
  }

 private:
  std::u16string& out_;
  std::int32_t code_ = 0;
  int needed_ = -1;  // continuation bytes still needed; -1: no sequence in progress
};

// The text of a UTF-8 byte string, as the library reads it.
std::u16string textOfUtf8(std::string_view bytes);

}  // namespace varnelo
