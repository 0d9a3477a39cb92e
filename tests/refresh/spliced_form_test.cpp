#include "refresh/spliced_form.h"

#include <gtest/gtest.h>

#include <random>

#include "app/registry/field_registry.h"

namespace varnelo {
namespace {

// Pieces of field text: ASCII, Chinese, line breaks, the euro sign (one
// byte), a lone lead byte, a byte code page 936 never uses, "?", a character
// whose Traditional form code page 936 lacks (鲃).
const char* const TOKENS[] = {"Varnelo ", "\xD6\xD0\xCE\xC4", "\r\n", "a", "\x80", "\x81 ", "\xFF", "?", "123",
                              "\xA6\xB8", "=_%", "\xF7\x84"};

FieldText randomText(std::mt19937& random, size_t bytes) {
  FieldText text;
  std::uniform_int_distribution<size_t> token(0, std::size(TOKENS) - 1);
  while (text.size() < bytes) text += TOKENS[token(random)];
  return text;
}

// An edit a person makes: typing, deleting, replacing or pasting at the
// start, the end or anywhere, at any byte (splitting a character too).
FieldText edit(std::mt19937& random, const FieldText& text) {
  std::uniform_int_distribution<int> kind(0, 5);
  std::uniform_int_distribution<size_t> anywhere(0, text.size());
  const int where = kind(random);
  const size_t at = where == 0 ? 0 : where == 1 ? text.size() : anywhere(random);
  const size_t removed = std::min(text.size() - at, std::uniform_int_distribution<size_t>(0, 40)(random));
  const int what = kind(random);
  const FieldText inserted = what < 2 ? FieldText{} : randomText(random, what == 5 ? 600 : 1 + what);
  return text.substr(0, at) + inserted + text.substr(at + (what == 0 ? 0 : removed));
}

class SplicedEncode : public testing::TestWithParam<int> {};

TEST_P(SplicedEncode, EqualsTheWholeConversionAfterEveryEdit) {
  const ConversionField& row = fieldRow(GetParam());
  std::mt19937 random(static_cast<unsigned>(row.number));
  // Short pieces, so that edits meet many cuts.
  constexpr size_t PIECE = 50;
  FieldText text = randomText(random, 3000);
  std::optional<SplicedForm> form =
      convertSpliced(row.encode, row.splice, std::make_shared<const ConversionInput>(text), nullptr, nullptr, PIECE);
  ASSERT_TRUE(form);
  for (int step = 0; step < 40; ++step) {
    text = edit(random, text);
    auto input = std::make_shared<const ConversionInput>(text);
    form = convertSpliced(row.encode, row.splice, input, &*form, nullptr, PIECE);
    ASSERT_TRUE(form);
    ASSERT_TRUE(form->output == runConversion(row.encode, text)) << "after edit " << step;
    if (row.number == 9) {  // the MIME word wraps this field's Base64
      ASSERT_TRUE(wrapForm(fieldRow(12).wraps, *input, form->output) == runConversion(fieldRow(12).encode, text));
    }
  }
}

std::vector<int> cutFields() {
  std::vector<int> fields;
  for (const ConversionField& row : FIELD_REGISTRY)
    if (cutsInPieces(row.splice)) fields.push_back(row.number);
  return fields;
}

INSTANTIATE_TEST_SUITE_P(EveryCutField, SplicedEncode, testing::ValuesIn(cutFields()),
                         [](const auto& info) { return "Field" + std::to_string(info.param); });

// A native conversion cut anywhere that counts the pieces it is given.
int piecesConverted = 0;
FieldText countedUppercase(const ConversionInput& input, const StopRequest* = nullptr) {
  ++piecesConverted;
  FieldText upper = input.bytes();
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

TEST(SplicedForm, AnEditReconvertsOnlyThePiecesAroundIt) {
  const Conversion counted{nullptr, "", "", countedUppercase};
  // A native conversion may be cut before a byte below 0x40, such as a space.
  FieldText text;
  while (text.size() < 100000) text += "a ";
  std::optional<SplicedForm> before =
      convertSpliced(counted, Splice::Characters, std::make_shared<const ConversionInput>(text), nullptr);
  ASSERT_TRUE(before);
  EXPECT_GT(piecesConverted, 10);

  FieldText edited = text;
  edited[50000] = 'b';
  edited.insert(70000, "cc");
  piecesConverted = 0;
  std::optional<SplicedForm> after =
      convertSpliced(counted, Splice::Characters, std::make_shared<const ConversionInput>(edited), &*before);
  ASSERT_TRUE(after);
  EXPECT_LE(piecesConverted, 7);  // the pieces from the first change to the second
  EXPECT_TRUE(after->output == countedUppercase(ConversionInput(edited)));
}

}  // namespace
}  // namespace varnelo
