/*
 * Implements the varnelo-convert command. run answers --help and --version first, then parse
 * splits the arguments into option flags, a command name and operands, and checks which options
 * and how many operands that command takes. The text comes from the argument or from all of
 * standard input; inputToFieldText turns it into code page 936 field text, and one of the print
 * functions or a direct encode or decode handles it. Any refusal or failure is thrown as a Stop
 * carrying its message and exit status, and runConvertCli prints it as one line. Reference mode is
 * scoped to the run by ReferenceModeFor and restored afterwards.
 */
#include "cli/convert_cli.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <istream>
#include <new>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string_view>

#include "registry/field_registry.h"
#include "app/rules/field_rules.h"
#include "detection/form_detection.h"
#include "detection/layer_search.h"
#include "detection/one_line_preview.h"
#include "app/rules/memory_window.h"
#include "app/rules/selection_marks.h"
#include "version.h"
#include "native/codepage936.h"
#include "native/utf8_sequences.h"

namespace varnelo {
namespace {

// Prefixes every message written to err and appears in the hints that point to --help.
constexpr const char* PROGRAM = "varnelo-convert";
constexpr int EXIT_FAILED = 1;  // reading, writing or a conversion failed; detect found no form; --strict and text lost
// Stop's default status, so a throw that names no status counts as a refusal.
constexpr int EXIT_REFUSED = 2;  // a bad command line or bad input

// Printed unchanged by --help or -h; the closing delimiter stands on its own line, so the text
// ends with a newline.
constexpr const char* HELP = R"(Usage: varnelo-convert list
       varnelo-convert [--raw] [--reference] [--strict] [-n] encode FIELD [TEXT]
       varnelo-convert [--raw] [--reference] [--strict] [-n] decode FIELD [TEXT]
       varnelo-convert [--raw] [--reference] [--strict] all [TEXT]
       varnelo-convert [--raw] [--reference] detect [TEXT]
       varnelo-convert [--raw] [--reference] layers [TEXT]
       varnelo-convert [--raw] [--reference] unwrap [TEXT]
       varnelo-convert [--raw] [--reference] mark FIELD START LENGTH [TEXT]
       varnelo-convert --help | --version

Converts text the way the fields of the Varnelo window do, without a window.

Commands:
  list    one line per converter field, tab-separated: its number, its key
          (with a short ASCII alias for fields 14 to 18), its label
  encode  FIELD's form of TEXT: what the window shows in field FIELD when
          field 1 holds TEXT
  decode  the plain text of TEXT written into field FIELD: what the window
          then shows in field 1. What the decode left out of TEXT or
          replaced is told on standard error in one line, as the window's
          strip tells it: pieces that are not the form (the first and how
          many), a result cut short at a U+0000, bytes that are not UTF-8,
          MIME words in a charset it does not know, characters that code
          page 936 lacks shown as "?". A decode that took everything says
          nothing. Base64 (field 9 and MIME B words) reads the URL-safe
          alphabet too: "-" as "+", "_" as "/".
  all     every converter field's form of TEXT, one block per field: a line
          "[N] key  label", then the field's text; an empty line between
          blocks
  detect  the decodable fields whose form TEXT looks like, best first, one
          tab-separated line each: the field's key, its number, a score
          from 0 to 1 with two decimals, and the first 60 characters of the
          decoded text on one line (a line break, tab or other control
          character shows as a space); prints nothing when TEXT looks like
          plain text rather than any form
  layers  the layers of a text encoded more than once (Base64 inside URL
          encoding, a URL escaped twice), outermost first, up to three
          deep: one tab-separated line per layer, the field's key, its
          number and the first 60 characters of the text inside that layer,
          shown as detect shows them; prints nothing when TEXT looks like
          plain text. Field 14 is never a layer: Traditional Chinese is text
  unwrap  the text after undoing every layer that 'layers' finds, exactly
          the bytes that decoding layer by layer gives, with no newline
          added; plain text comes out unchanged
  mark    what a selection marks in every field: TEXT is the text of field
          FIELD (1 for plain text; another field's text is decoded into
          field 1 first, as when typed there), and the selection is LENGTH
          characters of it from character START (counting from 0). Prints
          one tab-separated line per field, 1 to 18: its number, then the
          start and the length of its mark in characters of that field's
          text; the number alone for a field with no mark (nothing is
          marked for an empty selection, a selection of text that encodes
          no character, and Punycode's encoded part)

FIELD is a field number from 2 to 18 or a key or alias that 'list' shows,
in any letter case; 'mark' also takes 1. Characters are counted in code page
936: a double-byte character is one, as is every other byte (CR and LF each).
Field 6 (Punycode) is output only: 'decode 6' is refused.

TEXT is the argument, or else all of standard input, a final newline
included (printf '%s' ... leaves it out). Line breaks pass through as they
are: an LF stays an LF.

Options may stand anywhere; '--' ends them, so that a TEXT may start
with "-" ('decode 9 -- -x'):
  --raw       TEXT and the result are the field text's own code page 936
              (GBK) bytes, untouched. Without --raw both are UTF-8: TEXT must
              be valid UTF-8, a character that code page 936 lacks becomes
              "?" (a warning on standard error tells how many), and result
              bytes that are not valid code page 936 become U+FFFD. The
              header lines of 'all' and the keys of 'detect' are UTF-8
              either way.
  --reference every conversion runs through the codec library, the
              ECMAScript reference that the native conversions are proven
              against, as it did before them: the same result, slower.
              VARNELO_REFERENCE=1 in the environment does the same, for the
              window too
  -n          no newline after the result of encode or decode
  --strict    exit with status 1 when anything was left out or replaced:
              what decode tells on standard error, and characters of TEXT
              that code page 936 lacks (encode, decode and all)
  -h, --help  this text
  --version   the version

A field text cannot hold a NUL byte, so TEXT holding one is refused rather
than cut short at it.

Exit status: 0 on success, warnings included (but see --strict); 2 for an unknown command,
option or field, 'decode 6', missing or extra arguments, TEXT that is not
valid UTF-8 without --raw, and TEXT holding a NUL byte; 1 when reading or
writing fails, when a conversion fails (a script error, the memory cap, an
engine failure, a text too long for the form: Punycode overflows), when
'detect' finds no form or 'layers' no layer, and with --strict when anything
was left out or replaced (the result is printed all the same); the error
names which. An
error prints one line on standard error and nothing on standard output,
except that 'all' still prints every field, a failed one empty, and then
one line on standard error per failed field.
)";

// A refusal or failure: its one-line message and the exit status.
struct Stop {
  std::string message;
  // Reading, writing and conversion failures pass EXIT_FAILED explicitly; everything else keeps
  // this default.
  int status = EXIT_REFUSED;
};

// An argument quoted for a message, with control characters shown as "?" so
// that the message stays one line.
std::string quoted(std::string_view argument) {
  std::string text = "'";
  // Only bytes below 0x20 are replaced, compared as unsigned, so UTF-8 bytes pass through: "a\tb"
  // becomes 'a?b'.
  for (char c : argument) text += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
  return text + "'";
}

// Flags are set by options found anywhere before "--"; name is the first word that is not an
// option, and operands are the remaining words in their order.
struct Command {
  bool raw = false;
  bool reference = false;
  bool noNewline = false;
  bool strict = false;
  std::string name;  // list, encode, decode, all, detect, layers, unwrap or mark
  std::vector<std::string> operands;
};

// Reference mode for one run, when asked for; the mode as it was afterwards.
class ReferenceModeFor {
 public:
  // Reference mode is switched on when asked for or already on, and never switched off here; the
  // destructor restores the earlier value even when a Stop unwinds through run.
  explicit ReferenceModeFor(bool asked) : before_(referenceMode()) { setReferenceMode(before_ || asked); }
  ~ReferenceModeFor() { setReferenceMode(before_); }
  // Copying is deleted so the restore in the destructor runs once per scope.
  ReferenceModeFor(const ReferenceModeFor&) = delete;
  ReferenceModeFor& operator=(const ReferenceModeFor&) = delete;

