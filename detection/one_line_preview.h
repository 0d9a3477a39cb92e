#pragma once
#include <cstddef>

#include "native/field_text.h"

namespace varnelo {

// The first `characters` characters of a text on one line: a line break, tab
// or other control character shows as a space.
FieldText onOneLine(const FieldText& text, size_t characters);

}  // namespace varnelo
