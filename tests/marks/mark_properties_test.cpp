// The marks of random selections of random texts, for every converter field,
// against what the real conversions say, not against the marks' own model of
// the forms. Field 1's texts mix ASCII (the characters the forms escape
// too), control characters, line breaks, Chinese, other double-byte
// characters, the euro sign (one byte), characters code page 936 lacks ("?"),
// bytes that are no character, and bytes field 16 reads as non-spacing marks
// and surrogate pairs. Each check, per field:
//   exact      the mark is where the conversion of the text up to the
//              selection ends and the conversion up to its end ends; for
//              Base64 rounded out to whole groups, for field 15 to whole
//              characters of its own text, for field 16 to whole groups of a
//              unit and the marks after it, for Punycode counted in basic
//              characters, for the byte list from the first byte's number
//              to the last one's;
//   changed    the selected characters replaced by others of the same kind
//              (the same byte lengths in code page 936 and in UTF-8, and of
//              the Traditional form) and converted again: outside the mark
//              the form is as it was (Punycode: its basic characters);
//   alone      against the selected characters converted alone: as long for
//              a per-character form; at most 4 letters more for Base64 and
//              the MIME word (a group shared at either end); at most 2 bytes
//              more for field 15 (a character of its text cut at either end);
//              no longer for field 14; the numbers without the braces for
//              the byte list; the basic characters for Punycode; for field
//              16, at most 2 bytes a unit of those holding the selected
//              bytes, a unit more at an end where a mark or a surrogate pair
//              joins it;
//   bounds     the mark is inside the text, not empty, and on character
//              boundaries of a code page 936 form;
//   back       the characters the mark stands for are exactly the selection
//              for a per-character form, field 14 and the byte list, cover it
//              where groups are shared, and are its basic characters' span
//              for Punycode;
//   shortcuts  the spliced pieces of a form, fresh or after an edit, and the
//              checkpoints of a form without cuts change no mark;
//   selected   a random selection of the form stands for exactly the
//              characters whose forms it touches.
// The seed is fixed per field; a failure names it, the text in hex and the
// selection.

#include <gtest/gtest.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "marks/field_marks.h"
#include "marks/written_form.h"
#include "native/chinese_variants.h"
#include "native/codepage936.h"
#include "tests/marks/converted_forms.h"

namespace varnelo {
namespace {

constexpr unsigned SEED = 20261213;
constexpr int TEXTS = 90;                   // per field
constexpr int SELECTIONS_PER_TEXT = 4;      // in field 1
constexpr int FORM_SELECTIONS_PER_TEXT = 3;  // in the field's own text

std::string hex(std::string_view bytes) {
  std::string text;
  for (unsigned char byte : bytes) {
    char digits[4];
    std::snprintf(digits, sizeof digits, "%s%02X", text.empty() ? "" : " ", byte);
    text += digits;
  }
  return text;
}

// A spliced form's cuts, "input>output" each.
std::string cutsOf(const SplicedForm* pieces) {
  if (!pieces) return "no pieces";
  std::string text = "cuts";
  for (size_t i = 0; i < pieces->inputCuts.size(); ++i)
    text += " " + std::to_string(pieces->inputCuts[i]) + ">" + std::to_string(pieces->outputCuts[i]);
  return text;
}

std::string shown(const std::optional<Stretch>& stretch) {
  if (!stretch) return "none";
  return "[" + std::to_string(stretch->start) + ", " + std::to_string(stretch->end) + ")";
}

// ---------------------------------------------------------------------------
// Random texts.

// Characters of one kind: any one may replace any other without changing
// the byte lengths of its code page 936, UTF-8 and Traditional forms.
using Kind = std::vector<std::u16string>;

size_t utf8Length(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

struct Kinds {
  Kind letters, punctuation, controls, lineBreak, chinese, chineseWithoutTraditional, twoByteUtf8, threeByteSymbols,
      euro, lacking, utf16Pieces;
  // Bytes that are no code page 936 character (a lead byte before a byte
  // below 0x40, FF), kept as they are when characters are replaced.
  Kind raw;
  std::map<char16_t, const Kind*> kindOf;  // of each double-byte character drawn from

  // The kind a character of field 1 is replaced within: ASCII by any ASCII.
  const Kind* of(const FieldText& character) const {
    if (character.size() == 1 && static_cast<unsigned char>(character[0]) < 0x80) return &controls;
    const auto found = kindOf.find(decodeCp936(character)[0]);
    return found == kindOf.end() ? &euro : found->second;
  }
};

// The double-byte characters of code page 936, sorted into kinds by their
// UTF-8 length and whether their Traditional form is one code page 936 has.
const Kinds& kinds() {
  static const Kinds built = [] {
    Kinds k;
    for (char c = 'a'; c <= 'z'; ++c) k.letters.push_back(std::u16string(1, c)), k.letters.push_back(std::u16string(1, c - 32));
    for (char c = '0'; c <= '9'; ++c) k.letters.push_back(std::u16string(1, c));
    for (char c : std::string(" !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~")) k.punctuation.push_back(std::u16string(1, c));
    for (char16_t c = 1; c < 0x20; ++c)
      if (c != '\r' && c != '\n') k.controls.push_back(std::u16string(1, c));
    k.controls.push_back(u"\x7F");
    k.lineBreak = {u"\r\n"};
    k.euro = {u"\u20AC"};  // the one byte 80
    // Characters code page 936 lacks: each becomes "?".
    k.lacking = {u"\u00C0", u"\u0301", u"\uAC00", u"\U0001F600", u"\u20A9", u"\u0E01"};
    // Bytes that field 16 reads as units of its own kinds, where they fall
    // on an even place: U+0112 then the non-spacing U+0301 (composed into
    // one character), U+302A and U+0E31 (non-spacing marks), and two
    // characters whose lead bytes D8 and DC make a surrogate pair.
    for (const char* bytes : {"\x12\x01\x01\x03", "*0", "1\x0E", "\x01\x03", "\xD8\xA1\xDC\xA1"})
      k.utf16Pieces.push_back(decodeCp936(bytes));
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
      for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
        if (trail == 0x7F) continue;
        const FieldText pair{static_cast<char>(lead), static_cast<char>(trail)};
        const std::u16string unit = decodeCp936(pair);
        if (unit.size() != 1 || encodeCp936(unit) != pair) continue;
        const char16_t c = unit[0];
        if (c >= 0xE000 && c < 0xF900) continue;  // private use
        const FieldText traditional = toTraditionalChinese(pair);
        const bool hasTraditional = isCodePage936Pair(traditional, 0);
        Kind* kind = c >= 0x4E00 && c <= 0x9FA5 ? (hasTraditional ? &k.chinese : &k.chineseWithoutTraditional)
                     : !hasTraditional        ? nullptr
                     : utf8Length(c) == 2     ? &k.twoByteUtf8
                                              : &k.threeByteSymbols;
        if (!kind) continue;
        kind->push_back(unit);
        k.kindOf[c] = kind;
      }
    }
    return k;
  }();
  return built;
}

// Field 1's text with its characters (a line break is two), each with the
// kind it is replaced within.
struct Text {
  FieldText bytes;
  std::vector<size_t> starts;     // each character's first byte, and the text's length last
  std::vector<const Kind*> kinds;  // by character

