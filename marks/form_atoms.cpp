#include "marks/form_atoms.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "native/codepage936.h"

namespace varnelo {
namespace {

// The smallest pieces a form is made of, each with the stretch of field 1
// (bytes) it stands for: a character's escape, a Base64 group, a byte's number.
struct Atom {
  size_t plainFrom, plainTo, formFrom, formTo;
};

// Where a walk over a form starts: a character of field 1 (its unit and its
// byte) and the byte of the form where that character's atoms begin.
struct WalkStart {
  size_t unit = 0, byte = 0, form = 0;
};

enum class Shape {
  PerCharacter,    // each character's own form, one after another
  Base64,          // three UTF-8 bytes to four letters
  SameBytes,       // the text itself
  Traditional,     // each character to one other, "?" where code page 936 lacks it
  ByteList,        // "{" and each byte's decimal number, comma-separated
  Utf16leReading,  // two bytes to one UTF-16 unit, read as a character
  Punycode,        // the basic characters copied, then an encoded part
};

using UnitLength = size_t (*)(char16_t);

size_t utf8Length(char16_t unit) { return unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3; }
size_t digits(unsigned value, unsigned base) {  // of its number in that base
  size_t count = 1;
  while (value >= base) value /= base, ++count;
  return count;
}
bool isAsciiAlphanumeric(char16_t unit) {
  return (unit >= '0' && unit <= '9') || (unit >= 'A' && unit <= 'Z') || (unit >= 'a' && unit <= 'z');
}
size_t quotedPrintableLength(char16_t unit) {
  if (unit >= 0x80) return 3 * utf8Length(unit);
  return unit < 32 || unit > 126 || unit == '=' || unit == '?' || unit == '_' ? 3 : 1;
}
size_t urlLength(char16_t unit) {
  if (unit >= 0x80) return 3 * utf8Length(unit);
  return isAsciiAlphanumeric(unit) || unit == '_' || unit == '.' || unit == '-' ? 1 : 3;
}
size_t engineEscapeLength(char16_t unit) {
  if (isAsciiAlphanumeric(unit) || (unit < 0x80 && std::strchr("@*_+-./", static_cast<char>(unit)))) return 1;
  return unit < 0x100 ? 3 : 6;
}

struct AtomShape {
  Shape shape;
  UnitLength length = nullptr;  // for PerCharacter
};

// How each field's form is made of its characters' forms, by field number.
// A wrapping field takes the shape of the field it wraps.
const std::array<AtomShape, FIELD_COUNT + 1> FORM_SHAPES{{
    {Shape::SameBytes},                                                  // (none)
    {Shape::SameBytes},                                                  // 1 the text itself
    {Shape::PerCharacter, [](char16_t) -> size_t { return 6; }},         // 2 \uXXXX
    {Shape::PerCharacter, [](char16_t) -> size_t { return 10; }},        // 3 \UXXXXXXXX
    {Shape::PerCharacter, [](char16_t u) { return 3 + digits(u, 10); }},  // 4 &#N;
    {Shape::PerCharacter, [](char16_t u) { return 4 + digits(u, 16); }},  // 5 &#xH;
    {Shape::Punycode},                                                   // 6
    {Shape::PerCharacter, [](char16_t u) { return 4 * utf8Length(u); }},  // 7 \xXX per byte
    {Shape::PerCharacter, [](char16_t u) { return 4 * utf8Length(u); }},  // 8 \ooo per byte
    {Shape::Base64},                                                     // 9
    {Shape::PerCharacter, quotedPrintableLength},                        // 10
    {Shape::PerCharacter, urlLength},                                    // 11
    {Shape::Base64},                                                     // 12 wraps 9
    {Shape::PerCharacter, engineEscapeLength},                           // 13 escape
    {Shape::Traditional},                                                // 14
    {Shape::PerCharacter, utf8Length},                                   // 15 UTF-8 bytes
    {Shape::Utf16leReading},                                             // 16
    {Shape::ByteList},                                                   // 17
    {Shape::PerCharacter, [](char16_t u) { return 2 * utf8Length(u); }},  // 18 hex of UTF-8
}};

// What the UTF-16LE reading needs of each BMP unit: the bytes code page 936
// gives it as a character (2 for the double-byte ones; 1 for the rest, "?"
// for one it lacks), and whether it is a non-spacing mark, which composes
// with the character before it.
struct UnitFacts {
  unsigned char codePageLength = 1;
  bool nonSpacingMark = false;
};
const std::vector<UnitFacts>& unitFacts() {
  static const std::vector<UnitFacts> facts = [] {
    std::vector<UnitFacts> table(0x10000);
    std::string pairs;
    for (int lead = 0x81; lead <= 0xFE; ++lead)
      for (int trail = 0x40; trail <= 0xFE; ++trail)
        if (trail != 0x7F) pairs += {static_cast<char>(lead), static_cast<char>(trail)};
    for (char16_t unit : decodeCp936(pairs)) table[unit].codePageLength = 2;
    for (UChar32 c = 0; c < 0x10000; ++c) table[static_cast<size_t>(c)].nonSpacingMark = u_charType(c) == U_NON_SPACING_MARK;
    return table;
  }();
  return facts;
}

// Calls visit(atom) for each atom of the form from `start` on, in order,
// until visit returns false or the form ends.
template <typename Visit>
void walkAtoms(const AtomShape& shape, const PlainIndex& plain, std::string_view formText, WalkStart start, Visit visit) {
  const FieldText& bytes = plain.bytes();
  const std::u16string& units = plain.units();
  switch (shape.shape) {
    case Shape::PerCharacter: {
      for (size_t unit = start.unit, byte = start.byte, form = start.form; unit < units.size(); ++unit) {
        const size_t length = plain.characterLength(byte), formLength = shape.length(units[unit]);
        if (!visit(Atom{byte, byte + length, form, form + formLength})) return;
        byte += length;
        form += formLength;
      }
      return;
    }
    case Shape::Base64: {
      size_t groupBytes = 0, groupFrom = start.byte, form = start.form, byte = start.byte;
      for (size_t unit = start.unit; unit < units.size(); ++unit) {
        const size_t end = byte + plain.characterLength(byte);
        for (size_t k = utf8Length(units[unit]); k > 0; --k) {
          if (groupBytes == 0) groupFrom = byte;
          if (++groupBytes == 3) {
            if (!visit(Atom{groupFrom, end, form, form + 4})) return;
            form += 4;
            groupBytes = 0;
          }
        }
        byte = end;
      }
      if (groupBytes > 0) visit(Atom{groupFrom, byte, form, form + 4});  // the padded last group
      return;
    }
    case Shape::ByteList: {
      size_t form = start.form;
      for (size_t character = start.byte; character < bytes.size();) {
        const size_t end = character + plain.characterLength(character);
        for (size_t byte = character; byte < end; ++byte) {
          const auto value = static_cast<unsigned char>(bytes[byte]);
          const size_t length = 1 + (value >= 10) + (value >= 100);
          if (!visit(Atom{character, end, form, form + length})) return;
          form += length + 1;
        }
        character = end;
      }
      return;
    }
    case Shape::Utf16leReading: {
      const std::vector<UnitFacts>& facts = unitFacts();
      const size_t count = bytes.size() / 2;
      auto unitAt = [&](size_t j) -> char16_t {
        return static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * j]) |
                                     static_cast<unsigned char>(bytes[2 * j + 1]) << 8);
      };
      auto codePointAt = [&](size_t& j) -> UChar32 {  // and moves j past it
        const char16_t lead = unitAt(j++);
        if (U16_IS_LEAD(lead) && j < count && U16_IS_TRAIL(unitAt(j))) return U16_GET_SUPPLEMENTARY(lead, unitAt(j++));
        return lead;
      };
      for (size_t j = start.byte / 2, form = start.form; j < count;) {
        const size_t from = j;
        const UChar32 base = codePointAt(j);
        size_t formLength = base > 0xFFFF ? 1 : facts[static_cast<size_t>(base)].codePageLength;
        auto isMark = [&](UChar32 c) {
          return c < 0x10000 ? facts[static_cast<size_t>(c)].nonSpacingMark : u_charType(c) == U_NON_SPACING_MARK;
        };
        for (size_t next = j; next < count && isMark(codePointAt(next));) j = next;
        // A base with marks may be composed: only then is the real conversion needed.
        if (j > from + 1 && !(base > 0xFFFF && j == from + 2))
          formLength = utf16leBytesToGbk(bytes.substr(2 * from, 2 * (j - from))).size();
        if (!visit(Atom{2 * from, 2 * j, form, form + formLength})) return;
        form += formLength;
      }
      return;
    }
    case Shape::Punycode: {
      size_t form = start.form;
      for (size_t byte = start.byte; byte < bytes.size(); byte += plain.characterLength(byte)) {
        if (static_cast<unsigned char>(bytes[byte]) >= 0x80) continue;
        if (!visit(Atom{byte, byte + 1, form, form + 1})) return;
        ++form;
      }
      return;
    }
    case Shape::Traditional: {
      // Read off the form itself: a character is one of the same byte length,
      // or the one byte "?" where the code page lacks its form, and the rest moves up.
      for (size_t byte = start.byte, form = start.form; byte < bytes.size() && form < formText.size();) {
        const size_t length = plain.characterLength(byte);
        const size_t formLength = length == 2 && !isCodePage936Pair(formText, form) ? 1 : length;
        if (!visit(Atom{byte, byte + length, form, form + formLength})) return;
        byte += length;
        form += formLength;
      }
      return;
    }
    case Shape::SameBytes:
      return;  // worked out directly
  }
}

