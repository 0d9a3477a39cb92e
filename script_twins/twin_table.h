#pragma once
#include <string_view>

#include "script_twins/script_twin.h"

namespace varnelo {

// The twin of a library entry point, by its name; nullptr where there is none.
ScriptTwin twinOf(std::string_view entry);

}  // namespace varnelo