  size_t count() const { return starts.size() - 1; }
  // The character that holds the byte.
  size_t characterAt(size_t byte) const {
    return static_cast<size_t>(std::upper_bound(starts.begin(), starts.end(), byte) - starts.begin()) - 1;
  }
  void add(const FieldText& character, const Kind* kind) {
    bytes += character;
    starts.push_back(bytes.size());
    kinds.push_back(kind);
  }
};

template <typename T>
const T& pick(std::mt19937& random, const std::vector<T>& from) {
  return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(random)];
}

// Each code page 936 character of a piece of UTF-16 text.
void addCharacters(Text& text, const std::u16string& units) {
  for (size_t i = 0; i < units.size();) {
    const size_t length = U16_IS_LEAD(units[i]) && i + 1 < units.size() ? 2 : 1;
    const FieldText character = encodeCp936(std::u16string_view(units).substr(i, length));
    text.add(character, kinds().of(character));
    i += length;
  }
}

// A lead byte alone before a byte below 0x40, which cannot trail it, or FF.
void addRawBytes(std::mt19937& random, Text& text) {
  const Kind* raw = &kinds().raw;
  const char lead = static_cast<char>(std::uniform_int_distribution<int>(0x81, 0xFE)(random));
  switch (std::uniform_int_distribution<int>(0, 2)(random)) {
    case 0:
      text.add(FieldText(1, lead), raw);
      text.add(FieldText(1, pick(random, std::vector<char>{'0', '9', ' ', '\r', '=', '?', '%'})), raw);
      return;
    case 1:
      text.add(FieldText(1, lead), raw);
      text.add(FieldText(1, static_cast<char>(std::uniform_int_distribution<int>(1, 0x1F)(random))), raw);
      return;
    default:
      text.add("\xFF", raw);
  }
}

// Mostly short; now and then long enough for many pieces.
size_t randomLength(std::mt19937& random) {
  return std::uniform_int_distribution<int>(0, 9)(random) == 0 ? std::uniform_int_distribution<size_t>(40, 120)(random)
                                                               : std::uniform_int_distribution<size_t>(1, 24)(random);
}