// Where a walk over a form without cuts starts: the checkpoint before the
// place, once a first walk over the whole form has made them.
WalkStart checkpointStart(const AtomShape& shape, const PlainIndex& plain, std::string_view formText,
                          WalkCheckpoints* checkpoints, std::optional<size_t> plainByte, std::optional<size_t> formByte) {
  const WalkStart beginning{0, 0, shape.shape == Shape::ByteList ? size_t{1} : 0};  // a byte list starts with "{"
  if (!checkpoints) return beginning;
  constexpr size_t ATOMS_PER_CHECKPOINT = 1024;
  if (!checkpoints->made) {
    checkpoints->made = true;
    size_t atoms = 0, lastPlain = SIZE_MAX;
    walkAtoms(shape, plain, formText, beginning, [&](const Atom& atom) {
      // A byte list's second byte of a character starts no walk.
      if (atom.plainFrom != lastPlain && atoms++ % ATOMS_PER_CHECKPOINT == 0)
        checkpoints->places.push_back({atom.plainFrom, atom.formFrom});
      lastPlain = atom.plainFrom;
      return true;
    });
  }
  const size_t side = plainByte ? 0 : 1, place = plainByte ? *plainByte : *formByte;
  const auto after = std::upper_bound(checkpoints->places.begin(), checkpoints->places.end(), place,
                                      [side](size_t value, const std::array<size_t, 2>& point) { return value < point[side]; });
  if (after == checkpoints->places.begin()) return beginning;
  const std::array<size_t, 2>& point = *(after - 1);
  return {plain.unitAt(point[0]), point[0], point[1]};
}