 private:
  bool before_;
};

// An option stands before "--"; a lone "-" is an operand.
bool looksLikeOption(const std::string& arg) { return arg.size() > 1 && arg[0] == '-'; }

// Throws a Stop for an unknown option or command, an option the command does not take, or too few
// or too many operands. For example, "encode 9 a b" has three operands against a maximum of 2, and
// the message names 'b'.
Command parse(const std::vector<std::string>& args) {
  Command command;
  std::vector<std::string> words;  // the command and its operands
  bool optionsEnded = false;
  for (const std::string& arg : args) {
    // After "--" every argument is a word, even "--raw"; before it, a lone "-" or anything not
    // starting with "-" is a word.
    if (optionsEnded || !looksLikeOption(arg))
      words.push_back(arg);
    else if (arg == "--")
      optionsEnded = true;
    else if (arg == "--raw")
      command.raw = true;
    else if (arg == "--reference")
      command.reference = true;
    else if (arg == "-n")
      command.noNewline = true;
    else if (arg == "--strict")
      command.strict = true;
    else
      throw Stop{"unknown option " + quoted(arg) + "; see '" + PROGRAM +
                 " --help' (a TEXT that starts with \"-\" goes after '--')"};
  }
  if (words.empty()) throw Stop{std::string("no command given; see '") + PROGRAM + " --help'"};
  command.name = words.front();
  command.operands.assign(words.begin() + 1, words.end());

  // list leaves both counts at zero, so any operand after list is too many.
  size_t maxOperands = 0, minOperands = 0;
  // --strict is refused for commands that do not convert a TEXT into a field's result.
  if (command.strict && command.name != "encode" && command.name != "decode" && command.name != "all")
    throw Stop{"--strict applies to encode, decode and all only"};
  if (command.name == "list") {
    if (command.raw || command.reference || command.noNewline) throw Stop{"list takes no options"};
  } else if (command.name == "encode" || command.name == "decode") {
    minOperands = 1;
    maxOperands = 2;
  } else if (command.name == "mark") {
    if (command.noNewline) throw Stop{"-n applies to encode and decode only"};
    minOperands = 3;
    maxOperands = 4;
  } else if (command.name == "all" || command.name == "detect" || command.name == "layers" ||
             command.name == "unwrap") {
    if (command.noNewline) throw Stop{"-n applies to encode and decode only"};
    maxOperands = 1;
  } else {
    throw Stop{"unknown command " + quoted(command.name) + "; see '" + PROGRAM + " --help'"};
  }
  // For encode and decode the one required operand is FIELD; TEXT is optional because it can come
  // from standard input.
  if (command.operands.size() < minOperands)
    throw Stop{command.name + (command.name == "mark" ? " needs FIELD, START and LENGTH" : " needs a FIELD")};
  // The first operand past the maximum is quoted, the likely place where an unquoted TEXT was
  // split at a space.
  if (command.operands.size() > maxOperands)
    throw Stop{"too many arguments for " + command.name + ": " + quoted(command.operands[maxOperands]) +
               "; quote a TEXT that has spaces"};
  return command;
}

// `mark` takes field 1 too: lowest is PLAIN_TEXT_FIELD there, else 2.
const ConversionField& resolveField(const std::string& name, int lowest = PLAIN_TEXT_FIELD + 1) {
  // The exact string for the plain-text field's number is accepted only when lowest is that
  // number, as it is for mark; every other name goes through findField, and a miss is refused with
  // the allowed range.
  if (lowest == PLAIN_TEXT_FIELD && name == std::to_string(PLAIN_TEXT_FIELD)) return fieldRow(PLAIN_TEXT_FIELD);
  std::optional<int> number = findField(name);
  if (!number)
    throw Stop{"unknown field " + quoted(name) + "; FIELD is a number from " + std::to_string(lowest) + " to " +
               std::to_string(FIELD_COUNT) + " or a key from '" + PROGRAM + " list'"};
  return fieldRow(*number);
}

std::string keyWithAlias(const ConversionField& row) {
  // alias is a C string: when it is empty, only the key is printed; otherwise the result is "key,
  // alias".
  return *row.alias ? std::string(row.sourceKey) + ", " + row.alias : std::string(row.sourceKey);
}

// Reads everything, growing the buffer geometrically so that large input costs
// linear time.
std::string readAll(std::istream& in) {
  std::string data;
  // Starts at 64 KiB. After the first full read the data holds 65536 bytes and chunk stays 65536;
  // after the second it holds 131072 and chunk becomes 131072. Each step at least doubles the
  // size, so the total copying stays linear.
  size_t chunk = size_t{1} << 16;
  while (in) {
    size_t used = data.size();
    data.resize(used + chunk);
    in.read(data.data() + used, static_cast<std::streamsize>(chunk));
    // Trims the zero-filled tail past what the last read delivered; the loop ends once a short
    // read sets eof and fail.
    data.resize(used + static_cast<size_t>(in.gcount()));
    chunk = std::max(chunk, data.size());
  }
  // Only bad() is an error; eof and fail are the normal result of the final short read.
  if (in.bad()) throw Stop{"cannot read standard input", EXIT_FAILED};
  return data;
}

// The offset of the first byte that starts no well-formed UTF-8 sequence
// (ICU's reader rejects overlong forms, surrogates and values above U+10FFFF).
std::optional<size_t> firstInvalidUtf8(std::string_view bytes) {
  std::optional<size_t> invalid;
  forEachUtf8Sequence(bytes, [&](size_t start, size_t, UChar32 c) {
    // A negative code point marks a sequence that is not well-formed; the callback records its
    // start and returns false there.
    if (c < 0) invalid = start;
    return c >= 0;
  });
  return invalid;
}

// The field text for the input, and how many of its characters became "?".
struct InputText {
  FieldText text;
  size_t lost = 0;
};

// The field text for the input: the bytes themselves with --raw, else the
// UTF-8 text in code page 936.
InputText inputToFieldText(const std::string& input, bool raw, std::ostream& err) {
  if (!raw) {
    // The UTF-8 check comes before the NUL check, so an input with both faults reports the UTF-8
    // error. The NUL check applies with --raw too.
    if (std::optional<size_t> bad = firstInvalidUtf8(input))
      throw Stop{"input is not valid UTF-8 (byte " + std::to_string(*bad) +
                 "); use --raw for code page 936 bytes"};
  }
  if (size_t nul = input.find('\0'); nul != std::string::npos)
    throw Stop{"input holds a NUL byte (byte " + std::to_string(nul) +
               "), which a field text cannot hold"};
  if (raw) return {input};

  FieldText text = utf8ToGbk(input);
  // Every character the code page lacks becomes one "?", and no other
  // character encodes to the byte "?", so the "?" added are the characters lost.
  auto lost = std::count(text.begin(), text.end(), '?') - std::count(input.begin(), input.end(), '?');
  // Example: an input with one "?" of its own and two characters the code page lacks gives three
  // "?" in text, so lost is 2.
  if (lost > 0)
    err << PROGRAM << ": warning: " << lost << (lost == 1 ? " character" : " characters")
        << " that code page 936 lacks became \"?\"\n";
  // The count is a signed difference; it is clamped at zero before being stored as a size.
  return {std::move(text), static_cast<size_t>(std::max<std::ptrdiff_t>(lost, 0))};
}

// With raw the field text's bytes go out untouched; otherwise they are converted to UTF-8 first.
void write(std::ostream& out, const FieldText& result, bool raw) {
  if (raw) {
    out << result;
  } else {
    out << gbkToUtf8(result);
  }
}

// Produces, for example, "the decode of field 9 (key) failed: " followed by the cause.
std::string conversionFailure(const std::string& direction, const ConversionField& row, CallFailure why) {
  return "the " + direction + " of field " + std::to_string(row.number) + " (" + row.sourceKey + ") failed: " +
         failureCause(why);
}

// A count of characters from the command line: digits only.
size_t characterCount(const std::string& operand, const char* name) {
  // At most 12 digits keeps the value far below the range of unsigned long long, so stoull cannot
  // throw here. Signs, spaces and an empty operand are refused.
  if (operand.empty() || operand.size() > 12 || operand.find_first_not_of("0123456789") != std::string::npos)
    throw Stop{std::string(name) + " must be a number of characters, not " + quoted(operand)};
  return std::stoull(operand);
}

// The byte where a text's character `index` starts, and back.
size_t byteOfCharacter(std::string_view text, size_t index) {
  size_t byte = 0;
  // Steps two bytes over a code page 936 pair and one byte over anything else. For "A", then a
  // pair, then "B", index 2 gives 1 + 2 = byte 3. An index past the end stops at the text's size.
  for (; index > 0 && byte < text.size(); --index) byte += isCodePage936Pair(text, byte) ? 2 : 1;
  return byte;
}
size_t charactersBefore(std::string_view text, size_t byte) {
  size_t count = 0;
  // The inverse count: a byte offset inside a pair counts that whole pair. For "A" followed by a
  // pair, byte 2 gives 2. Passing the text's size counts every character.
  for (size_t i = 0; i < byte && i < text.size(); ++count) i += isCodePage936Pair(text, i) ? 2 : 1;
  return count;
}

// The marks of a selection in a field, one line per field, as the window
// marks them once the field holds the text.
int printMarks(int field, size_t start, size_t length, const FieldText& text, std::ostream& out) {
  MemoryWindow window;
  FieldRules rules(window);
  window.connect(rules);
  // As typed: a converter field's text is decoded into field 1, field 1's
  // text converted into every other field.
  window.focus(field == PLAIN_TEXT_FIELD ? 0 : field);
  window.userEdits(field, text);
  if (field != PLAIN_TEXT_FIELD) rules.onKeyReleased(field);

  // texts keeps copies of every field's text; views is assigned from those stored copies, which
  // live until marks() has returned.
  std::array<FieldText, FIELD_COUNT + 1> texts;
  SelectionMarks::FieldTexts views;
  for (int number = PLAIN_TEXT_FIELD; number <= FIELD_COUNT; ++number)
    views[number] = texts[number] = window.getFieldText(number);
  // Counts the characters of the field as it reads after the rules have run, the text that START
  // and LENGTH refer to.
  const size_t characters = charactersBefore(texts[field], texts[field].size());
  // Compares length against characters - start so the sum cannot overflow. With 5 characters,
  // start 3 and length 3 gives 3 > 2, which is refused.
  if (start > characters || length > characters - start)
    throw Stop{"START and LENGTH reach past the end of the text, which has " + std::to_string(characters) +
               (characters == 1 ? " character" : " characters")};
  const size_t from = byteOfCharacter(texts[field], start);
  // The end byte is found by counting LENGTH characters from the start byte, so pairs inside the
  // selection are stepped over whole.
  const size_t to = from + byteOfCharacter(std::string_view(texts[field]).substr(from), length);
  SelectionMarks marks(rules);
  const FieldMarks marked = marks.marks(field, {from, to}, views);
  for (int number = PLAIN_TEXT_FIELD; number <= FIELD_COUNT; ++number) {
    out << number;
    if (const std::optional<Stretch>& mark = marked[number]) {
      // The mark's byte offsets are turned back into characters of that field's own text, printed
      // as start and then length.
      const size_t markStart = charactersBefore(texts[number], mark->start);
      out << '\t' << markStart << '\t' << charactersBefore(texts[number], mark->end) - markStart;
    }
    out << '\n';
  }
  return 0;
}

// Why the rules left each field empty, as a window's activity is told.
class FailuresSeen : public FieldActivity {
 public:
  void showPending(int, bool) override {}
  void showFailure(int field, std::optional<CallFailure> failure) override { failures[field] = failure; }
  std::array<std::optional<CallFailure>, FIELD_COUNT + 1> failures;
};

// Every converter field's form as the window fills it; a field whose
// conversion fails shows the empty text there, and a line on `err` says so.
int printAllFields(const FieldText& text, bool raw, std::ostream& out, std::ostream& err) {
  // The text typed into field 1 of a window without a screen, the focus
  // elsewhere: the event rules fill fields 2 to 18 just as in the window.
  MemoryWindow window;
  FieldRules rules(window);
  FailuresSeen seen;
  rules.showActivityIn(seen);
  window.connect(rules);
  window.userEdits(PLAIN_TEXT_FIELD, text);
  bool failed = false;
  for (const ConversionField& row : FIELD_REGISTRY) {
    if (row.number == PLAIN_TEXT_FIELD) continue;
    // Puts a blank line before every block except the first converter field's.
    if (row.number != PLAIN_TEXT_FIELD + 1) out << '\n';
    out << '[' << row.number << "] " << row.sourceKey << "  " << drawnLabel(row.label) << '\n';
    // A field whose conversion failed still gets its header and an empty text line here.
    write(out, window.text(row.number), raw);
    out << '\n';
  }
  // Failures are reported only after every block is printed, so standard output stays complete.
  // The failed encodes make the status 1.
  for (const ConversionField& row : FIELD_REGISTRY) {
    if (const std::optional<CallFailure>& why = seen.failures[row.number]) {
      err << PROGRAM << ": " << conversionFailure("encode", row, *why) << '\n';
      failed = true;
    }
  }
  return failed ? EXIT_FAILED : 0;
}

std::string twoDecimals(double value) {
  char text[16];
  // Rounds to two decimals, so 0.876 prints as "0.88".
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

// One line per form that fits the text, best first; EXIT_FAILED when none does.
int printDetectedForms(const FieldText& text, bool raw, std::ostream& out) {
  // Each line gives the key, the number, the score and the preview; an empty list means no form
  // fits and gives status 1.
  std::vector<FormFit> fits = detectForms(text);
  for (const FormFit& fit : fits) {
    out << fieldRow(fit.field).sourceKey << '\t' << fit.field << '\t' << twoDecimals(fit.score) << '\t';
    write(out, fit.preview, raw);
    out << '\n';
  }
  return fits.empty() ? EXIT_FAILED : 0;
}

// One line per layer, outermost first; EXIT_FAILED for plain text.
int printLayers(const FieldText& text, bool raw, std::ostream& out) {
  // A text for which findLayers finds nothing is treated as an empty chain, so nothing is printed
  // and the status is 1.
  const LayerChain chain = findLayers(text).value_or(LayerChain{});
  for (const Layer& layer : chain.layers) {
    out << fieldRow(layer.field).sourceKey << '\t' << layer.field << '\t';
    write(out, onOneLine(layer.inner, PREVIEW_LENGTH), raw);
    out << '\n';
  }
  return chain.layers.empty() ? EXIT_FAILED : 0;
}

// The text with every layer undone, as it is: no newline added.
int printUnwrapped(const FieldText& text, bool raw, std::ostream& out) {
  const LayerChain chain = findLayers(text).value_or(LayerChain{});
  // Plain text gives an empty chain, and the text is expected to come back unchanged; an empty
  // optional is a failure.
  std::optional<FieldText> plain = undoLayers(text, chain.fields());
  if (!plain) throw Stop{"undoing the layers failed", EXIT_FAILED};
  write(out, *plain, raw);
  return 0;
}

int run(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
        const RawTextArgument& rawTextArgument) {
  // --help and --version count wherever an option may stand: anywhere before "--".
  for (const std::string& arg : args) {
    if (arg == "--") break;
    if (arg == "--help" || arg == "-h") {
      out << HELP;
      return 0;
    }
    if (arg == "--version") {
      out << PROGRAM << ' ' << VERSION << '\n';
      return 0;
    }
  }

  Command command = parse(args);
  // The scope lasts until run returns, so every conversion below, including those for list, sees
  // the mode.
  const ReferenceModeFor referenceScope(command.reference);
  if (command.name == "list") {
    for (const ConversionField& row : FIELD_REGISTRY) {
      if (row.number == PLAIN_TEXT_FIELD) continue;
      out << row.number << '\t' << keyWithAlias(row) << '\t' << drawnLabel(row.label) << '\n';
    }
    return 0;
  }

  // These commands take TEXT as their only operand, index 0, and no FIELD.
  const bool wholeText = command.name == "all" || command.name == "detect" || command.name == "layers" ||
                         command.name == "unwrap";
  const bool marking = command.name == "mark";
  const ConversionField* field = nullptr;
  if (marking) {
    field = &resolveField(command.operands[0], PLAIN_TEXT_FIELD);
    if (field->number != PLAIN_TEXT_FIELD && !field->decode.exists())
      throw Stop{"field " + std::to_string(field->number) + " (" + field->sourceKey +
                 ") has no decoding: give field 1's text ('mark 1 ...')"};
    // START and LENGTH are checked here so a bad number is refused before standard input is read;
    // they are parsed again for printMarks.
    characterCount(command.operands[1], "START");
    characterCount(command.operands[2], "LENGTH");
  } else if (!wholeText) {
    field = &resolveField(command.operands[0]);
    if (command.name == "decode" && !field->decode.exists())
      throw Stop{"field " + std::to_string(field->number) + " (" + field->sourceKey +
                 ") has no decoding: its form is output only"};
  }
  // The TEXT operand follows FIELD, START and LENGTH for mark (index 3), and FIELD alone for
  // encode and decode (index 1).
  size_t textOperand = wholeText ? 0 : marking ? 3 : 1;
  const bool textIsArgument = command.operands.size() > textOperand;
  // A TEXT argument given with --raw goes through rawTextArgument when one is supplied; otherwise
  // the argument's bytes are used as they are.
  std::string input = !textIsArgument ? readAll(in)
                      : command.raw && rawTextArgument ? rawTextArgument(command.operands[textOperand])
                                                       : command.operands[textOperand];
  const InputText given = inputToFieldText(input, command.raw, err);
  const FieldText& text = given.text;
  // Records characters lost to "?" while reading the input, for --strict; a decode account can set
  // it too.
  bool replaced = given.lost > 0;
  // The input is freed because only the field text is used from here on, so a large standard input
  // is not held twice.
  input.clear();
  input.shrink_to_fit();

  int status = 0;
  if (marking) {
    status = printMarks(field->number, characterCount(command.operands[1], "START"),
                        characterCount(command.operands[2], "LENGTH"), text, out);
  } else if (field) {
    const bool encode = command.name == "encode";
    // An encode has no account, so it is built with an empty one; only a decode can report what it
    // left out or replaced.
    AccountedDecode converted = encode ? AccountedDecode{convert(field->encode, ConversionInput(text)), {}}
                                       : decodeWithAccount(field->decode, ConversionInput(text));
    if (const auto* failure = std::get_if<CallFailure>(&converted.result))
      throw Stop{conversionFailure(command.name, *field, *failure), EXIT_FAILED};
    write(out, std::get<FieldText>(converted.result), command.raw);
    if (!command.noNewline) out << '\n';
    // The warning goes to err after the result is written, and it counts as a replacement for
    // --strict.
    if (!converted.account.empty()) {
      err << PROGRAM << ": warning: " << tellDecodeAccount(*field, converted.account) << '\n';
      replaced = true;
    }
  } else if (command.name == "all") {
    status = printAllFields(text, command.raw, out, err);
  } else if (command.name == "layers") {
    status = printLayers(text, command.raw, out);
  } else if (command.name == "unwrap") {
    status = printUnwrapped(text, command.raw, out);
  } else {
    status = printDetectedForms(text, command.raw, out);
  }
  // Flushing first makes a failed write in buffered output show up in the stream state checked
  // next.
  out.flush();
  if (!out) throw Stop{"cannot write standard output", EXIT_FAILED};
  // --strict only turns a success into a failure; an earlier failure status is kept, and then no
  // --strict line is printed.
  if (command.strict && replaced && status == 0) {
    err << PROGRAM << ": --strict: text was left out or replaced\n";
    return EXIT_FAILED;
  }
  return status;
}

}  // namespace

// Follows parse's rule that options end at "--"; it checks only for --raw and does not validate
// the rest of the command line.
bool rawBytesRequested(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg == "--") return false;
    if (arg == "--raw") return true;
  }
  return false;
}

// A Stop returns its own status. Running out of memory and any other standard exception print one
// line and give EXIT_FAILED.
int runConvertCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                  std::ostream& err, const RawTextArgument& rawTextArgument) {
  try {
    return run(args, in, out, err, rawTextArgument);
  } catch (const Stop& stop) {
    err << PROGRAM << ": " << stop.message << '\n';
    return stop.status;
  } catch (const std::bad_alloc&) {
    err << PROGRAM << ": out of memory\n";
  } catch (const std::exception& error) {
    err << PROGRAM << ": " << error.what() << '\n';
  }
  return EXIT_FAILED;
}

}  // namespace varnelo