Text randomText(std::mt19937& random, size_t length) {
  const Kinds& k = kinds();
  struct Weighted {
    const Kind* kind;
    int weight;
  };
  const Weighted weighted[] = {{&k.letters, 22},       {&k.punctuation, 14}, {&k.controls, 3},
                               {&k.lineBreak, 5},      {&k.chinese, 25},     {&k.chineseWithoutTraditional, 3},
                               {&k.twoByteUtf8, 6},    {&k.threeByteSymbols, 6}, {&k.euro, 2},
                               {&k.lacking, 4},        {&k.utf16Pieces, 6},  {&k.raw, 2}};
  std::vector<int> weights;
  for (const Weighted& w : weighted) weights.push_back(w.weight);
  std::discrete_distribution<size_t> which(weights.begin(), weights.end());
  Text text;
  text.starts.push_back(0);
  while (text.count() < length) {
    const Kind* kind = weighted[which(random)].kind;
    if (kind == &k.raw)
      addRawBytes(random, text);
    else
      addCharacters(text, pick(random, *kind));
  }
  // Now and then a lead byte alone at the very end.
  if (std::uniform_int_distribution<int>(0, 19)(random) == 0)
    text.add(FieldText(1, static_cast<char>(std::uniform_int_distribution<int>(0x81, 0xFE)(random))), &k.raw);
  return text;
}

// The text with each character of [from, to) replaced by another of its kind.
Text replaced(std::mt19937& random, const Text& text, size_t from, size_t to) {
  const Kinds& k = kinds();
  Text changed;
  changed.starts.push_back(0);
  for (size_t c = 0; c < text.count(); ++c) {
    const FieldText old = text.bytes.substr(text.starts[c], text.starts[c + 1] - text.starts[c]);
    if (c < from || c >= to) {
      changed.add(old, text.kinds[c]);
      continue;
    }
    // ASCII of any sort replaces ASCII: each byte is a character and the
    // forms' lengths are free to change.
    const Kind* kind = text.kinds[c];
    if (kind == &k.raw) {
      changed.add(old, kind);
      continue;
    }
    if (kind == &k.controls) {
      const Kind* ascii[] = {&k.letters, &k.punctuation, &k.controls};
      kind = ascii[std::uniform_int_distribution<int>(0, 2)(random)];
    }
    const FieldText character = encodeCp936(pick(random, *kind));
    changed.add(character, k.of(character));
  }
  return changed;
}

// A random selection of field 1's bytes: mostly a few characters, some cut
// in the middle; sometimes any bytes, a start or an end of the text, or all.
Stretch randomSelection(std::mt19937& random, const Text& text) {
  const size_t size = text.bytes.size();
  auto any = [&](size_t from, size_t to) { return std::uniform_int_distribution<size_t>(from, to)(random); };
  switch (any(0, 9)) {
    case 0:
    case 1: {
      const size_t a = any(0, size - 1), b = any(0, size - 1);
      return {std::min(a, b), std::max(a, b) + 1};
    }
    case 2:
      return {0, any(1, size)};
    case 3:
      return {any(0, size - 1), size};
    case 4:
      return {0, size};
    default: {
      const size_t first = any(0, text.count() - 1);
      const size_t last = std::min(text.count() - 1, first + any(0, 2));
      size_t start = text.starts[first], end = text.starts[last + 1];
      if (end - start > 1 && any(0, 2) == 0) start += any(0, 1);
      if (end - start > 1 && any(0, 2) == 0) end -= any(0, 1);
      return {start, end};
    }
  }
}

// ---------------------------------------------------------------------------
// What the conversions say.

bool isNonSpacingMark(UChar32 c) { return u_charType(c) == U_NON_SPACING_MARK; }

// One field's form of one text, and the places in it that the conversions
// of parts of the text give, each worked out once.
class FormOracle {
 public:
  FormOracle(int field, const Text& text, FieldText form) : field_(field), text_(text), form_(std::move(form)) {
    for (size_t j = 0; j + 1 < text.bytes.size(); j += 2)
      units_.push_back(static_cast<char16_t>(static_cast<unsigned char>(text.bytes[j]) |
                                             static_cast<unsigned char>(text.bytes[j + 1]) << 8));
    if (field == 17) {
      // "{n,n,...}": each byte's number, where the form holds it.
      for (size_t at = 1; at < form_.size() && form_[at] != '}';) {
        const size_t end = form_.find_first_of(",}", at);
        numbers_.push_back({at, end});
        at = end + 1;
      }
      if (numbers_.size() != text.bytes.size())
        ADD_FAILURE() << "the byte list " << form_ << " has " << numbers_.size() << " numbers for " << text.bytes.size()
                      << " bytes";
    }
  }

  size_t units() const { return units_.size(); }

  const FieldText& form() const { return form_; }

  // The stretch of the form that the characters [from, to) make, before
  // widening (empty where they have none).
  Stretch extent(size_t from, size_t to) {
    switch (field_) {
      case 6:
        return {basicsBefore(from), basicsBefore(to)};
      case 9:
        return {utf8Before(from) / 3 * 4, (utf8Before(to) + 2) / 3 * 4};
      case 12:
        return {10 + utf8Before(from) / 3 * 4, 10 + (utf8Before(to) + 2) / 3 * 4};
      case 14:
        return {traditionalBefore(from), traditionalBefore(to)};
      case 15:
        return {utf8Before(from), utf8Before(to)};
      case 16: {
        // The units that hold the characters' bytes, rounded out to whole
        // groups of a unit and the marks after it, or a surrogate pair.
        const size_t first = text_.starts[from] / 2, last = std::min((text_.starts[to] + 1) / 2, units_.size());
        if (first >= last) return {readingBefore(units_.size()), readingBefore(units_.size())};
        return {readingBefore(groupStart(first)), readingBefore(groupEnd(last))};
      }
      case 17:  // from the first byte's number to the last one's
        return {numbers_[text_.starts[from]].start, numbers_[text_.starts[to] - 1].end};
      default:
        return {formLengthBefore(from), formLengthBefore(to)};
    }
  }

