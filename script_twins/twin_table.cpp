/*
 * Maps library entry point names to their native twins through a fixed table of 19 rows. twinOf
 * compares names exactly, case included, and gives nullptr for any name without a row.
 */
#include "script_twins/twin_table.h"

#include <algorithm>
#include <array>
#include <utility>

#include "script_twins/base64.h"
#include "script_twins/byte_escapes.h"
#include "script_twins/character_escapes.h"
#include "script_twins/engine_escape.h"
#include "script_twins/mime_word.h"
#include "script_twins/punycode.h"
#include "script_twins/quoted_printable.h"
#include "script_twins/url_encoding.h"

namespace varnelo {
namespace {

// One row per entry point that has a twin.
constexpr std::array<std::pair<std::string_view, ScriptTwin>, 19> TWINS{{
    {"escapeToUtf16", escapeToUtf16Twin},
    {"unescapeFromUtf16", unescapeFromUtf16Twin},
    {"escapeToUtf32", escapeToUtf32Twin},
    {"unescapeFromUtf32", unescapeFromUtf32Twin},
    {"escapeToNumRef", escapeToNumRefTwin},
    {"unescapeFromNumRef", unescapeFromNumRefTwin},
    {"escapeToPunyCode", escapeToPunyCodeTwin},
    {"escapeToEscapedBytes", escapeToEscapedBytesTwin},
    {"unescapeFromEscapedBytes", unescapeFromEscapedBytesTwin},
    {"escapeToBase64", escapeToBase64Twin},
    {"unescapeFromBase64", unescapeFromBase64Twin},
    {"escapeToQuotedPrintable", escapeToQuotedPrintableTwin},
    {"unescapeFromQuotedPrintable", unescapeFromQuotedPrintableTwin},
    {"escapeToUrl", escapeToUrlTwin},
    {"unescapeFromUrl", unescapeFromUrlTwin},
    {"escapeToMime", escapeToMimeTwin},
    {"unescapeFromMime", unescapeFromMimeTwin},
    {"escape", escapeTwin},
    {"unescape", unescapeTwin},
}};

}  // namespace

ScriptTwin twinOf(std::string_view entry) {
  // A linear search over the rows. "Escape" matches no row, because only "escape" is listed.
  const auto row = std::find_if(TWINS.begin(), TWINS.end(), [entry](const auto& twin) { return twin.first == entry; });
  return row == TWINS.end() ? nullptr : row->second;
}

}  // namespace varnelo
