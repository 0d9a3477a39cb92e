#include "script_twins/unicode_core.h"

#include <cmath>

#include "script_twins/ecma_numbers.h"

namespace varnelo {

void appendCodePointUnits(std::u16string& out, double codePoint) {
  if (codePoint < 0x10000) {
    out += toUint16(codePoint);
    return;
  }
  out += toUint16(0xD800 + (codePoint - 0x10000) / 1024);
  out += toUint16(0xDC00 + std::fmod(codePoint, 1024));
}

}  // namespace varnelo