const ConversionField& shapeRow(int field) {
  const ConversionField& row = fieldRow(field);
  return row.wraps.field ? fieldRow(row.wraps.field) : row;
}

// Where to start walking to reach a place: the start of the piece that holds
// it, in field 1 (`plainByte`) or in the form (`formByte`); the form's
// beginning when it is not cut in pieces.
WalkStart startFor(int field, const PlainIndex& plain, const FormOfPlain& form, std::optional<size_t> plainByte,
                   std::optional<size_t> formByte) {
  const size_t prefix = std::strlen(fieldRow(field).wraps.prefix);
  const SplicedForm* pieces = form.pieces;
  const AtomShape& atomShape = FORM_SHAPES[static_cast<size_t>(shapeRow(field).number)];
  const Shape shape = atomShape.shape;
  if (shape == Shape::ByteList || shape == Shape::Punycode || shape == Shape::Utf16leReading ||
      shape == Shape::Traditional)
    return checkpointStart(atomShape, plain, form.text, form.checkpoints, plainByte, formByte);
  if (!pieces || pieces->inputCuts.size() < 2 || (shape != Shape::PerCharacter && shape != Shape::Base64) ||
      pieces->input->bytes().size() != plain.bytes().size())
    return {0, 0, prefix};
  // A native conversion is cut in bytes, a script one in units.
  const bool cutInBytes = shapeRow(field).encode.native != nullptr;
  size_t piece;
  if (plainByte) {
    const size_t place = cutInBytes ? *plainByte : plain.unitAt(*plainByte);
    piece = static_cast<size_t>(std::upper_bound(pieces->inputCuts.begin(), pieces->inputCuts.end(), place) -
                                pieces->inputCuts.begin()) - 1;
  } else {
    const size_t place = *formByte < prefix ? 0 : *formByte - prefix;
    piece = static_cast<size_t>(std::upper_bound(pieces->outputCuts.begin(), pieces->outputCuts.end(), place) -
                                pieces->outputCuts.begin()) - 1;
  }
  piece = std::min(piece, pieces->inputCuts.size() - 2);  // the last cut is the end
  const size_t cut = pieces->inputCuts[piece];
  WalkStart start;
  start.unit = cutInBytes ? plain.unitAt(cut) : cut;
  start.byte = cutInBytes ? cut : plain.byteOf(cut);
  start.form = pieces->outputCuts[piece] + prefix;
  return start;
}

