#pragma once
#include "script_twins/leading_integer.h"

namespace varnelo {

// The Number a reading of parseInt in radix 10 or 16 gives, as the library's
// parseIntegerExactly takes it: the digit run rounded to the nearest Number,
// ties to even (Infinity past the largest), negated with its sign ("-0" gives
// -0); NaN when there is no run.
double nearestNumber(const LeadingInteger& number, int radix);

}  // namespace varnelo