  // The mark the characters [from, to) should get.
  std::optional<Stretch> mark(size_t from, size_t to) {
    Stretch mark = extent(from, to);
    if (mark.start >= mark.end) return std::nullopt;
    if (field_ == 15) {  // whole characters of the form's own text
      const std::vector<size_t> starts = characterStarts(form_);
      mark.start = *(std::upper_bound(starts.begin(), starts.end(), mark.start) - 1);
      mark.end = *std::lower_bound(starts.begin(), starts.end(), mark.end);
    }
    return mark;
  }

  // The characters whose forms the stretch of the form touches, or none.
  std::optional<std::pair<size_t, size_t>> charactersTouched(Stretch stretch) {
    stretch.end = std::min(stretch.end, form_.size());
    if (stretch.start >= stretch.end) return std::nullopt;
    const size_t count = text_.count();
    if (field_ == 17) {
      // A byte list's commas stand for nothing, also between the bytes of
      // one character: the first and the last number touched.
      std::optional<size_t> first, last;
      for (size_t byte = 0; byte < numbers_.size(); ++byte)
        if (numbers_[byte].start < stretch.end && numbers_[byte].end > stretch.start) {
          if (!first) first = byte;
          last = byte;
        }
      if (!first) return std::nullopt;
      return std::make_pair(text_.characterAt(*first), text_.characterAt(*last) + 1);
    }
    // Extents start and end in order: the first whose end is past the
    // stretch's start, the last whose start is before its end.
    size_t low = 0, high = count;
    while (low < high) {
      const size_t middle = (low + high) / 2;
      if (extent(middle, middle + 1).end > stretch.start) high = middle; else low = middle + 1;
    }
    size_t first = low;
    low = first, high = count;
    while (low < high) {
      const size_t middle = (low + high) / 2;
      if (extent(middle, middle + 1).start >= stretch.end) high = middle; else low = middle + 1;
    }
    size_t last = low;  // one past
    auto empty = [&](size_t c) { const Stretch e = extent(c, c + 1); return e.start >= e.end; };
    while (first < last && empty(first)) ++first;
    while (last > first && empty(last - 1)) --last;
    if (first >= last) return std::nullopt;
    return std::make_pair(first, last);
  }

  // Field 16: whether a group of units starts at unit k.
  bool groupStartsAt(size_t k) const {
    if (k == 0 || k >= units_.size()) return true;
    if (U16_IS_TRAIL(units_[k]) && U16_IS_LEAD(units_[k - 1])) return false;
    UChar32 c = units_[k];
    if (U16_IS_LEAD(units_[k]) && k + 1 < units_.size() && U16_IS_TRAIL(units_[k + 1]))
      c = U16_GET_SUPPLEMENTARY(units_[k], units_[k + 1]);
    return !isNonSpacingMark(c);
  }

  // The code page 936 character starts of a form, its length last.
  static std::vector<size_t> characterStarts(std::string_view form) {
    std::vector<size_t> starts;
    for (size_t i = 0; i < form.size(); i += isCodePage936Pair(form, i) ? 2 : 1) starts.push_back(i);
    starts.push_back(form.size());
    return starts;
  }

 private:
  FieldText before(size_t character) const { return text_.bytes.substr(0, text_.starts[character]); }

  size_t memo(std::map<size_t, size_t>& known, size_t key, const auto& work) {
    const auto found = known.find(key);
    if (found != known.end()) return found->second;
    return known[key] = work();
  }

  size_t formLengthBefore(size_t character) {
    return memo(formLengths_, character, [&] {
      const FieldText form = formOf(field_, before(character)).value();
      // The conversion of the text up to a character begins the form of
      // the whole text: the form is made character by character.
      if (form_.compare(0, form.size(), form) != 0)
        ADD_FAILURE() << "field " << field_ << ": the form of " << hex(before(character)) << " is not where the form of "
                      << hex(text_.bytes) << " begins";
      return form.size();
    });
  }
  size_t utf8Before(size_t character) {
    return memo(utf8Lengths_, character, [&] { return formOf(15, before(character)).value().size(); });
  }
  // Field 14 fills its text up with spaces to the text's length: a "~"
  // after the part shows where its own forms end.
  size_t traditionalBefore(size_t character) {
    return memo(traditionalLengths_, character, [&] {
      const FieldText form = formOf(14, before(character) + "~").value();
      return form.find_last_not_of(' ');
    });
  }
  size_t basicsBefore(size_t character) const {
    const std::u16string units = decodeCp936(before(character));
    return static_cast<size_t>(std::count_if(units.begin(), units.end(), [](char16_t u) { return u < 0x80; }));
  }
  size_t readingBefore(size_t unit) {
    return memo(readingLengths_, unit, [&] { return formOf(16, text_.bytes.substr(0, 2 * unit)).value().size(); });
  }
  size_t groupStart(size_t unit) const {
    while (!groupStartsAt(unit)) --unit;
    return unit;
  }
  size_t groupEnd(size_t unit) const {
    while (!groupStartsAt(unit)) ++unit;
    return unit;
  }

