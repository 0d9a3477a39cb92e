// Writes the map script of the codec library's legacy charsets to the path in
// its argument, every table read from ICU's converters:
//   SJIS_MAP_ENCODED          JIS X 0208 (rows and cells 1 to 94), as Shift_JIS reads it
//   JIS0212_MAP_ENCODED       JIS X 0212, as EUC-JP reads it after 0x8F
//   ISO88591_MAP_ENCODED      ISO-8859-1
//   GBK_MAP_ENCODED           the two-byte codes of code page 936, the field text's own
//   GB18030_FOUR_BYTE_MAP_ENCODED  GB18030's four-byte codes of the Basic Multilingual Plane
//   BIG5_MAP_ENCODED          Big5, rows 0xA1-0xF9 without the user-defined cells
// and GB18030_TWO_BYTE_CHANGES, the few two-byte codes GB18030 reads
// otherwise than code page 936, as a list of code, code point pairs. The
// tables are written in the format that decodeCodeTable in charsets.js reads;
// the rules there and in encodeTable below must agree, and so must the code
// numbering of each table and its converter there.

#include <unicode/ucnv.h>

#include <cstdio>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int NO_CHARACTER = -1;
constexpr int CELLS = 94;

// The code point ICU reads from the bytes, or NO_CHARACTER when they are no
// character or not a single one of the Basic Multilingual Plane (the library
// keeps one UTF-16 unit per code).
int readOne(UConverter* converter, const std::string& bytes) {
  UErrorCode error = U_ZERO_ERROR;
  ucnv_reset(converter);
  UChar units[4];
  int32_t count =
      ucnv_toUChars(converter, units, 4, bytes.data(), static_cast<int32_t>(bytes.size()), &error);
  if (U_FAILURE(error) || count != 1 || (units[0] >= 0xD800 && units[0] <= 0xDFFF)) {
    return NO_CHARACTER;
  }
  return units[0];
}

UConverter* openStrict(const char* name) {
  UErrorCode error = U_ZERO_ERROR;
  UConverter* converter = ucnv_open(name, &error);
  if (U_FAILURE(error)) return nullptr;
  ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &error);
  return U_SUCCESS(error) ? converter : nullptr;
}

std::string bytesOf(std::initializer_list<int> values) {
  std::string bytes;
  for (int value : values) bytes += static_cast<char>(value);
  return bytes;
}

// Code point per cell, cell = (row - 1) * 94 + (column - 1), read through the
// Shift_JIS bytes of the cell.
std::vector<int> jisTable(UConverter* shiftJis) {
  std::vector<int> table;
  for (int row = 0; row < CELLS; ++row) {
    for (int column = 0; column < CELLS; ++column) {
      int lead = (row >> 1) + (row < 62 ? 0x81 : 0xC1);
      int trail = row % 2 == 1 ? column + 0x9F : column + (column < 63 ? 0x40 : 0x41);
      table.push_back(readOne(shiftJis, bytesOf({lead, trail})));
    }
  }
  return table;
}

// The same numbering of JIS X 0212 cells, read as EUC-JP 0x8F, row, column.
std::vector<int> jis0212Table(UConverter* eucJp) {
  std::vector<int> table;
  for (int row = 0; row < CELLS; ++row) {
    for (int column = 0; column < CELLS; ++column)
      table.push_back(readOne(eucJp, bytesOf({0x8F, row + 0xA1, column + 0xA1})));
  }
  return table;
}

// Two-byte codes of leads in [firstLead, lastLead] and the trails in order:
// code = (lead - firstLead) * trails.size() + position of the trail.
std::vector<int> doubleByteTable(UConverter* converter, int firstLead, int lastLead,
                                 const std::vector<int>& trails) {
  std::vector<int> table;
  for (int lead = firstLead; lead <= lastLead; ++lead) {
    for (int trail : trails) table.push_back(readOne(converter, bytesOf({lead, trail})));
  }
  return table;
}

std::vector<int> byteRange(int first, int last, int except = -1) {
  std::vector<int> bytes;
  for (int byte = first; byte <= last; ++byte)
    if (byte != except) bytes.push_back(byte);
  return bytes;
}

// Code page 936 and GB18030 pair a lead 0x81-0xFE with a trail 0x40-0xFE but 0x7F.
const std::vector<int> GB_TRAILS = byteRange(0x40, 0xFE, 0x7F);

// Big5 pairs a lead with a trail 0x40-0x7E or 0xA1-0xFE. Windows' Big5 puts
// user-defined cells in the private use area; they are no characters of Big5.
std::vector<int> big5Table(UConverter* big5) {
  std::vector<int> trails = byteRange(0x40, 0x7E);
  for (int trail : byteRange(0xA1, 0xFE)) trails.push_back(trail);
  std::vector<int> table = doubleByteTable(big5, 0xA1, 0xF9, trails);
  for (int& codePoint : table)
    if (codePoint >= 0xE000 && codePoint <= 0xF8FF) codePoint = NO_CHARACTER;
  return table;
}

// GB18030's four-byte codes b1 b2 b3 b4 (0x81-0xFE, 0x30-0x39, 0x81-0xFE,
// 0x30-0x39) in order, from 81 30 81 30 to 84 31 A4 39: the code points of
// the Basic Multilingual Plane that the two-byte codes leave out, mostly in
// runs. (The supplementary planes follow from 90 30 81 30 by arithmetic.)
constexpr int GB18030_FOUR_BYTE_BMP_CODES = 39420;
std::vector<int> gb18030FourByteTable(UConverter* gb18030) {
  std::vector<int> table;
  for (int code = 0; code < GB18030_FOUR_BYTE_BMP_CODES; ++code) {
    table.push_back(readOne(gb18030, bytesOf({0x81 + code / 12600, 0x30 + code / 1260 % 10,
                                              0x81 + code / 10 % 126, 0x30 + code % 10})));
  }
  return table;
}

