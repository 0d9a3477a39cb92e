#include "script_twins/unicode_core.h"

#include <cmath>

#include "script_twins/ecma_numbers.h"

namespace varnelo {

void putCodePointUnits(UnitWriter& out, double codePoint) {
  if (codePoint < 0x10000) {
    out.put(toUint16(codePoint));
    return;
  }
  out.put(toUint16(0xD800 + (codePoint - 0x10000) / 1024));
  out.put(toUint16(0xDC00 + std::fmod(codePoint, 1024)));
}

}  // namespace varnelo