  int field_;
  const Text& text_;
  FieldText form_;
  std::vector<char16_t> units_;  // field 16's reading of the bytes
  std::vector<Stretch> numbers_;  // field 17's number of each byte
  std::map<size_t, size_t> formLengths_, utf8Lengths_, traditionalLengths_, readingLengths_;
};

bool isPerCharacter(int field) {
  return field == 2 || field == 3 || field == 4 || field == 5 || field == 7 || field == 8 || field == 10 ||
         field == 11 || field == 13 || field == 18;
}

// The stretch of a form that differs from another form: the bytes between
// their common start and their common end, in the first.
std::optional<Stretch> differingStretch(std::string_view a, std::string_view b) {
  size_t prefix = 0;
  while (prefix < a.size() && prefix < b.size() && a[prefix] == b[prefix]) ++prefix;
  size_t suffix = 0;
  while (suffix < a.size() - prefix && suffix < b.size() - prefix && a[a.size() - 1 - suffix] == b[b.size() - 1 - suffix])
    ++suffix;
  if (a.size() == b.size() && prefix == a.size()) return std::nullopt;
  return Stretch{prefix, a.size() - suffix};
}

// ---------------------------------------------------------------------------
// Failures: each check's first failing case in full, and how many failed.

class Findings {
 public:
  Findings(int field, unsigned seed) : field_(field), seed_(seed) {}
  void check(const std::string& name, bool passed, const std::string& detail) {
    Tally& tally = tallies_[name];
    ++tally.cases;
    if (passed) return;
    if (tally.failed++ == 0) tally.first = detail;
  }
  size_t cases() const {
    size_t total = 0;
    for (const auto& [name, tally] : tallies_) total += tally.cases;
    return total;
  }
  void report() const {
    for (const auto& [name, tally] : tallies_)
      if (tally.failed)
        ADD_FAILURE() << "field " << field_ << ", " << name << ": " << tally.failed << " of " << tally.cases
                      << " cases fail (seed " << seed_ << "); the first:\n"
                      << tally.first;
  }

 private:
  struct Tally {
    size_t cases = 0, failed = 0;
    std::string first;
  };
  int field_;
  unsigned seed_;
  std::map<std::string, Tally> tallies_;
};

class MarkProperties : public testing::TestWithParam<int> {};

