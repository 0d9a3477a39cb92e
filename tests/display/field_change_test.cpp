// Field bytes as the model the editor is a view of: a change reported in
// shown units becomes a change of bytes, and a history of such changes.
#include <gtest/gtest.h>

#include <optional>

#include "display/field_change.h"
#include "display/field_display.h"
#include "display/field_history.h"

namespace varnelo {
namespace {

// One change as an editor reports it: at shown offset `from`, `removed`
// units went and `added` came; `came` (typed or pasted text, or bytes dragged
// inside the field) lies at `cameAt` in added.
struct ShownEdit {
  const char* name;
  FieldText before;
  size_t from, removed;
  std::u16string added;
  enum { none, typed, pasted, dragged } came;
  std::u16string cameText;  // typed or pasted
  FieldText draggedBytes;   // dragged
  size_t cameAt;
  FieldText after;
};

// The bytes after the change, as a field's view applies it.
FieldText applied(const ShownEdit& edit) {
  const std::string_view old(edit.before);
  const size_t at = byteOffsetOfDisplay(old, edit.from);
  const size_t end = at + byteOffsetOfDisplay(old.substr(at), edit.removed);
  const OwnLineBreak ownBreak = [&] { return lineBreakOf(old); };
  std::optional<ShownWithBytes> came;
  if (edit.came == ShownEdit::typed) came = typedText(edit.cameText, ownBreak);
  if (edit.came == ShownEdit::pasted) came = pastedText(edit.cameText, ownBreak);
  if (edit.came == ShownEdit::dragged) came = fieldBytes(edit.draggedBytes);
  FieldText text = edit.before;
  applyChange(text, {at, FieldText(old.substr(at, end - at)),
                     bytesOfChange(old.substr(at, end - at), edit.added, came ? &*came : nullptr, edit.cameAt, ownBreak,
                                   at > 0 && old[at - 1] == '\r')});
  return text;
}

const ShownEdit EDITS[] = {
    {"ATypedCharacterIsItsOwnBytes", "a\r\nb\rc", 5, 0, u"\u4E2D", ShownEdit::typed, u"\u4E2D", "", 0,
     "a\r\nb\rc\xD6\xD0"},
    {"EnterIsTheTextsOwnKind", "a\nb", 3, 0, u"\n", ShownEdit::typed, u"\n", "", 0, "a\nb\n"},
    {"EnterBesideALoneCrLeavesIt", "a\r\n\rb\r\n", 2, 0, u"\n", ShownEdit::typed, u"\n", "", 0, "a\r\n\r\n\rb\r\n"},
    // As the editor reports it, and widened over the CR before it.
    {"EnterAfterALoneCrTakesItsKind", "a\nb\rc", 4, 0, u"\n", ShownEdit::typed, u"\n", "", 0, "a\nb\r\rc"},
    {"EnterAfterALoneCrInAWidenedChange", "a\nb\rc", 3, 1, u"\n\n", ShownEdit::typed, u"\n", "", 1, "a\nb\r\rc"},
    {"ADeletionLeavesALoneCrAndAnLfTwoBreaks", "a\rX\nb", 1, 3, u"\n\n", ShownEdit::none, u"", "", 0, "a\r\rb"},
    {"BackspaceOverABreakKeepsTheOthers", "a\rb\nc\r\nd", 3, 1, u"", ShownEdit::none, u"", "", 0, "a\rbc\r\nd"},
    {"APasteKeepsItsBreaks", "a\r\nb", 3, 0, u"1\n2\n3\n4", ShownEdit::pasted, u"1\r2\n3\r\n4", "", 0,
     "a\r\nb1\r2\n3\r\n4"},
    {"APasteOverTheSameTextGivesItsBreaks", "a\r\nb", 0, 3, u"a\nb", ShownEdit::pasted, u"a\nb", "", 0, "a\nb"},
    {"AParagraphSeparatorPastedIsTheTextsOwnBreak", "a\nb", 3, 0, u"1\n2", ShownEdit::pasted, u"1\u20292", "", 0,
     "a\nb1\n2"},
    {"FrameMarksPastedTakeNoBreakBytesFromThoseAfter", "x", 1, 0, u"1\n2\n3\n4", ShownEdit::pasted,
     u"1\uFDD02\uFDD13\r4", "", 0, "x1?2?3\r4"},
    {"AMoveKeepsTheBreaksItPassed", "B1\r2E", 0, 5, u"1\n2EB", ShownEdit::dragged, u"", "B", 4, "1\r2EB"},
    {"AMovedBreakKeepsItsKind", "a\rbc", 1, 3, u"c\nb", ShownEdit::dragged, u"", "\rb", 1, "ac\rb"},
    {"AWidenedReportKeepsTheBreakItCounted", "a\rb", 1, 1, u"x\n", ShownEdit::typed, u"x", "", 0, "ax\rb"},
    {"AReplaceLinesUpWhatBothShow", "a\rb\r\nc", 0, 5, u"a\nXb\nc", ShownEdit::none, u"", "", 0, "a\rXb\r\nc"},
    {"ACharacterTheCodePageLacksIsAQuestionMark", "ab", 1, 0, u"\U0001F600", ShownEdit::pasted, u"\U0001F600", "", 0,
     "a?b"},
    {"RawBytesStayRaw", "\x81x", 2, 0, u"y", ShownEdit::typed, u"y", "", 0, "\x81xy"},
};

void PrintTo(const ShownEdit& edit, std::ostream* out) { *out << edit.name; }

class ShownEdits : public testing::TestWithParam<ShownEdit> {};

TEST_P(ShownEdits, BecomeExactlyTheseBytes) { EXPECT_EQ(applied(GetParam()), GetParam().after); }

INSTANTIATE_TEST_SUITE_P(FieldChange, ShownEdits, testing::ValuesIn(EDITS),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FieldChange, AStretchToShowIsWidenedToWhereItsDisplayIsItsOwn) {
  // A CR before an inserted LF, and a lead byte before an inserted trail byte.
  EXPECT_EQ(displayStretch("a\r\nb", 2, 3), (std::pair<size_t, size_t>{0, 4}));
  EXPECT_EQ(displayStretch(" \xD6\xD0 ", 2, 3), (std::pair<size_t, size_t>{1, 3}));
  EXPECT_EQ(displayStretch("1 2 3", 2, 3), (std::pair<size_t, size_t>{2, 3}));
}

// Undo and redo by the history alone, each giving exact bytes.
struct Session {
  FieldText text;
  FieldHistory history;
  void edit(ByteChange change, bool typed) {
    applyChange(text, change);
    history.record(std::move(change), typed);
  }
  bool undo() {
    const std::optional<ByteChange> step = history.undo();
    if (step) applyChange(text, *step);
    return step.has_value();
  }
  bool redo() {
    const std::optional<ByteChange> step = history.redo();
    if (step) applyChange(text, *step);
    return step.has_value();
  }
};

TEST(FieldHistory, ATypedRunIsOneStepAndItsUndoGivesBackTheBreakDeletedBefore) {
  Session field{"a\rb", {}};
  field.edit({1, "\r", ""}, true);  // Backspace at the start of "b"
  const std::string typed = "0123456789abcdefghij";
  for (size_t i = 0; i < typed.size(); ++i) field.edit({1 + i, "", typed.substr(i, 1)}, true);
  ASSERT_EQ(field.text, "a0123456789abcdefghijb");
  ASSERT_TRUE(field.undo());
  EXPECT_EQ(field.text, "ab");
  ASSERT_TRUE(field.undo());
  EXPECT_EQ(field.text, "a\rb");
  EXPECT_FALSE(field.undo());
  EXPECT_TRUE(field.redo());
  EXPECT_EQ(field.text, "ab");
  EXPECT_TRUE(field.redo());
  EXPECT_EQ(field.text, "a0123456789abcdefghijb");
  EXPECT_FALSE(field.redo());
}

TEST(FieldHistory, EveryKindOfBreakComesBackByUndoAndRedo) {
  for (const FieldText& kind : {FieldText("\r\n"), FieldText("\r"), FieldText("\n")}) {
    // A paste that changes only the kind of break, then one that brings a break.
    Session field{"a" + kind + "b", {}};
    field.edit({0, field.text, "a\nb"}, false);
    field.edit({3, "", kind}, false);
    ASSERT_TRUE(field.undo());
    EXPECT_EQ(field.text, "a\nb");
    ASSERT_TRUE(field.undo());
    EXPECT_EQ(field.text, "a" + kind + "b");
    ASSERT_TRUE(field.redo());
    EXPECT_EQ(field.text, "a\nb");
    ASSERT_TRUE(field.redo());
    EXPECT_EQ(field.text, "a\nb" + kind);
  }
}

TEST(FieldHistory, BackspacesInARowAreOneStepAndAnEditAfterAnUndoEndsTheRedo) {
  Session field{"abc\rd", {}};
  field.edit({3, "\r", ""}, true);
  field.edit({2, "c", ""}, true);
  field.edit({2, "d", ""}, true);  // Delete
  ASSERT_EQ(field.text, "ab");
  ASSERT_TRUE(field.undo());
  EXPECT_EQ(field.text, "abc\rd");
  field.edit({0, "", "x"}, true);
  EXPECT_FALSE(field.history.canRedo());
  // Typing after an undo is a step of its own.
  ASSERT_TRUE(field.undo());
  EXPECT_EQ(field.text, "abc\rd");
  EXPECT_FALSE(field.undo());
}

// Redo with nothing to redo changes nothing, the typed run included.
TEST(FieldHistory, ARedoWithNothingToRedoLeavesTheTypedRunOpen) {
  Session field{"ab", {}};
  field.edit({0, "ab", "x"}, true);
  EXPECT_FALSE(field.redo());
  field.edit({1, "", "y"}, true);
  ASSERT_TRUE(field.undo());
  EXPECT_EQ(field.text, "ab");
}

TEST(FieldHistory, APasteIsAStepOfItsOwnBetweenTypedRuns) {
  Session field{"", {}};
  field.edit({0, "", "a"}, true);
  field.edit({1, "", "1\r2"}, false);
  field.edit({4, "", "b"}, true);
  ASSERT_TRUE(field.undo());
  EXPECT_EQ(field.text, "a1\r2");
  ASSERT_TRUE(field.undo());
  EXPECT_EQ(field.text, "a");
}

}  // namespace
}  // namespace varnelo