// "[code, code point, ...]" where the two tables differ.
std::string changesLiteral(const std::vector<int>& from, const std::vector<int>& to) {
  std::string text = "[";
  for (size_t code = 0; code < from.size(); ++code) {
    if (from[code] == to[code]) continue;
    if (text.size() > 1) text += ",";
    text += std::to_string(code) + "," + std::to_string(to[code]);
  }
  return text + "]";
}

std::vector<int> byteTable(UConverter* converter) {
  std::vector<int> table;
  for (int byte = 0; byte < 256; ++byte) {
    table.push_back(readOne(converter, std::string(1, static_cast<char>(byte))));
  }
  return table;
}

// Digits of base 95 are the characters ' ' to '~'; the token rules are those
// of decodeCodeTable.
constexpr int BASE = 95;
constexpr int SMALL_TOKENS = 48, SMALL_OFFSET = 16;
constexpr int MEDIUM_FIRST = 48, MEDIUM_TOKENS = 37, MEDIUM_OFFSET = 1757;
constexpr int ABSOLUTE_FIRST = 85;
constexpr int RUN = 93, SKIP = 94;

std::string encodeTable(const std::vector<int>& table) {
  std::string digits;
  auto put = [&](int digit) { digits += static_cast<char>(' ' + digit); };
  int previous = -1;
  size_t i = 0;
  while (i < table.size()) {
    size_t end = i;
    if (table[i] == NO_CHARACTER) {
      while (end < table.size() && end - i < BASE && table[end] == NO_CHARACTER) ++end;
      put(SKIP);
      put(static_cast<int>(end - i) - 1);
      i = end;
      continue;
    }
    while (end < table.size() && end - i < BASE &&
           table[end] == previous + 1 + static_cast<int>(end - i)) {
      ++end;
    }
    if (end - i >= 3) {  // shorter runs cost no more as single tokens
      put(RUN);
      put(static_cast<int>(end - i) - 1);
      previous += static_cast<int>(end - i);
      i = end;
      continue;
    }
    int delta = table[i] - previous;
    if (delta + SMALL_OFFSET >= 0 && delta + SMALL_OFFSET < SMALL_TOKENS) {
      put(delta + SMALL_OFFSET);
    } else if (delta + MEDIUM_OFFSET >= 0 && delta + MEDIUM_OFFSET < MEDIUM_TOKENS * BASE) {
      put(MEDIUM_FIRST + (delta + MEDIUM_OFFSET) / BASE);
      put((delta + MEDIUM_OFFSET) % BASE);
    } else {
      put(ABSOLUTE_FIRST + table[i] / (BASE * BASE));
      put(table[i] / BASE % BASE);
      put(table[i] % BASE);
    }
    previous = table[i];
    ++i;
  }
  return digits;
}

// A string literal of the digits in lines of at most 96 characters, joined at
// run time (one join, where a chain of "+" would copy the text once per line).
std::string literal(const std::string& digits) {
  std::string text = "[\n";
  for (size_t start = 0; start < digits.size(); start += 96) {
    text += "  \"";
    for (char c : digits.substr(start, 96)) {
      if (c == '"' || c == '\\') text += '\\';
      text += c;
    }
    text += start + 96 < digits.size() ? "\",\n" : "\"\n";
  }
  return text + "].join('')";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: generate_legacy_maps OUTPUT\n");
    return 2;
  }
  const char* const NAMES[] = {"Shift_JIS", "EUC-JP", "ISO-8859-1", "windows-936-2000", "GB18030",
                               "Big5"};
  UConverter* converters[std::size(NAMES)];
  for (size_t i = 0; i < std::size(NAMES); ++i) {
    converters[i] = openStrict(NAMES[i]);
    if (!converters[i]) {
      std::fprintf(stderr, "generate_legacy_maps: ICU has no %s converter\n", NAMES[i]);
      return 1;
    }
  }
  auto [shiftJis, eucJp, latin1, cp936, gb18030, big5] = converters;
  const std::vector<int> gbk = doubleByteTable(cp936, 0x81, 0xFE, GB_TRAILS);
  std::string script =
      "// Generated by generate_legacy_maps from the converters of ICU " U_ICU_VERSION
      "; do not edit.\n"
      "// The tables of the legacy charsets, in the format decodeCodeTable reads.\n"
      "var SJIS_MAP_ENCODED = " + literal(encodeTable(jisTable(shiftJis))) + ";\n"
      "var JIS0212_MAP_ENCODED = " + literal(encodeTable(jis0212Table(eucJp))) + ";\n"
      "var ISO88591_MAP_ENCODED = " + literal(encodeTable(byteTable(latin1))) + ";\n"
      "var GBK_MAP_ENCODED = " + literal(encodeTable(gbk)) + ";\n"
      "var GB18030_TWO_BYTE_CHANGES = " +
      changesLiteral(gbk, doubleByteTable(gb18030, 0x81, 0xFE, GB_TRAILS)) + ";\n"
      "var GB18030_FOUR_BYTE_MAP_ENCODED = " + literal(encodeTable(gb18030FourByteTable(gb18030))) +
      ";\n"
      "var BIG5_MAP_ENCODED = " + literal(encodeTable(big5Table(big5))) + ";\n";
  for (UConverter* converter : converters) ucnv_close(converter);

  FILE* output = std::fopen(argv[1], "wb");
  if (!output || std::fwrite(script.data(), 1, script.size(), output) != script.size() ||
      std::fclose(output) != 0) {
    std::fprintf(stderr, "generate_legacy_maps: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
