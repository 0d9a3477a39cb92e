#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "native/field_text.h"

namespace varnelo {

// A change of a field's bytes: text[at, at + removed.size()) was `removed`
// and is `added` now. Undone, it is the same change the other way round.
struct ByteChange {
  size_t at = 0;
  FieldText removed, added;
  bool operator==(const ByteChange&) const = default;
};
void applyChange(FieldText& text, const ByteChange& change);
ByteChange reversed(ByteChange change);

// The text's own kind of line break, asked for only where a change needs it
// (finding it walks the whole text).
using OwnLineBreak = std::function<std::u16string_view()>;

// Text that came into a field with bytes of its own, as the editor shows it
// (every line break one LF) and the bytes it brings.
struct ShownWithBytes {
  std::u16string shown;
  FieldText bytes;
};
// A plain text as an editor takes it in (a paste, a drop, a typed key): CR LF,
// CR, LF, the paragraph separator and U+FDD0/U+FDD1 each start a line. Its
// breaks keep their bytes (the paragraph separator is the text's own kind;
// U+FDD0/U+FDD1 have none in code page 936 and are "?" like any character it
// lacks); a typed LF (Enter) is the text's own kind.
ShownWithBytes pastedText(std::u16string_view text, const OwnLineBreak& ownBreak);
ShownWithBytes typedText(std::u16string_view shown, const OwnLineBreak& ownBreak);
// Bytes of the field itself (a stretch dragged inside it), as they show.
ShownWithBytes fieldBytes(std::string_view bytes);

// The bytes of `added`, the shown text that replaced the shown stretch whose
// bytes were `removed` in one change the editor reported. Where the editor
// reports several changes as one stretch (a move, a replace), the old and new
// texts are lined up unit by unit (their longest common subsequence, within a
// bounded cost): every unit they share keeps its bytes. `inserted`, text with
// bytes of its own at `insertedAt` in added, brings those bytes; any other
// unit is encoded as typed (a line break of the text's own kind). Two breaks
// the change puts side by side stay two: an LF right after a lone CR (in the
// change, or just before it: `afterLoneCr`) would join it into one CR LF
// break, so it becomes a CR, the kind of the break before it.
FieldText bytesOfChange(std::string_view removed, std::u16string_view added, const ShownWithBytes* inserted,
                        size_t insertedAt, const OwnLineBreak& ownBreak, bool afterLoneCr);

// Where a change at [from, to) of text may show otherwise than its parts
// (a CR met by an LF, a lead byte met by a trail byte): the stretch widened
// to places where the display text of the whole is that of the parts.
std::pair<size_t, size_t> displayStretch(std::string_view text, size_t from, size_t to);

}  // namespace varnelo
