#include "display/field_display.h"

#include <gtest/gtest.h>

#include <random>

#include "native/codepage936.h"

namespace varnelo {
namespace {

TEST(FieldDisplay, LineBreaksShowAsLineFeedsAndComeBackAsCrLf) {
  EXPECT_EQ(fieldTextToDisplay("a\r\nb\rc\nd"), u"a\nb\nc\nd");
  EXPECT_EQ(displayToFieldText(u"a\nb\u2029c\u2028d"), "a\r\nb\r\nc\r\nd");
  EXPECT_EQ(displayToFieldText(u"a\nb", u"\n"), "a\nb");
}

TEST(FieldDisplay, AnEditedTextKeepsTheLineBreaksItHad) {
  EXPECT_EQ(lineBreakOf("a\nb\n"), u"\n");
  EXPECT_EQ(lineBreakOf("a\r\nb\nc"), u"\r\n");
  EXPECT_EQ(lineBreakOf("a\rb"), u"\r\n");
  EXPECT_EQ(lineBreakOf("ab"), u"\r\n");
}

TEST(FieldDisplay, NoBreakSpaceAndRawBytesSurviveAnEdit) {
  const FieldText text = "\xA1\xA1x\xE4\xB8\xAD";  // ideographic space, x, UTF-8 of "中"
  std::u16string shown = fieldTextToDisplay(text);
  EXPECT_EQ(displayToFieldText(shown), text);
  // Code page 936 has no no-break space: it becomes "?", like any character the
  // code page lacks, and is never quietly turned into a space.
  EXPECT_EQ(displayToFieldText(u"a\u00A0b\uAC00"), "a?b?");
}

// Random field texts of bytes that make characters, raw bytes, CR LF, lone
// CRs and runs of plain ASCII (which the display length skips eight at a time).
FieldText randomBytes(std::mt19937& random, size_t length) {
  static const char BYTES[] = {'a', ' ', '\r', '\n', '0', '\x81', '\xD6', '\xD0', '\x40', '\x7F', '\xFF', '\x80'};
  FieldText text;
  std::uniform_int_distribution<size_t> pick(0, sizeof BYTES);
  while (text.size() < length) {
    const size_t picked = pick(random);
    text += picked < sizeof BYTES ? std::string(1, BYTES[picked]) : "\\u4E2D=%41";
  }
  return text;
}

TEST(FieldDisplay, AChangedStretchShowsAsThePartBetweenUnchangedOnes) {
  std::mt19937 random(7);
  for (int round = 0; round < 3000; ++round) {
    const FieldText old = randomBytes(random, round % 40);
    FieldText text = old;
    const size_t at = std::uniform_int_distribution<size_t>(0, text.size())(random);
    const size_t removed = std::min(text.size() - at, std::uniform_int_distribution<size_t>(0, 3)(random));
    text.replace(at, removed, randomBytes(random, round % 4));

    const ChangedStretch stretch = changedStretch(old, text);
    ASSERT_EQ(old.substr(0, stretch.start), text.substr(0, stretch.start));
    ASSERT_EQ(old.substr(stretch.oldEnd), text.substr(stretch.newEnd));
    const std::u16string shown = fieldTextToDisplay(text);
    ASSERT_EQ(fieldTextToDisplay(text.substr(0, stretch.start)) +
                  fieldTextToDisplay(text.substr(stretch.start, stretch.newEnd - stretch.start)) +
                  fieldTextToDisplay(text.substr(stretch.newEnd)),
              shown)
        << "round " << round;
    ASSERT_EQ(fieldTextToDisplay(old.substr(stretch.oldEnd)), fieldTextToDisplay(text.substr(stretch.newEnd)));
    ASSERT_EQ(displayLength(text), shown.size()) << "round " << round;
  }
}

// What an edit of a field is read back from in part: where the display text's
// first units end in the bytes, and whether the bytes come back from the
// display text unchanged (the parts outside the edit are kept as they were).
TEST(FieldDisplay, PartsOfADisplayTextMapToTheBytesTheyShow) {
  std::mt19937 random(13);
  for (int round = 0; round < 2000; ++round) {
    const FieldText text = randomBytes(random, round % 50);
    const std::u16string shown = fieldTextToDisplay(text);
    const size_t units = std::uniform_int_distribution<size_t>(0, shown.size())(random);
    const size_t bytes = byteOffsetOfDisplay(text, units);
    ASSERT_EQ(fieldTextToDisplay(text.substr(0, bytes)), shown.substr(0, units)) << "round " << round;
    ASSERT_EQ(fieldTextToDisplay(text.substr(bytes)), shown.substr(units)) << "round " << round;
    ASSERT_EQ(hasUniformLineBreaks(text), displayToFieldText(shown, lineBreakOf(text)) == text) << "round " << round;
  }
  EXPECT_TRUE(hasUniformLineBreaks("a\r\nb\r\n"));
  EXPECT_TRUE(hasUniformLineBreaks("a\nb"));
  EXPECT_FALSE(hasUniformLineBreaks("a\r\nb\nc"));
  EXPECT_FALSE(hasUniformLineBreaks("a\rb"));
  EXPECT_FALSE(hasUniformLineBreaks("a\n\r"));
}

// The index finds what a walk from the beginning finds, across its
// checkpoints, for texts with characters, CR LF and raw bytes, and for plain
// ASCII, which it takes unit for byte.
TEST(FieldDisplay, AnIndexPlacesAsAWalkFromTheBeginning) {
  std::mt19937 random(17);
  for (int round = 0; round < 24; ++round) {
    const size_t length = std::uniform_int_distribution<size_t>(0, 3 * DisplayIndex::DISPLAY_CHECKPOINT)(random);
    const FieldText text = round % 6 == 0 ? FieldText(length, 'a') : randomBytes(random, length);
    const DisplayIndex index(text);
    const size_t units = displayLength(text);
    for (int probe = 0; probe < 200; ++probe) {
      const size_t unit = std::uniform_int_distribution<size_t>(0, units + 2)(random);
      const size_t byte = byteOffsetOfDisplay(text, unit);
      ASSERT_EQ(index.byteOffsetOf(unit), byte) << "round " << round << ", unit " << unit;
      ASSERT_EQ(index.displayOffsetOf(byte), std::min(unit, units)) << "round " << round << ", byte " << byte;
    }
  }
}

// A long text shown in parts, as the window fills a long field in steps.
TEST(FieldDisplay, TextCutForDisplayShowsAsTheWhole) {
  std::mt19937 random(11);
  for (int round = 0; round < 2000; ++round) {
    const FieldText text = randomBytes(random, round % 60);
    std::u16string shown;
    for (size_t from = 0, step = 1 + round % 7; from < text.size();) {
      const size_t cut = displayCut(text, from, step);
      ASSERT_GT(cut, from);
      ASSERT_GE(cut, std::min(text.size(), from + step));
      shown += fieldTextToDisplay(text.substr(from, cut - from));
      from = cut;
    }
    ASSERT_EQ(shown, fieldTextToDisplay(text)) << "round " << round;
  }
}

}  // namespace
}  // namespace varnelo