// The start of the character of text that holds byte `at`, walking from a
// place where a character starts.
size_t characterStart(std::string_view text, size_t from, size_t at) {
  while (from < at) {
    const size_t next = from + (isCodePage936Pair(text, from) ? 2 : 1);
    if (next > at) return from;
    from = next;
  }
  return from;
}

// The first and the last atom that `touches` accepts, walking from the
// starts for the first and the last place of the stretch, and stopping at
// the first atom `after` the stretch.
template <typename Touches, typename After>
std::optional<std::pair<Atom, Atom>> touchedAtoms(const AtomShape& shape, const PlainIndex& plain, std::string_view formText,
                                                  WalkStart firstStart, WalkStart lastStart, Touches touches,
                                                  After after) {
  std::optional<Atom> first, last;
  // Both ends from one walk, unless the last place lies in a later piece.
  const bool oneWalk = lastStart.form <= firstStart.form;
  walkAtoms(shape, plain, formText, firstStart, [&](const Atom& atom) {
    if (after(atom)) return false;
    if (!touches(atom)) return true;
    if (!first) first = atom;
    last = atom;
    return oneWalk;
  });
  if (!first) return std::nullopt;
  if (!oneWalk)
    walkAtoms(shape, plain, formText, lastStart, [&](const Atom& atom) {
      if (after(atom)) return false;
      if (touches(atom)) last = atom;
      return true;
    });
  return std::make_pair(*first, *last);
}

}  // namespace

std::optional<Stretch> markInForm(int field, const PlainIndex& plain, Stretch plainStretch, const FormOfPlain& form) {
  const auto whole = plain.wholeCharacters(plainStretch.start, plainStretch.end);
  const size_t start = whole.first, end = whole.second;  // captured below, which a structured binding cannot be everywhere
  if (start >= end) return std::nullopt;
  const std::string_view text = form.text;
  const AtomShape& shape = FORM_SHAPES[static_cast<size_t>(shapeRow(field).number)];
  if (shape.shape == Shape::SameBytes) {
    if (end > text.size()) return std::nullopt;
    return Stretch{start, end};
  }
  const WalkStart firstStart = startFor(field, plain, form, start, std::nullopt);
  const WalkStart lastStart = startFor(field, plain, form, plain.byteOf(plain.unitAt(end - 1)), std::nullopt);
  const auto atoms = touchedAtoms(
      shape, plain, form.text, firstStart, lastStart, [&](const Atom& atom) { return atom.plainTo > start; },
      [&](const Atom& atom) { return atom.plainFrom >= end; });
  if (!atoms) return std::nullopt;
  Stretch mark{atoms->first.formFrom, std::min(atoms->second.formTo, text.size())};
  if (mark.start >= mark.end) return std::nullopt;
  // UTF-8 bytes read as code page 936 pair up across characters.
  if (shapeRow(field).number == 15) {
    mark.start = characterStart(text, firstStart.form, mark.start);
    const size_t last = characterStart(text, std::max(lastStart.form, firstStart.form), mark.end - 1);
    mark.end = std::min(text.size(), last + (isCodePage936Pair(text, last) ? 2 : 1));
  }
  return mark;
}

void prepareWalks(int field, const PlainIndex& plain, const FormOfPlain& form) {
  startFor(field, plain, form, size_t{0}, std::nullopt);
}

std::optional<Stretch> plainOfForm(int field, const PlainIndex& plain, Stretch formStretch, const FormOfPlain& form) {
  const size_t start = formStretch.start, end = std::min(formStretch.end, form.text.size());
  if (start >= end) return std::nullopt;
  const AtomShape& shape = FORM_SHAPES[static_cast<size_t>(shapeRow(field).number)];
  if (shape.shape == Shape::SameBytes) {
    const auto [from, to] = plain.wholeCharacters(start, end);
    if (from >= to) return std::nullopt;
    return Stretch{from, to};
  }
  const auto atoms = touchedAtoms(
      shape, plain, form.text, startFor(field, plain, form, std::nullopt, start),
      startFor(field, plain, form, std::nullopt, end - 1), [&](const Atom& atom) { return atom.formTo > start; },
      [&](const Atom& atom) { return atom.formFrom >= end; });
  if (!atoms) return std::nullopt;
  const auto [from, to] = plain.wholeCharacters(atoms->first.plainFrom, atoms->second.plainTo);
  if (from >= to) return std::nullopt;
  return Stretch{from, to};
}

}  // namespace varnelo