TEST_P(MarkProperties, AgreeWithTheConversions) {
  const int field = GetParam();
  const auto began = std::chrono::steady_clock::now();
  const unsigned seed = SEED + static_cast<unsigned>(field);
  std::mt19937 random(seed);
  Findings findings(field, seed);
  const int wrapped = fieldRow(field).wraps.field;
  const ConversionField& cut = wrapped ? fieldRow(wrapped) : fieldRow(field);
  const size_t pieceLengths[] = {3, 7, 16};
  for (int t = 0; t < TEXTS; ++t) {
    // Now and then one that crosses the index's checkpoints of 2048 characters.
    const bool longText = t % 45 == 44;
    const Text text = randomText(random, longText ? std::uniform_int_distribution<size_t>(2100, 2600)(random)
                                                  : randomLength(random));
    const size_t pieceLength = longText ? 300 : pieceLengths[t % 3];
    ConvertedForms forms = convertForms(text.bytes, pieceLength, [&](int f) { return f == field; });
    ASSERT_TRUE(forms.texts[field]) << "field " << field << " failed to convert " << hex(text.bytes);
    // Every other text's pieces are spliced from an earlier text's, as
    // after an edit: kept pieces, shorter new ones and moved ones.
    if (t % 2 == 1 && cutsInPieces(cut.splice)) {
      const size_t a = std::uniform_int_distribution<size_t>(0, text.count())(random);
      const size_t b = std::min(text.count(), a + std::uniform_int_distribution<size_t>(0, 6)(random));
      const FieldText earlier =
          text.bytes.substr(0, text.starts[a]) + randomText(random, randomLength(random)).bytes + text.bytes.substr(text.starts[b]);
      const std::optional<SplicedForm> earlierForm = convertSpliced(
          cut.encode, cut.splice, std::make_shared<const ConversionInput>(earlier), nullptr, nullptr, pieceLength);
      ASSERT_TRUE(earlierForm);
      forms.pieces[field] = convertSpliced(cut.encode, cut.splice, forms.input, &*earlierForm, nullptr, pieceLength);
    }
    const PlainIndex& plain = *forms.plain;
    const FormOfPlain whole = forms.form(field, false), shortcuts = forms.form(field, true);
    if (forms.pieces[field]) {
      const std::string_view output = forms.pieces[field]->output;
      ASSERT_EQ(wrapped ? fieldRow(field).wraps.prefix + std::string(output) + fieldRow(field).wraps.suffix
                        : std::string(output),
                *forms.texts[field]);
    }
    FormOracle oracle(field, text, *forms.texts[field]);
    const FieldText& form = oracle.form();
    const std::vector<size_t> formStarts = FormOracle::characterStarts(form);

    for (int s = 0; s < SELECTIONS_PER_TEXT; ++s) {
      const Stretch selection = randomSelection(random, text);
      const size_t from = text.characterAt(selection.start), to = text.characterAt(selection.end - 1) + 1;
      const Stretch characters{text.starts[from], text.starts[to]};
      const std::optional<Stretch> mark = markInForm(field, plain, selection, whole);
      const std::optional<Stretch> expected = oracle.mark(from, to);
      std::ostringstream caseText;
      caseText << "  text (" << text.bytes.size() << " bytes): " << hex(text.bytes) << "\n  selection of field 1: "
               << shown(selection) << " (characters " << shown(characters) << ")\n  form (" << form.size()
               << " bytes): " << hex(form) << "\n  mark: " << shown(mark) << ", expected " << shown(expected);
      const std::string detail = caseText.str();

      findings.check("exact", mark == expected, detail);
      findings.check("shortcuts", markInForm(field, plain, selection, shortcuts) == mark,
                     detail + "\n  with pieces (" + cutsOf(shortcuts.pieces) + ") and checkpoints: " +
                         shown(markInForm(field, plain, selection, shortcuts)));
      if (mark) {
        findings.check("bounds", mark->start < mark->end && mark->end <= form.size() &&
                                     std::binary_search(formStarts.begin(), formStarts.end(), mark->start) &&
                                     std::binary_search(formStarts.begin(), formStarts.end(), mark->end),
                       detail);
        // The characters the mark stands for: the selection's for a form
        // made character by character.
        const std::optional<Stretch> back = plainOfForm(field, plain, *mark, whole);
        const std::string backDetail = detail + "\n  the mark stands for " + shown(back);
        if (isPerCharacter(field) || field == 14 || field == 17) {
          findings.check("back", back == characters, backDetail);
        } else if (field == 6) {
          findings.check("back", back && back->start >= characters.start && back->end <= characters.end, backDetail);
        } else {
          // Field 16 reads no unit from an odd last byte.
          const size_t end = field == 16 ? std::min(characters.end, 2 * oracle.units()) : characters.end;
          findings.check("back", back && back->start <= characters.start && back->end >= end, backDetail);
          const auto touched = oracle.charactersTouched(*mark);
          findings.check("back touches", touched && back == Stretch{text.starts[touched->first], text.starts[touched->second]},
                         backDetail);
        }
      }

      // No longer than the selected characters' own form.
      const FieldText alone = formOf(field, text.bytes.substr(characters.start, characters.end - characters.start)).value();
      const size_t length = mark ? mark->end - mark->start : 0;
      const std::string aloneDetail = detail + "\n  alone: " + hex(alone);
      if (isPerCharacter(field)) {
        findings.check("alone", length == alone.size(), aloneDetail);
      } else if (field == 9 || field == 12) {
        // Each end may share a group with a character outside: one group
        // more in all than the characters' bytes alone fill.
        const size_t groups = field == 12 ? alone.size() - 12 : alone.size();
        findings.check("alone", length <= groups + 4, aloneDetail);
      } else if (field == 14) {
        findings.check("alone", length <= alone.size(), aloneDetail);
      } else if (field == 15) {
        findings.check("alone", length <= alone.size() + 2, aloneDetail);  // a byte at each end
      } else if (field == 17) {
        findings.check("alone", length == alone.size() - 2, aloneDetail);  // without the braces
      } else if (field == 6) {
        const std::u16string units = decodeCp936(text.bytes.substr(characters.start, characters.end - characters.start));
        findings.check("alone",
                       length == static_cast<size_t>(std::count_if(units.begin(), units.end(), [](char16_t u) { return u < 0x80; })),
                       aloneDetail);
      } else if (field == 16) {
        // Each output character of two bytes at most: the units that hold
        // the selected bytes, and a unit at each end, where a mark or a
        // surrogate pair joins them with the next.
        size_t first = characters.start / 2, last = std::min((characters.end + 1) / 2, text.bytes.size() / 2);
        if (first > 0 && !oracle.groupStartsAt(first)) --first;
        if (last < text.bytes.size() / 2 && !oracle.groupStartsAt(last)) ++last;
        const bool groupsOfTwoAtMost = oracle.groupStartsAt(first) && oracle.groupStartsAt(last);
        if (groupsOfTwoAtMost) findings.check("alone", length <= 2 * (last > first ? last - first : 0), aloneDetail);
      }

      // The selected characters replaced by others of their kind: what
      // changes in the form lies in the mark.
      const Text other = replaced(random, text, from, to);
      const FieldText otherForm = formOf(field, other.bytes).value();
      std::string_view before = form, after = otherForm;
      if (field == 6) {  // the basic characters only; the encoded part is all of the others'
        const size_t basics = oracle.extent(0, text.count()).end;
        before = before.substr(0, basics);
        after = after.substr(0, basics);
      }
      bool sameGroups = true;
      if (field == 16) {
        FormOracle otherOracle(16, other, otherForm);
        for (size_t k = 0; k <= text.bytes.size() / 2; ++k) sameGroups &= oracle.groupStartsAt(k) == otherOracle.groupStartsAt(k);
      }
      if (sameGroups) {
        // Outside the mark the form is as it was, from the start and from the end.
        bool kept = before == after;
        if (mark) {
          const size_t tail = before.size() - std::min(before.size(), mark->end);
          kept = after.size() >= mark->start + tail && after.substr(0, mark->start) == before.substr(0, mark->start) &&
                 after.substr(after.size() - tail) == before.substr(before.size() - tail);
        }
        findings.check("changed", kept,
                       detail + "\n  replaced by " + hex(other.bytes) + "\n  its form: " + hex(otherForm) +
                           "\n  changed: " + shown(differingStretch(before, after)));
      }
    }

    // Selections in the field's own text.
    for (int s = 0; s < FORM_SELECTIONS_PER_TEXT; ++s) {
      const size_t a = std::uniform_int_distribution<size_t>(0, form.size() - 1)(random);
      const size_t b = std::min(form.size(), a + std::uniform_int_distribution<size_t>(1, 12)(random));
      const Stretch selection{a, b};
      const std::optional<Stretch> characters = plainOfForm(field, plain, selection, whole);
      const auto touched = oracle.charactersTouched(selection);
      const std::optional<Stretch> expected =
          touched ? std::optional<Stretch>(Stretch{text.starts[touched->first], text.starts[touched->second]})
                  : std::nullopt;
      const std::string detail = "  text (" + std::to_string(text.bytes.size()) + " bytes): " + hex(text.bytes) +
                                 "\n  form: " + hex(form) + "\n  selection of the form: " + shown(selection) +
                                 "\n  stands for " + shown(characters) + ", expected " + shown(expected);
      findings.check("selected", characters == expected, detail);
      const std::optional<Stretch> withShortcuts = plainOfForm(field, plain, selection, shortcuts);
      findings.check("selected shortcuts", withShortcuts == characters,
                     detail + "\n  with pieces (" + cutsOf(shortcuts.pieces) + ") and checkpoints: " + shown(withShortcuts));
    }
  }
  findings.report();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  std::printf("field %d: seed %u, %d texts, %zu checks, %.2f s\n", field, seed, TEXTS, findings.cases(), seconds);
}

