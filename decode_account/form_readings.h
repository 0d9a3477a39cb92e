#pragma once
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "decode_account/decode_account.h"

namespace varnelo {

// A value a byte decoder hands on that is no number (a broken escape): the
// UTF-8 reader skips it, as it skips values of 0x100 and above.
inline constexpr int64_t NOT_A_NUMBER = std::numeric_limits<int64_t>::min();

// What a script decode's reading of its text finds, worked out without the
// script: the pieces that are not the form, and for the byte forms the values
// the decoder hands to its UTF-8 reader.
struct FormRead {
  size_t strayPieces = 0;
  std::u16string firstStray;
  std::vector<int64_t> bytes;
  size_t unknownCharsetWords = 0;
  std::u16string firstUnknownCharset;

  void stray(std::u16string_view piece) {
    if (strayPieces++ == 0) firstStray = piece;
  }
};

FormRead readForm(FormReading reading, std::u16string_view form);

// How many of the values the library's UTF-8 reader leaves out: bytes of no
// character or of a sequence cut short.
size_t bytesLeftOutAsUtf8(const std::vector<int64_t>& values);

}  // namespace varnelo
