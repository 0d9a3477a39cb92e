#include "script_twins/twin_table.h"

#include <algorithm>
#include <array>
#include <utility>

namespace varnelo {
namespace {

// One row per entry point that has a twin.
constexpr std::array<std::pair<std::string_view, ScriptTwin>, 0> TWINS{};

}  // namespace

ScriptTwin twinOf(std::string_view entry) {
  const auto row = std::find_if(TWINS.begin(), TWINS.end(), [entry](const auto& twin) { return twin.first == entry; });
  return row == TWINS.end() ? nullptr : row->second;
}

}  // namespace varnelo
