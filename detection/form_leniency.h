#pragma once
#include <string_view>

#include "native/field_text.h"
#include "registry/field_registry.h"

namespace varnelo {

// The text as the form's leniency compares it, so that two writings of the
// same text in the form compare equal: hexadecimal digits in either case,
// white space between units, an ASCII character escaped or not, soft line
// breaks. Trailing white space never counts.
FieldText normalisedForm(std::string_view text, const Detection& form);

}  // namespace varnelo
