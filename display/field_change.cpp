#include "display/field_change.h"

#include <algorithm>
#include <cstdint>

#include "display/field_display.h"
#include "native/codepage936.h"
#include "native/common_ends.h"

namespace varnelo {
namespace {

// Lining up two stretches costs their lengths multiplied; past this many
// pairs (a move of thousands of characters at once) only their common ends
// keep their bytes, the rest is encoded anew.
constexpr size_t MOST_PAIRS_LINED_UP = 1 << 20;

constexpr char16_t BEGINNING_OF_FRAME = 0xFDD0, END_OF_FRAME = 0xFDD1;

bool startsLine(char16_t unit) {
  return unit == u'\n' || unit == u'\r' || unit == u'\u2029' || unit == BEGINNING_OF_FRAME || unit == END_OF_FRAME;
}

// Shown units as typed: an LF or a separator is a break of the text's own kind.
FieldText encodedAsTyped(std::u16string_view shown, const OwnLineBreak& ownBreak) {
  const bool breaks = shown.find_first_of(u"\n\u2028\u2029") != std::u16string_view::npos;
  return displayToFieldText(shown, breaks ? ownBreak() : u"");
}

// Appends a piece of a change's bytes; an LF that would join a lone CR
// before it becomes a CR (see bytesOfChange).
void appendWithoutJoining(FieldText& bytes, std::string_view piece, bool afterLoneCr) {
  const size_t at = bytes.size();
  bytes += piece;
  const bool crBefore = at > 0 ? bytes[at - 1] == '\r' : afterLoneCr;
  if (crBefore && at < bytes.size() && bytes[at] == '\n') bytes[at] = '\r';
}

// Where each shown unit of a field text's bytes ends, as the display walks them.
std::vector<size_t> unitEnds(std::string_view bytes) {
  std::vector<size_t> ends;
  for (size_t i = 0; i < bytes.size();) {
    i += isCodePage936Pair(bytes, i) || (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ? 2 : 1;
    ends.push_back(i);
  }
  return ends;
}

// For each unit of b, the unit of a it is lined up with (their longest
// common subsequence), or none.
std::vector<std::optional<size_t>> lineUp(std::u16string_view a, std::u16string_view b) {
  std::vector<std::optional<size_t>> matched(b.size());
  const auto [prefix, suffix] = commonEnds(a, b);
  for (size_t i = 0; i < prefix; ++i) matched[i] = i;
  for (size_t i = 0; i < suffix; ++i) matched[b.size() - 1 - i] = a.size() - 1 - i;
  const std::u16string_view x = a.substr(prefix, a.size() - prefix - suffix);
  const std::u16string_view y = b.substr(prefix, b.size() - prefix - suffix);
  if (x.empty() || y.empty() || (x.size() + 1) * (y.size() + 1) > MOST_PAIRS_LINED_UP) return matched;
  // length[i][j]: the longest common subsequence of x[i..] and y[j..].
  const size_t width = y.size() + 1;
  std::vector<uint32_t> length((x.size() + 1) * width, 0);
  for (size_t i = x.size(); i-- > 0;)
    for (size_t j = y.size(); j-- > 0;)
      length[i * width + j] = x[i] == y[j] ? length[(i + 1) * width + j + 1] + 1
                                           : std::max(length[(i + 1) * width + j], length[i * width + j + 1]);
  for (size_t i = 0, j = 0; i < x.size() && j < y.size();) {
    if (x[i] == y[j]) {
      matched[prefix + j++] = prefix + i++;
    } else if (length[(i + 1) * width + j] >= length[i * width + j + 1]) {
      ++i;
    } else {
      ++j;
    }
  }
  return matched;
}

}  // namespace

void applyChange(FieldText& text, const ByteChange& change) {
  text.replace(change.at, change.removed.size(), change.added);
}

ByteChange reversed(ByteChange change) {
  std::swap(change.removed, change.added);
  return change;
}

ShownWithBytes pastedText(std::u16string_view text, const OwnLineBreak& ownBreak) {
  ShownWithBytes result;
  result.shown.reserve(text.size());
  size_t runStart = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && !startsLine(text[i])) continue;
    const std::u16string_view run = text.substr(runStart, i - runStart);
    result.shown += run;
    result.bytes += encodedAsTyped(run, ownBreak);
    if (i == text.size()) break;
    result.shown += u'\n';
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
      result.bytes += "\r\n";
      ++i;
    } else if (text[i] == u'\r' || text[i] == u'\n') {
      result.bytes += static_cast<char>(text[i]);
    } else if (text[i] == u'\u2029') {
      result.bytes += encodedAsTyped(u"\n", ownBreak);
    } else {
      result.bytes += '?';
    }
    runStart = i + 1;
  }
  return result;
}

ShownWithBytes typedText(std::u16string_view shown, const OwnLineBreak& ownBreak) {
  return {std::u16string(shown), encodedAsTyped(shown, ownBreak)};
}

ShownWithBytes fieldBytes(std::string_view bytes) {
  return {fieldTextToDisplay(FieldText(bytes)), FieldText(bytes)};
}

FieldText bytesOfChange(std::string_view removed, std::u16string_view added, const ShownWithBytes* inserted,
                        size_t insertedAt, const OwnLineBreak& ownBreak, bool afterLoneCr) {
  const std::u16string oldShown = fieldTextToDisplay(FieldText(removed));
  const std::vector<size_t> ends = unitEnds(removed);
  // What the change did not bring in with bytes of its own is lined up with
  // what it removed.
  if (!inserted) insertedAt = added.size();
  std::u16string rest(added.substr(0, insertedAt));
  if (inserted) rest += added.substr(insertedAt + inserted->shown.size());
  std::vector<std::optional<size_t>> matched(rest.size());
  if (ends.size() == oldShown.size()) matched = lineUp(oldShown, rest);

  FieldText bytes;
  bytes.reserve(removed.size() + added.size() * 2);
  std::u16string typed;
  const auto addTyped = [&] {
    appendWithoutJoining(bytes, encodedAsTyped(typed, ownBreak), afterLoneCr);
    typed.clear();
  };
  for (size_t j = 0; j < rest.size(); ++j) {
    if (inserted && j == insertedAt) {
      addTyped();
      appendWithoutJoining(bytes, inserted->bytes, afterLoneCr);
    }
    if (!matched[j]) {
      typed += rest[j];
      continue;
    }
    addTyped();
    const size_t unit = *matched[j];
    const size_t start = unit == 0 ? 0 : ends[unit - 1];
    appendWithoutJoining(bytes, removed.substr(start, ends[unit] - start), afterLoneCr);
  }
  addTyped();
  if (inserted && insertedAt == rest.size()) appendWithoutJoining(bytes, inserted->bytes, afterLoneCr);
  return bytes;
}

std::pair<size_t, size_t> displayStretch(std::string_view text, size_t from, size_t to) {
  // A byte below 0x40 is a character of its own, never a pair's part; after
  // one that is not a CR, and before one that is not an LF, the text can be cut.
  const auto single = [&text](size_t at) { return static_cast<unsigned char>(text[at]) < 0x40; };
  while (from > 0 && !(single(from - 1) && text[from - 1] != '\r')) --from;
  while (to < text.size() && !(single(to) && text[to] != '\n')) ++to;
  return {from, to};
}

}  // namespace varnelo
