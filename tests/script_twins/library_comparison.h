#pragma once
#include <cstdio>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "codec_host/codec_host.h"
#include "script_twins/twin_table.h"

namespace varnelo {

// The units, written "\\uXXXX" outside printable ASCII, for failure messages.
inline std::string shownUnits(std::u16string_view units) {
  std::string shown;
  for (char16_t unit : units) {
    if (unit >= 0x20 && unit < 0x7F) {
      shown += static_cast<char>(unit);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(unit));
      shown += escaped;
    }
  }
  return shown;
}

inline std::string shownLibraryResult(const std::variant<std::u16string, CallFailure>& result) {
  if (const auto* units = std::get_if<std::u16string>(&result)) return "\"" + shownUnits(*units) + "\"";
  return std::get<CallFailure>(result) == CallFailure::TooLongForForm ? "<too long for the form>" : "<failed>";
}

inline std::string shownTwinResult(const TwinResult& result) {
  if (const auto* units = std::get_if<std::u16string>(&result)) return "\"" + shownUnits(*units) + "\"";
  return "<too long for the form>";
}

// Whether the twin gives what the library gives: the same units, or the
// same refusal of a text too long for the form.
inline bool sameResult(const std::variant<std::u16string, CallFailure>& library, const TwinResult& twin) {
  if (const auto* units = std::get_if<std::u16string>(&library)) {
    const auto* twinUnits = std::get_if<std::u16string>(&twin);
    return twinUnits != nullptr && *twinUnits == *units;
  }
  return std::get<CallFailure>(library) == CallFailure::TooLongForForm && std::holds_alternative<TwinFormTooShort>(twin);
}

// What the codec library's entry gives for the arguments and what its twin
// gives, written out when they differ; "" when they agree or the twin leaves
// the call to the library.
inline std::string twinDifference(std::string_view entry, std::u16string_view text, std::u16string_view second) {
  const ScriptTwin twin = twinOf(entry);
  if (twin == nullptr) return std::string(entry) + " has no twin";
  const TwinResult twinResult = twin(text, second, u"");
  if (std::holds_alternative<TwinDeclines>(twinResult)) return "";
  const auto libraryResult = CodecHost::forThisThread().call(entry, text, second, u"");
  if (sameResult(libraryResult, twinResult)) return "";
  return std::string(entry) + "(\"" + shownUnits(text) + "\", \"" + shownUnits(second) +
         "\"): library " + shownLibraryResult(libraryResult) + ", twin " + shownTwinResult(twinResult);
}

// A named text and the exact units a twin must give for it.
struct TwinCase {
  const char* name;
  std::u16string text;
  std::u16string expected;
};

// Each row through the twin, against its units and against the library entry.
inline void expectRows(const char* entry, ScriptTwin twin, std::u16string_view second, const std::vector<TwinCase>& rows) {
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const TwinResult result = twin(row.text, second, u"");
    ASSERT_TRUE(std::holds_alternative<std::u16string>(result));
    EXPECT_EQ(shownUnits(std::get<std::u16string>(result)), shownUnits(row.expected));
    EXPECT_EQ(twinDifference(entry, row.text, second), "");
  }
}

}  // namespace varnelo
