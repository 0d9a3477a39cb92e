#include "refresh/spliced_form.h"

#include <gtest/gtest.h>

#include <random>

#include "registry/field_registry.h"
#include "codec_host/codec_host.h"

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

size_t utf8Length(char16_t unit) { return unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3; }

// A form in another alignment is used only piece by piece: every piece after
// the first must be the conversion of its input, and every inner cut must
// have the alignment's number of UTF-8 bytes before it, modulo three.
void expectPiecesExact(const Conversion& encode, const SplicedForm& form) {
  const std::u16string& units = form.input->units();
  size_t bytes = 0, unit = 0;
  for (size_t i = 1; i + 1 < form.inputCuts.size(); ++i) {
    for (; unit < form.inputCuts[i]; ++unit) bytes += utf8Length(units[unit]);
    ASSERT_EQ(bytes % 3, form.alignment) << "cut " << i;
    const std::u16string_view piece =
        std::u16string_view(units).substr(form.inputCuts[i], form.inputCuts[i + 1] - form.inputCuts[i]);
    ASSERT_TRUE(CodecHost::forThisThread().runDecoded(encode.scriptEntry, piece, encode.second, encode.third) ==
                form.output.substr(form.outputCuts[i], form.outputCuts[i + 1] - form.outputCuts[i]))
        << "piece " << i;
  }
}

TEST_P(SplicedEncode, EqualsTheWholeConversionAfterEveryEdit) {
  const ConversionField& row = fieldRow(GetParam());
  std::mt19937 random(static_cast<unsigned>(row.number));
  // Short pieces, so that edits meet many cuts.
  constexpr size_t PIECE = 50;
  FieldText text = randomText(random, 3000);
  std::optional<SplicedForm> form =
      convertSpliced(row.encode, row.splice, std::make_shared<const ConversionInput>(text), nullptr, nullptr, PIECE);
  ASSERT_TRUE(form);
  // For Base64, its forms in every alignment, of the latest text they were worked out for.
  std::optional<AlignedForms> aligned;
  for (int step = 0; step < 40; ++step) {
    text = edit(random, text);
    auto input = std::make_shared<const ConversionInput>(text);
    std::optional<SplicedForm> next =
        convertSpliced(row.encode, row.splice, input, &*form, nullptr, PIECE, aligned ? &*aligned : nullptr);
    ASSERT_TRUE(next);
    ASSERT_TRUE(next->output == runConversion(row.encode, text)) << "after edit " << step;
    form = std::move(next);
    // Now and then the other alignments lag an edit or two behind.
    if (keepsOtherAlignments(row.splice) && step % 4 != 3) {
      aligned = convertAlignments(row.encode, std::make_shared<const SplicedForm>(*form),
                                  aligned ? &*aligned : nullptr, nullptr, PIECE);
      ASSERT_TRUE(aligned);
      for (size_t alignment : {1, 2})
        ASSERT_NO_FATAL_FAILURE(expectPiecesExact(row.encode, *aligned->forms[alignment]));
    }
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

// Base64 after an edit that shifts what follows by one or two bytes: with the
// other alignments kept, the unchanged end is taken from the one it now fits,
// and only the pieces around the edit are converted, in every alignment.
TEST(SplicedForm, Base64KeepsItsTailAfterAShift) {
  const ConversionField& row = fieldRow(9);
  FieldText text;
  while (text.size() < 40000) text += "Varnelo \xD6\xD0\xCE\xC4 ";
  auto input = std::make_shared<const ConversionInput>(text);
  auto form = std::make_shared<const SplicedForm>(*convertSpliced(row.encode, row.splice, input, nullptr, nullptr, 256));
  std::optional<AlignedForms> aligned = convertAlignments(row.encode, form, nullptr, nullptr, 256);
  ASSERT_TRUE(aligned);

  for (const char* inserted : {"a", "ab", "\xA6\xB8", "abcd"}) {  // 1, 2, 2 and 4 UTF-8 bytes
    SCOPED_TRACE(inserted);
    text.insert(text.size() / 2, inserted);
    input = std::make_shared<const ConversionInput>(text);
    std::optional<SplicedForm> next = convertSpliced(row.encode, row.splice, input, form.get(), nullptr, 256, &*aligned);
    ASSERT_TRUE(next);
    EXPECT_LE(next->piecesConverted, 2 * EDIT_PIECES_PER_PIECE + 1);
    EXPECT_TRUE(next->output == runConversion(row.encode, text));
    form = std::make_shared<const SplicedForm>(std::move(*next));
    // Worked out a little at a time, as the window does: every step
    // still finds the unchanged end of the text before the edit.
    size_t converted = 0;
    while (!alignsCompletely(&*aligned, form)) {
      aligned = convertAlignments(row.encode, form, &*aligned, nullptr, 256, 64);
      ASSERT_TRUE(aligned);
      for (size_t alignment : {1, 2}) converted += aligned->forms[alignment]->piecesConverted;
    }
    EXPECT_LE(converted, 2 * (2 * EDIT_PIECES_PER_PIECE + 1));
  }
}

// The other alignments worked out a few pieces per call, each call carrying
// on from the last, end as those worked out at once.
TEST(SplicedForm, AlignmentsWorkedOutInStepsEqualThoseWorkedOutAtOnce) {
  const ConversionField& row = fieldRow(9);
  std::mt19937 random(9);
  auto input = std::make_shared<const ConversionInput>(randomText(random, 3000));
  auto form = std::make_shared<const SplicedForm>(*convertSpliced(row.encode, row.splice, input, nullptr, nullptr, 50));
  const std::optional<AlignedForms> atOnce = convertAlignments(row.encode, form, nullptr, nullptr, 50);
  ASSERT_TRUE(atOnce);
  std::optional<AlignedForms> inSteps;
  int calls = 0;
  while (!alignsCompletely(inSteps ? &*inSteps : nullptr, form)) {
    ASSERT_LT(++calls, 1000);
    inSteps = convertAlignments(row.encode, form, inSteps ? &*inSteps : nullptr, nullptr, 50, 100);
    ASSERT_TRUE(inSteps);
  }
  EXPECT_GT(calls, 10);
  for (size_t alignment : {1, 2}) {
    EXPECT_EQ(inSteps->forms[alignment]->inputCuts, atOnce->forms[alignment]->inputCuts);
    EXPECT_TRUE(inSteps->forms[alignment]->output == atOnce->forms[alignment]->output);
  }
}

}  // namespace
}  // namespace varnelo