INSTANTIATE_TEST_SUITE_P(Fields, MarkProperties, testing::Range(2, FIELD_COUNT + 1),
                         [](const testing::TestParamInfo<int>& info) { return "Field" + std::to_string(info.param); });

// A form without cuts is walked from checkpoints that the first mark of a
// text makes, a thousand atoms or so apart, and keeps for the next: on long
// texts, many marks one after another, from field 1 and from the form, each
// as from the form's beginning and where the conversions put it.
class MarkCheckpoints : public testing::TestWithParam<int> {};

TEST_P(MarkCheckpoints, MarkAsFromTheBeginning) {
  const int field = GetParam();
  const unsigned seed = SEED + 100 + static_cast<unsigned>(field);
  std::mt19937 random(seed);
  Findings findings(field, seed);
  for (int t = 0; t < 3; ++t) {
    const Text text = randomText(random, std::uniform_int_distribution<size_t>(4000, 6000)(random));
    const ConvertedForms forms = convertForms(text.bytes, 0, [&](int f) { return f == field; });
    ASSERT_TRUE(forms.texts[field]) << "field " << field << " failed to convert " << hex(text.bytes);
    const PlainIndex& plain = *forms.plain;
    const FormOfPlain whole = forms.form(field, false), kept = forms.form(field, true);
    FormOracle oracle(field, text, *forms.texts[field]);
    const FieldText& form = oracle.form();
    for (int s = 0; s < 150; ++s) {
      const std::string textDetail = "  text " + std::to_string(t) + " (" + std::to_string(text.bytes.size()) +
                                     " bytes), mark " + std::to_string(s) + " of it";
      // The first mark of every other text is from the form.
      if ((s + t) % 2 == 0) {
        const Stretch selection = randomSelection(random, text);
        const size_t from = text.characterAt(selection.start), to = text.characterAt(selection.end - 1) + 1;
        const std::optional<Stretch> mark = markInForm(field, plain, selection, kept);
        const std::string detail = textDetail + "\n  selection of field 1: " + shown(selection) +
                                   "\n  mark: " + shown(mark);
        findings.check("checkpoints", mark == markInForm(field, plain, selection, whole),
                       detail + ", without checkpoints " + shown(markInForm(field, plain, selection, whole)));
        findings.check("exact", mark == oracle.mark(from, to), detail + ", expected " + shown(oracle.mark(from, to)));
      } else {
        const size_t a = std::uniform_int_distribution<size_t>(0, form.size() - 1)(random);
        const Stretch selection{a, std::min(form.size(), a + std::uniform_int_distribution<size_t>(1, 40)(random))};
        const std::optional<Stretch> characters = plainOfForm(field, plain, selection, kept);
        const auto touched = oracle.charactersTouched(selection);
        const std::optional<Stretch> expected =
            touched ? std::optional<Stretch>(Stretch{text.starts[touched->first], text.starts[touched->second]})
                    : std::nullopt;
        const std::string detail = textDetail + "\n  selection of the form: " + shown(selection) +
                                   "\n  stands for " + shown(characters);
        findings.check("selected checkpoints", characters == plainOfForm(field, plain, selection, whole),
                       detail + ", without checkpoints " + shown(plainOfForm(field, plain, selection, whole)));
        findings.check("selected", characters == expected, detail + ", expected " + shown(expected));
      }
    }
    findings.check("checkpoints made", forms.checkpoints[field].made && forms.checkpoints[field].places.size() > 1,
                   "  text " + std::to_string(t) + ": " + std::to_string(forms.checkpoints[field].places.size()) +
                       " checkpoints");
  }
  findings.report();
}

