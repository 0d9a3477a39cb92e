#include "script_twins/twin_table.h"

#include <algorithm>
#include <array>
#include <utility>

#include "script_twins/character_escapes.h"
#include "script_twins/engine_escape.h"
#include "script_twins/punycode.h"

namespace varnelo {
namespace {

// One row per entry point that has a twin.
constexpr std::array<std::pair<std::string_view, ScriptTwin>, 9> TWINS{{
    {"escapeToUtf16", twin::escapeToUtf16},
    {"unescapeFromUtf16", twin::unescapeFromUtf16},
    {"escapeToUtf32", twin::escapeToUtf32},
    {"unescapeFromUtf32", twin::unescapeFromUtf32},
    {"escapeToNumRef", twin::escapeToNumRef},
    {"unescapeFromNumRef", twin::unescapeFromNumRef},
    {"escapeToPunyCode", twin::escapeToPunyCode},
    {"escape", twin::escape},
    {"unescape", twin::unescape},
}};

}  // namespace

ScriptTwin twinOf(std::string_view entry) {
  const auto row = std::find_if(TWINS.begin(), TWINS.end(), [entry](const auto& twin) { return twin.first == entry; });
  return row == TWINS.end() ? nullptr : row->second;
}

}  // namespace varnelo
