#include "native/codepage936.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <type_traits>

#include "native/per_thread.h"

namespace varnelo {
namespace {

struct ConverterCloser {
  void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

Converter openConverter(const char* name) {
  UErrorCode status = U_ZERO_ERROR;
  Converter converter(ucnv_open(name, &status));
  if (U_FAILURE(status)) throw std::runtime_error(std::string("ICU converter missing: ") + name);
  return converter;
}

// Writes "?" for each character the code page lacks and for each lone
// surrogate. ICU's own substitute callback writes nothing for default-ignorable
// code points (U+200B, U+FEFF, U+E0001, ...), which would make them vanish.
void onUnmappable(const void*, UConverterFromUnicodeArgs* args, const UChar*, int32_t, UChar32,
                  UConverterCallbackReason reason, UErrorCode* status) {
  if (reason > UCNV_IRREGULAR) return;
  *status = U_ZERO_ERROR;
  ucnv_cbFromUWriteBytes(args, "?", 1, 0, status);
}

// One converter per thread and code page, reset before each use.
UConverter* cp936() {
  UConverter& converter = perThread([] {
    Converter c = openConverter("windows-936-2000");
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setFromUCallBack(c.get(), onUnmappable, nullptr, nullptr, nullptr, &status);
    return c;
  });
  ucnv_reset(&converter);
  return &converter;
}

UConverter* utf8() {
  UConverter& converter = perThread([] { return openConverter("UTF-8"); });
  ucnv_reset(&converter);
  return &converter;
}

enum class BadBytes { Replace, KeepAsPlaceholders };

// Replaces a sequence that decodes to no character with U+FFFD, or with one
// placeholder per byte.
void onUndecodable(const void* context, UConverterToUnicodeArgs* args, const char* bytes,
                   int32_t length, UConverterCallbackReason reason, UErrorCode* status) {
  if (reason > UCNV_IRREGULAR) return;
  *status = U_ZERO_ERROR;
  if (*static_cast<const BadBytes*>(context) == BadBytes::Replace) {
    UChar replacement = 0xFFFD;
    ucnv_cbToUWriteUChars(args, &replacement, 1, 0, status);
    return;
  }
  for (int32_t i = 0; i < length; ++i) {
    auto byte = static_cast<unsigned char>(bytes[i]);
    UChar unit = byte < 0x80 ? static_cast<UChar>(byte) : rawBytePlaceholder(byte);
    ucnv_cbToUWriteUChars(args, &unit, 1, 0, status);
  }
}

// Both converters (code page 936 and UTF-8) keep ASCII as it is and hold no
// state between characters, so ASCII is copied and only the runs of other
// bytes go through ICU: the escape forms are nearly all ASCII.
enum class Pairs { CodePage936, None };

// Where a run of bytes of 0x80 and above that starts at `at` ends: at an ASCII
// byte that starts a character. In code page 936 a lead byte takes the trail
// byte after it, an ASCII one too; in UTF-8 no ASCII byte is part of a sequence.
const char* endOfRun(const char* at, const char* end, Pairs pairs) {
  while (at < end && static_cast<unsigned char>(*at) >= 0x80) {
    const bool pair = pairs == Pairs::CodePage936 && at + 1 < end &&
                      isCodePage936LeadByte(static_cast<unsigned char>(at[0])) &&
                      isCodePage936TrailByte(static_cast<unsigned char>(at[1]));
    at += pair ? 2 : 1;
  }
  return at;
}

// Copies the ASCII from `at` on, eight at a time where it can, moving
// `target` past what it wrote; returns where the ASCII ends.
template <typename From, typename To>
const From* copyAscii(const From* at, const From* end, To*& target) {
  constexpr unsigned ASCII_MAX = 0x7F;
  for (;;) {
    while (end - at >= 8) {
      unsigned any = 0;
      for (int k = 0; k < 8; ++k) any |= static_cast<std::make_unsigned_t<From>>(at[k]);
      if (any > ASCII_MAX) break;
      for (int k = 0; k < 8; ++k) target[k] = static_cast<To>(at[k]);
      at += 8;
      target += 8;
    }
    if (at == end || static_cast<std::make_unsigned_t<From>>(*at) > ASCII_MAX) return at;
    *target++ = static_cast<To>(*at++);
  }
}

std::u16string decode(UConverter* converter, Pairs pairs, std::string_view bytes, BadBytes badBytes) {
  static constexpr BadBytes REPLACE = BadBytes::Replace, KEEP = BadBytes::KeepAsPlaceholders;
  UErrorCode callbackStatus = U_ZERO_ERROR;
  ucnv_setToUCallBack(converter, onUndecodable, badBytes == BadBytes::Replace ? &REPLACE : &KEEP,
                      nullptr, nullptr, &callbackStatus);
  // A byte gives at most one unit; a four-byte UTF-8 sequence two.
  std::u16string units(bytes.size() + 1, u'\0');
  UChar* target = reinterpret_cast<UChar*>(units.data());
  UChar* const limit = target + units.size();
  const char* const end = bytes.data() + bytes.size();
  for (const char* at = bytes.data(); at < end;) {
    if (static_cast<unsigned char>(*at) < 0x80) {
      at = copyAscii(at, end, target);
      continue;
    }
    const char* runEnd = endOfRun(at, end, pairs);
    UErrorCode status = U_ZERO_ERROR;
    ucnv_toUnicode(converter, &target, limit, &at, runEnd, nullptr, true, &status);
  }
  units.resize(target - reinterpret_cast<UChar*>(units.data()));
  return units;
}

// ASCII is copied and the runs of other units go through ICU, as in decode.
std::string encode(UConverter* converter, std::u16string_view units) {
  const auto others = static_cast<size_t>(std::count_if(units.begin(), units.end(), [](char16_t u) { return u >= 0x80; }));
  // An ASCII unit gives one byte, any other unit at most three.
  std::string bytes(units.size() + 2 * others + 4, '\0');
  char* target = bytes.data();
  char* const limit = target + bytes.size();
  const UChar* const end = reinterpret_cast<const UChar*>(units.data() + units.size());
  for (const UChar* at = reinterpret_cast<const UChar*>(units.data()); at < end;) {
    if (*at < 0x80) {
      at = copyAscii(at, end, target);
      continue;
    }
    const UChar* runEnd = at;
    while (runEnd < end && *runEnd >= 0x80) ++runEnd;
    UErrorCode status = U_ZERO_ERROR;
    ucnv_fromUnicode(converter, &target, limit, &at, runEnd, nullptr, true, &status);
  }
  bytes.resize(target - bytes.data());
  return bytes;
}

void appendCodePoint(std::u16string& units, UChar32 c) {
  if (U_IS_BMP(c)) {
    units += static_cast<char16_t>(c);
  } else {
    units += static_cast<char16_t>(U16_LEAD(c));
    units += static_cast<char16_t>(U16_TRAIL(c));
  }
}

bool isRawBytePlaceholder(char16_t unit) {
  return unit >= RAW_BYTE_PLACEHOLDER_BASE && unit < RAW_BYTE_PLACEHOLDER_BASE + 0x80;
}

// Composes a base character with the non-spacing marks that follow it where
// a precomposed character exists (canonical composition, か + U+3099 gives が).
// Nothing is decomposed first, so a character standing alone keeps its code
// point: full NFC would also turn singletons such as U+2126 OHM SIGN into
// U+03A9, which code page 936 has while the sign itself is "?".
std::u16string composeMarks(std::u16string_view units, const StopRequest* stop) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  if (U_FAILURE(status)) return std::u16string(units);
  std::u16string composed;
  composed.reserve(units.size());
  size_t i = 0;
  StopCheck stopped(stop);
  while (i < units.size() && !stopped()) {
    UChar32 base;
    U16_NEXT(units.data(), i, units.size(), base);
    std::u16string uncombined;
    // A mark is blocked from the base by an uncombined mark before it of class
    // 0 or of a class at least its own; 256 stands for class 0 here.
    int blockingClass = 0;
    while (i < units.size()) {
      size_t next = i;
      UChar32 mark;
      U16_NEXT(units.data(), next, units.size(), mark);
      if (u_charType(mark) != U_NON_SPACING_MARK) break;
      i = next;
      const int markClass = nfc->getCombiningClass(mark);
      const bool blocked = blockingClass != 0 && (markClass == 0 || blockingClass >= markClass);
      const UChar32 composite = blocked ? U_SENTINEL : nfc->composePair(base, mark);
      if (composite >= 0) {
        base = composite;
      } else {
        blockingClass = std::max(blockingClass, markClass == 0 ? 256 : markClass);
        appendCodePoint(uncombined, mark);
      }
    }
    appendCodePoint(composed, base);
    composed += uncombined;
  }
  return composed;
}

}  // namespace

std::u16string decodeCp936(std::string_view bytes) {
  return decode(cp936(), Pairs::CodePage936, bytes, BadBytes::Replace);
}

std::u16string decodeCp936KeepingBytes(std::string_view bytes) {
  return decode(cp936(), Pairs::CodePage936, bytes, BadBytes::KeepAsPlaceholders);
}

std::string encodeCp936(std::u16string_view units) { return encode(cp936(), units); }

std::string encodeCp936KeepingBytes(std::u16string_view units) {
  std::string bytes;
  bytes.reserve(units.size() * 2);
  size_t start = 0;
  for (size_t i = 0; i <= units.size(); ++i) {
    if (i < units.size() && !isRawBytePlaceholder(units[i])) continue;
    bytes += encodeCp936(units.substr(start, i - start));
    if (i < units.size()) bytes += static_cast<char>(0x80 + (units[i] - RAW_BYTE_PLACEHOLDER_BASE));
    start = i + 1;
  }
  return bytes;
}

FieldText gbkToUtf8(const FieldText& text) {
  return asFieldText(encode(utf8(), decodeCp936(text)));
}

FieldText utf8ToGbk(const FieldText& text) {
  return asFieldText(encodeCp936(decode(utf8(), Pairs::None, text, BadBytes::Replace)));
}

FieldText utf16leBytesToGbk(const ByteBuffer& bytes, const StopRequest* stop) {
  std::u16string units(bytes.size() / 2, u'\0');
  for (size_t i = 0; i < units.size(); ++i)
    units[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                     static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
  return asFieldText(encodeCp936(composeMarks(units, stop)));
}

ByteBuffer gbkToUtf16leBytes(const FieldText& text) {
  if (text.empty()) return {};
  ByteBuffer bytes;
  std::u16string units = decodeCp936(text);
  bytes.reserve(units.size() * 2 + 2);
  for (char16_t unit : units) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  bytes.append(2, '\0');
  return bytes;
}

}  // namespace varnelo