// The forms without cuts: Punycode, Traditional, the UTF-16LE reading, the byte list.
INSTANTIATE_TEST_SUITE_P(FieldsWithoutCuts, MarkCheckpoints, testing::Values(6, 14, 16, 17),
                         [](const testing::TestParamInfo<int>& info) { return "Field" + std::to_string(info.param); });

// A field may hold the user's own text, read as its decode reads it. When
// that text is the very form the field would show, its marks are the form's:
// the same selection, the same characters; when its decode is not field 1's
// text, it stands for nothing.
class WrittenAsTheForm : public testing::TestWithParam<int> {};

TEST_P(WrittenAsTheForm, MarksAsTheForm) {
  const int field = GetParam();
  const unsigned seed = SEED + 200 + static_cast<unsigned>(field);
  std::mt19937 random(seed);
  Findings findings(field, seed);
  for (int t = 0; t < 90; ++t) {
    const Text text = randomText(random, randomLength(random));
    // Bytes that are no character come back from any decode as "?": what
    // stands for nothing then is shown by a literal case.
    if (std::find(text.kinds.begin(), text.kinds.end(), &kinds().raw) != text.kinds.end()) continue;
    const ConvertedForms forms = convertForms(text.bytes, 0, [&](int f) { return f == field; });
    ASSERT_TRUE(forms.texts[field]) << "field " << field << " failed to convert " << hex(text.bytes);
    const FieldText& form = *forms.texts[field];
    const PlainIndex& plain = *forms.plain;
    const WrittenForm written(field, form, plain);
    // A form whose decode does not give field 1's text back (a Traditional
    // form code page 936 lacks, "?" in the UTF-16LE reading) is read as
    // standing for nothing.
    if (tryConversion(fieldRow(field).decode, form) != text.bytes) {
      findings.check("unread", !written.plainOf({0, form.size()}),
                     "  text: " + hex(text.bytes) + "\n  form: " + hex(form) + "\n  its decode: " +
                         hex(tryConversion(fieldRow(field).decode, form).value_or("(fails)")) +
                         "\n  the whole form stands for " + shown(written.plainOf({0, form.size()})));
      continue;
    }
    for (int s = 0; s < 4; ++s) {
      const Stretch selection = randomSelection(random, text);
      const std::optional<Stretch> mark = markInForm(field, plain, selection, forms.form(field, false));
      const std::string detail = "  text: " + hex(text.bytes) + "\n  form: " + hex(form);
      findings.check("mark", written.markOf(selection) == mark,
                     detail + "\n  selection of field 1: " + shown(selection) + "\n  mark in the form: " + shown(mark) +
                         ", in the written text: " + shown(written.markOf(selection)));
      const size_t a = std::uniform_int_distribution<size_t>(0, form.size() - 1)(random);
      const Stretch inForm{a, std::min(form.size(), a + std::uniform_int_distribution<size_t>(1, 12)(random))};
      const std::optional<Stretch> characters = plainOfForm(field, plain, inForm, forms.form(field, false));
      findings.check("selected", written.plainOf(inForm) == characters,
                     detail + "\n  selection of the form: " + shown(inForm) + "\n  stands for " + shown(characters) +
                         ", as written text for " + shown(written.plainOf(inForm)));
    }
  }
  findings.report();
}

// Every field with a decode.
INSTANTIATE_TEST_SUITE_P(FieldsWithDecode, WrittenAsTheForm,
                         testing::Values(2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18),
                         [](const testing::TestParamInfo<int>& info) { return "Field" + std::to_string(info.param); });

}  // namespace
}  // namespace varnelo
