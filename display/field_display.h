#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "native/field_text.h"

namespace varnelo {

// What a text widget shows for a field text: every line break (CR LF, or a
// lone CR or LF) as LF, and each byte that is not valid code page 936 as its
// placeholder character.
std::u16string fieldTextToDisplay(const FieldText& text);

// The field text for what a text widget shows: line and paragraph breaks
// (LF, U+2028, U+2029) as lineBreak, placeholders as their bytes, a character
// that code page 936 lacks as "?".
FieldText displayToFieldText(std::u16string_view shown, std::u16string_view lineBreak = u"\r\n");

// How many units fieldTextToDisplay gives for a field text, without making it.
size_t displayLength(std::string_view text);

// Where in text the display text's first `units` units end (text.size() if
// the text shows fewer).
size_t byteOffsetOfDisplay(std::string_view text, size_t units);

// A text's places in its display text and back, found without a walk from
// its beginning: a text shown unit for byte (ASCII without CR, as most forms
// are) needs none, any other keeps a checkpoint every DISPLAY_CHECKPOINT bytes.
class DisplayIndex {
 public:
  static constexpr size_t DISPLAY_CHECKPOINT = 8 << 10;
  // The text must outlive the index.
  explicit DisplayIndex(std::string_view text);
  // The index of another copy of the same text.
  DisplayIndex(const DisplayIndex& index, std::string_view sameText) : DisplayIndex(index) { text_ = sameText; }
  // displayLength of the text up to `byte`, and byteOffsetOfDisplay.
  size_t displayOffsetOf(size_t byte) const;
  size_t byteOffsetOf(size_t units) const;

 private:
  std::string_view text_;
  bool unitForByte_;
  std::vector<std::pair<size_t, size_t>> checkpoints_;  // a byte where a character starts, and the units before it
};

// Whether every line break in text is lineBreakOf(text): only then does such
// a text come back from its display text byte for byte, so that an edit of it
// can be read back in part.
bool hasUniformLineBreaks(std::string_view text);

// Where a new field text differs from the old one: old[start, oldEnd) became
// text[start, newEnd). The ends lie where the display text of the whole is the
// display texts of the parts one after another: never inside a character or
// a CR LF pair.
struct ChangedStretch {
  size_t start, oldEnd, newEnd;
};
ChangedStretch changedStretch(std::string_view old, std::string_view text);

// The first place from `from + length` on (`from` being one itself) where
// text can be cut so that its display text is the display texts of the two
// parts: between characters, and not inside a CR LF pair; text.size() if none.
size_t displayCut(std::string_view text, size_t from, size_t length);

// The stretch [start, end) of a text widened so that it holds no half of a
// CR LF pair, which shows as one line break.
std::pair<size_t, size_t> wholeLineBreaks(std::string_view text, size_t start, size_t end);

// The line break a text's lines end with: LF where it has LF alone and no
// CR LF, else CR LF (also for a text without breaks).
std::u16string_view lineBreakOf(std::string_view text);

}  // namespace varnelo
