#pragma once
#include <string>
#include <string_view>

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

// The line break a text's lines end with: LF where it has LF alone and no
// CR LF, else CR LF (also for a text without breaks).
std::u16string_view lineBreakOf(std::string_view text);

}  // namespace varnelo
