// Which of a script conversion's two ways runs: the twin its row names, or
// the codec library in reference mode and where no twin is named.
#include <gtest/gtest.h>

#include <string>

#include "registry/field_registry.h"
#include "script_twins/twin_table.h"

namespace varnelo {
namespace {

// A twin that is plainly not the library, so a result tells which ran.
TwinResult marker(std::u16string_view, std::u16string_view, std::u16string_view) { return std::u16string(u"twin"); }
TwinResult tooShort(std::u16string_view, std::u16string_view, std::u16string_view) { return TwinFormTooShort{}; }
TwinResult declines(std::u16string_view, std::u16string_view, std::u16string_view) { return TwinDeclines{}; }

Conversion base64With(ScriptTwin twin) {
  Conversion conversion{"escapeToBase64", "UTF-8", "", nullptr};
  conversion.twin = twin;
  return conversion;
}

TEST(ScriptTwinUse, ConvertRunsTheNamedTwinOutsideReferenceMode) {
  const ConversionInput input(FieldText("AB"));
  EXPECT_EQ(std::get<FieldText>(convert(base64With(marker), input)), "twin");
  EXPECT_EQ(convertUnits(base64With(marker), u"AB"), FieldText("twin"));
  EXPECT_EQ(std::get<CallFailure>(convert(base64With(tooShort), input)), CallFailure::TooLongForForm);
  EXPECT_EQ(std::get<FieldText>(convert(base64With(declines), input)), "QUI=");
  EXPECT_EQ(std::get<FieldText>(convert(base64With(nullptr), input)), "QUI=");

  setReferenceMode(true);
  EXPECT_EQ(std::get<FieldText>(convert(base64With(marker), input)), "QUI=");
  EXPECT_EQ(convertUnits(base64With(marker), u"AB"), FieldText("QUI="));
  setReferenceMode(false);
}

TEST(ScriptTwinUse, ARowNamesOnlyItsOwnEntryPointsTwin) {
  for (const ConversionField& row : FIELD_REGISTRY)
    for (const Conversion* conversion : {&row.encode, &row.decode})
      if (conversion->twin) {
        EXPECT_EQ(conversion->twin, twinOf(conversion->scriptEntry)) << row.number;
      }
}

}  // namespace
}  // namespace varnelo
