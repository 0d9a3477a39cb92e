#include "display/field_display.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "native/common_ends.h"
#include "native/codepage936.h"

namespace varnelo {

namespace {

// Whether none of the eight bytes in word is 0x80 or above, or a CR.
bool plainAsciiWithoutCarriageReturn(uint64_t word) {
  constexpr uint64_t ONES = 0x0101010101010101, HIGH_BITS = 0x8080808080808080;
  const uint64_t crAsZero = word ^ (ONES * '\r');
  const bool hasCarriageReturn = ((crAsZero - ONES) & ~crAsZero & HIGH_BITS) != 0;
  return (word & HIGH_BITS) == 0 && !hasCarriageReturn;
}

// Walks text from its beginning until `units` display units are passed or
// the text ends: {bytes walked, units passed}.
std::pair<size_t, size_t> walkDisplay(std::string_view text, size_t units) {
  // A lead byte and a trail byte are one character (a placeholder where the
  // code page has none); every other byte is one, and CR LF shows as one LF.
  size_t length = 0;
  size_t i = 0;
  for (; i < text.size() && length < units; ++length) {
    // Runs of ASCII without CR, such as escapes, go eight bytes at a step.
    uint64_t word;
    while (text.size() - i >= 8 && units - length >= 8 &&
           (std::memcpy(&word, text.data() + i, 8), plainAsciiWithoutCarriageReturn(word))) {
      i += 8;
      length += 8;
    }
    if (i == text.size() || length == units) break;
    const auto byte = static_cast<unsigned char>(text[i]);
    if (isCodePage936LeadByte(byte) && i + 1 < text.size() && isCodePage936TrailByte(static_cast<unsigned char>(text[i + 1])))
      i += 2;
    else if (byte == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
      i += 2;
    else
      ++i;
  }
  return {i, length};
}

// Whether text is ASCII without CR throughout: shown as it is, unit for byte.
bool isPlainAscii(std::string_view text) {
  size_t i = 0;
  for (uint64_t word; text.size() - i >= 8; i += 8) {
    std::memcpy(&word, text.data() + i, 8);
    if (!plainAsciiWithoutCarriageReturn(word)) return false;
  }
  for (; i < text.size(); ++i)
    if (static_cast<unsigned char>(text[i]) >= 0x80 || text[i] == '\r') return false;
  return true;
}

}  // namespace

std::u16string fieldTextToDisplay(const FieldText& text) {
  // Most long forms (escapes, Base64, hex, byte lists) are plain ASCII.
  if (isPlainAscii(text)) return std::u16string(text.begin(), text.end());
  // In place: the display text is never longer than the decoded one.
  std::u16string shown = decodeCp936KeepingBytes(text);
  size_t length = 0;
  for (size_t i = 0; i < shown.size(); ++i) {
    if (shown[i] == u'\r') {
      shown[length++] = u'\n';
      if (i + 1 < shown.size() && shown[i + 1] == u'\n') ++i;
    } else {
      shown[length++] = shown[i];
    }
  }
  shown.resize(length);
  return shown;
}

FieldText displayToFieldText(std::u16string_view shown, std::u16string_view lineBreak) {
  std::u16string units;
  units.reserve(shown.size());
  for (char16_t unit : shown)
    if (unit == u'\n' || unit == u'\u2028' || unit == u'\u2029')
      units += lineBreak;
    else
      units += unit;
  return asFieldText(encodeCp936KeepingBytes(units));
}

size_t displayLength(std::string_view text) { return walkDisplay(text, SIZE_MAX).second; }

size_t byteOffsetOfDisplay(std::string_view text, size_t units) { return walkDisplay(text, units).first; }

DisplayIndex::DisplayIndex(std::string_view text) : text_(text), unitForByte_(isPlainAscii(text)) {
  if (unitForByte_) return;
  // One walk: a character (or a CR LF) is one unit, and a checkpoint falls
  // only where one starts.
  checkpoints_.emplace_back(0, 0);
  size_t units = 0;
  for (size_t i = 0; i < text.size(); ++units) {
    if (i - checkpoints_.back().first >= DISPLAY_CHECKPOINT) checkpoints_.emplace_back(i, units);
    if (isCodePage936Pair(text, i) || (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
      i += 2;
    else
      ++i;
  }
}

size_t DisplayIndex::displayOffsetOf(size_t byte) const {
  byte = std::min(byte, text_.size());
  if (unitForByte_) return byte;
  const auto checkpoint = std::upper_bound(checkpoints_.begin(), checkpoints_.end(), std::make_pair(byte, SIZE_MAX)) - 1;
  return checkpoint->second + displayLength(text_.substr(checkpoint->first, byte - checkpoint->first));
}

size_t DisplayIndex::byteOffsetOf(size_t units) const {
  if (unitForByte_) return std::min(units, text_.size());
  const auto checkpoint =
      std::upper_bound(checkpoints_.begin(), checkpoints_.end(), units,
                       [](size_t value, const std::pair<size_t, size_t>& point) { return value < point.second; }) - 1;
  return checkpoint->first + byteOffsetOfDisplay(text_.substr(checkpoint->first), units - checkpoint->second);
}

bool hasUniformLineBreaks(std::string_view text) {
  if (lineBreakOf(text) == u"\n") return text.find('\r') == std::string_view::npos;
  for (size_t at = text.find_first_of("\r\n"); at != std::string_view::npos; at = text.find_first_of("\r\n", at + 2))
    if (text[at] != '\r' || at + 1 == text.size() || text[at + 1] != '\n') return false;
  return true;
}

size_t displayCut(std::string_view text, size_t from, size_t length) {
  size_t i = from;
  while (i < text.size() && (i - from < length || (text[i] == '\n' && i > 0 && text[i - 1] == '\r'))) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const bool pair = isCodePage936LeadByte(byte) && i + 1 < text.size() &&
                      isCodePage936TrailByte(static_cast<unsigned char>(text[i + 1]));
    i += pair ? 2 : 1;
  }
  return i;
}

ChangedStretch changedStretch(std::string_view old, std::string_view text) {
  const auto [prefix, suffix] = commonEnds(old, text);

  // Back from the first difference to a byte that starts a character, and not
  // to the LF of a CR LF.
  size_t start = prefix;
  while (start > 0 && !alwaysStartsCodePage936Character(static_cast<unsigned char>(text[start - 1]))) --start;
  if (start > 0) --start;
  if (start > 0 && text[start] == '\n' && text[start - 1] == '\r') --start;
  // On from the last difference to such a byte in the common end.
  size_t newEnd = text.size() - suffix;
  while (newEnd < text.size() &&
         (!alwaysStartsCodePage936Character(static_cast<unsigned char>(text[newEnd])) || text[newEnd] == '\n'))
    ++newEnd;
  return {start, newEnd + old.size() - text.size(), newEnd};
}

std::pair<size_t, size_t> wholeLineBreaks(std::string_view text, size_t start, size_t end) {
  const auto splitsPair = [text](size_t at) {
    return at > 0 && at < text.size() && text[at - 1] == '\r' && text[at] == '\n';
  };
  return {splitsPair(start) ? start - 1 : start, splitsPair(end) ? end + 1 : end};
}

std::u16string_view lineBreakOf(std::string_view text) {
  const bool onlyLineFeeds = text.find('\n') != std::string::npos && text.find("\r\n") == std::string::npos;
  return onlyLineFeeds ? u"\n" : u"\r\n";
}

}  // namespace varnelo
