/*
 * Holds three tables of command-line rows. Success rows must exit 0 with an exact standard output
 * and, when a warning is given, a single standard-error line that holds it. Refusal rows must exit
 * 2, print nothing and write one prefixed standard-error line that holds the message. Failure rows
 * must exit 1 with an exact standard error, and may or may not print the fields. The rows are
 * plain aggregates, so convert_cli_test.cpp can feed each table straight to GoogleTest.
 */
#pragma once
// The command line's cases, one row each: the arguments, standard input and
// what varnelo-convert must answer. convert_cli_test.cpp runs them in the
// process; print_convert_cases writes them out so that a build of the
// program for another system can be run on the same rows.
#include <string>
#include <vector>

namespace varnelo {

// Builds a string with a NUL inside it. A literal holding \0 would be cut at the NUL when turned
// into std::string, so the two halves are joined around a one-character string instead.
inline std::string nul(const char* before, const char* after) { return before + std::string(1, '\0') + after; }

// Fields 13 (the engine's escape), 15 (UTF-8) and 16 (UTF-16LE) convert already.
struct Success {
  const char* name;
  // The command line without the program name: options, command, FIELD and TEXT, in any order the
  // rows allow.
  std::vector<std::string> args;
  // Standard input. It is read only when no TEXT argument is given, which ArgumentWinsOverStdin
  // shows with an empty TEXT.
  std::string input;
  // The whole of standard output, compared exactly, with its trailing newline unless -n is given.
  std::string out;
  // When empty, standard error must be empty too.
  std::string warning = "";  // a part of the one line expected on standard error
};

// The rows fix the parsing rules. A FIELD may be a number, a key or an alias in any letter case.
// Options may stand before or after the command or after TEXT, and -- ends them; a lone dash is
// TEXT, and -n drops the newline otherwise added. With --raw, TEXT, standard input and results are
// bytes as given, with line breaks untouched. detect prints tab-separated key, field number, a
// decimal figure and the decoded text. detect and layers show line breaks as spaces, while unwrap
// keeps them and adds no newline.
const Success SUCCESSES[] = {
    {"EncodeArgument", {"encode", "15", "中文"}, "", "涓\uE15F枃\n"},
    {"DecodeArgument", {"decode", "utf8", "涓\uE15F枃"}, "", "中文\n"},
    {"EncodeStdinKeepsItsFinalNewline", {"encode", "escape"}, "中文 A\n", "%u4E2D%u6587%20A%0A\n"},
    {"DecodeStdin", {"decode", "13"}, "%u4E2D%0A", "中\n\n"},
    {"ArgumentWinsOverStdin", {"encode", "13", ""}, "ignored", "\n"},
    {"NoNewline", {"-n", "encode", "13", "A"}, "", "A"},
    {"OptionsInEitherOrder", {"-n", "--raw", "decode", "15", "\xE4\xB8\xAD"}, "", "\xD6\xD0"},
    {"RawEncodeGivesTheFieldBytes", {"--raw", "encode", "15", "\xD6\xD0\xCE\xC4"}, "", "\xE4\xB8\xAD\xE6\x96\x87\n"},
    {"RawDecodeFromStdin", {"--raw", "decode", "15"}, "\xE4\xB8\xAD", "\xD6\xD0\n"},
    {"RawLineBreaksUntouched", {"--raw", "encode", "15", "a\nb\r\nc\rd"}, "", "a\nb\r\nc\rd\n"},
    {"LineFeedStaysLineFeed", {"decode", "15", "a\nb"}, "", "a\nb\n"},
    {"Utf16Encode", {"encode", "utf16le", "--", "-N"}, "", "中\n"},
    {"Utf16Decode", {"decode", "UNICODE/ANSI", "中"}, "", "-N\n"},
    {"ResultBytesOutsideCodePageBecomeReplacementCharacters", {"encode", "15", "中"}, "", "涓\uFFFD\n"},
    {"CharactersOutsideCodePageBecomeQuestionMarks", {"encode", "13", "A😀한?"}, "", "A%3F%3F%3F\n",
     "warning: 2 characters that code page 936 lacks became \"?\""},
    {"OneCharacterLost", {"encode", "13", "\u00A0"}, "", "%3F\n", "warning: 1 character that"},
    {"OptionLikeTextAfterDoubleDash", {"encode", "13", "--", "-n"}, "", "-n\n"},
    {"HelpAfterDoubleDashIsText", {"encode", "13", "--", "--help"}, "", "--help\n"},
    {"DoubleDashBeforeTheCommand", {"--", "decode", "9", "LXg="}, "", "-x\n"},
    {"OptionsAfterTheCommand", {"encode", "-n", "base64", "x"}, "", "eA=="},
    {"OptionsAfterTheText", {"decode", "15", "\xE4\xB8\xAD", "-n", "--raw"}, "", "\xD6\xD0"},
    {"LoneDashIsText", {"encode", "13", "-"}, "", "-\n"},
    {"KeyInCapitals", {"encode", "BASE64", "x"}, "", "eA==\n"},
    {"KeyInMixedCase", {"encode", "Base64", "x"}, "", "eA==\n"},
    {"AliasInCapitals", {"decode", "HEX", "41"}, "", "A\n"},
    {"DetectBase64", {"detect", "5L2g5aW977yM5LiW55WM"}, "", "base64\t9\t0.82\t你好，世界\n"},
    {"DetectFromStdinWithLineBreaks", {"detect"}, "\\u4F60\\u597D\n\\u4E16\\u754C\n", "utf16-escape\t2\t0.94\t你好世界\n"},
    {"DetectShowsLineBreaksAsSpaces", {"detect", "%E4%BD%A0%0D%0A%E5%A5%BD%0A!"}, "", "url\t11\t0.91\t你 好 !\n"},
    {"DetectRaw", {"--raw", "detect", "{196,227,186,195}"}, "", "字节集\t17\t0.89\t\xC4\xE3\xBA\xC3\n"},
    {"LayersOutermostFirst", {"layers", "5L2g5aW977yM5LiW55WMIQ%3D%3D"}, "",
     "url\t11\t5L2g5aW977yM5LiW55WMIQ==\nbase64\t9\t你好，世界!\n"},
    {"LayersShowLineBreaksAsSpaces", {"layers", "5L2gDQrlpb0KIQ%3D%3D"}, "", "url\t11\t5L2gDQrlpb0KIQ==\nbase64\t9\t你 好 !\n"},
    {"UnwrapGivesTheBytesWithoutNewline", {"unwrap"}, "5L2gDQrlpb0KIQ%3D%3D\n", "你\r\n好\n!"},
    {"UnwrapLeavesPlainTextAsItIs", {"unwrap", "645849\n"}, "", "645849\n"},
    {"UnwrapRaw", {"--raw", "unwrap", "%257B196%252C227%257D"}, "", "\xC4\xE3"},
    // A mark's start and length in characters of each field's text; a field without one, its number alone.
    {"MarkInFieldOne", {"mark", "1", "1", "1", "中文a"}, "",
     "1\t1\t1\n2\t6\t6\n3\t10\t10\n4\t8\t8\n5\t8\t8\n6\n7\t12\t12\n8\t12\t12\n9\t4\t4\n10\t9\t9\n"
     "11\t9\t9\n12\t14\t4\n13\t6\t6\n14\t1\t1\n15\t1\t2\n16\t1\t1\n17\t9\t7\n18\t6\t6\n"},
    {"MarkOfACutEscapeIsWhole", {"mark", "2", "3", "5", "\\u4E2D\\u6587"}, "",
     "1\t0\t2\n2\t0\t12\n3\t0\t20\n4\t0\t16\n5\t0\t16\n6\n7\t0\t24\n8\t0\t24\n9\t0\t8\n10\t0\t18\n"
     "11\t0\t18\n12\t10\t8\n13\t0\t12\n14\t0\t2\n15\t0\t3\n16\t0\t2\n17\t1\t15\n18\t0\t12\n"},
    {"MarkInWrappedBase64FromStdin", {"mark", "9", "4", "2"}, "5Lit\n5paH",
     "1\t1\t1\n2\t6\t6\n3\t10\t10\n4\t8\t8\n5\t8\t8\n6\n7\t12\t12\n8\t12\t12\n9\t5\t4\n10\t9\t9\n"
     "11\t9\t9\n12\t14\t4\n13\t6\t6\n14\t1\t1\n15\t1\t2\n16\t1\t1\n17\t9\t7\n18\t6\t6\n"},
    {"MarkOfAWordsFrameIsNothing", {"mark", "mime-b", "0", "3", "=?UTF-8?B?5Lit?="}, "",
     "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n15\n16\n17\n18\n"},
};

// A row refused before any conversion; its message need only appear somewhere in the single
// standard-error line.
struct Refusal {
  const char* name;
  std::vector<std::string> args;
  std::string input;
  std::string message;  // a part of the one line on standard error
};

// FIELD runs from 2 to 18 for encode and decode but from 1 to 18 for mark, and field 6 only
// encodes. Invalid UTF-8 and NUL bytes are reported by the offset of the first offending byte:
// "ab" then an overlong pair gives byte 2, and a cut three-byte sequence after "a" gives byte 1,
// where it starts. A newline inside an unknown key shows as ? so the message stays on one line,
// and -1 is read as an option, not as a START.
const Refusal REFUSALS[] = {
    {"NoCommand", {}, "", "no command given"},
    {"UnknownCommand", {"convert", "9"}, "", "unknown command 'convert'"},
    {"UnknownOption", {"--bogus", "encode", "9"}, "", "unknown option '--bogus'"},
    {"UnknownShortOption", {"-x", "list"}, "", "unknown option '-x'"},
    {"MissingField", {"encode"}, "", "encode needs a FIELD"},
    {"ExtraArgument", {"encode", "13", "a", "b"}, "", "too many arguments for encode: 'b'"},
    {"ExtraArgumentForAll", {"all", "a", "b"}, "", "too many arguments for all"},
    {"ArgumentForList", {"list", "x"}, "", "too many arguments for list"},
    {"NoNewlineWithAll", {"-n", "all", "x"}, "", "-n applies to encode and decode only"},
    {"OptionWithList", {"--raw", "list"}, "", "list takes no options"},
    {"PlainTextIsNoConverter", {"encode", "1", "x"}, "", "unknown field '1'"},
    {"FieldBeyondTheLast", {"decode", "19", "x"}, "", "unknown field '19'; FIELD is a number from 2 to 18"},
    {"MarkFieldBeyondTheLast", {"mark", "19", "0", "0", "x"}, "", "unknown field '19'; FIELD is a number from 1 to 18"},
    {"UnknownKey", {"encode", "Base65", "x"}, "", "unknown field 'Base65'"},
    {"UnknownOptionAfterTheCommand", {"decode", "9", "-x"}, "", "unknown option '-x'"},
    {"NoNewlineWithDetect", {"detect", "-n", "x"}, "", "-n applies to encode and decode only"},
    {"ExtraArgumentForDetect", {"detect", "a", "b"}, "", "too many arguments for detect"},
    {"NoNewlineWithUnwrap", {"unwrap", "-n", "x"}, "", "-n applies to encode and decode only"},
    {"UnknownKeyOverTwoLines", {"encode", "base\n64", "x"}, "", "unknown field 'base?64'"},
    {"PunycodeIsOutputOnly", {"decode", "6", "x"}, "", "field 6 (punycode) has no decoding"},
    {"PunycodeByKey", {"decode", "punycode"}, "xn--", "field 6 (punycode) has no decoding"},
    {"Cp936ArgumentIsNotUtf8", {"encode", "13", "\xD6\xD0"}, "", "input is not valid UTF-8 (byte 0)"},
    {"OverlongStdin", {"encode", "13"}, "ab\xC0\x80", "input is not valid UTF-8 (byte 2)"},
    {"SurrogateStdin", {"encode", "13"}, "\xED\xA0\x80", "input is not valid UTF-8 (byte 0)"},
    {"TruncatedStdin", {"encode", "13"}, "a\xE4\xB8", "input is not valid UTF-8 (byte 1)"},
    {"BeyondUnicodeStdin", {"all"}, "\xF4\x90\x80\x80", "input is not valid UTF-8 (byte 0)"},
    {"LoneContinuationStdin", {"decode", "13"}, "a\x80", "input is not valid UTF-8 (byte 1)"},
    {"NulInUtf8", {"encode", "13"}, nul("a", "b"), "input holds a NUL byte (byte 1)"},
    {"NulInRawInput", {"--raw", "decode", "15"}, nul("\xD6\xD0", ""), "input holds a NUL byte (byte 2)"},
    {"MarkNeedsStartAndLength", {"mark", "9", "1"}, "", "mark needs FIELD, START and LENGTH"},
    {"MarkStartIsACount", {"mark", "9", "-1", "1", "x"}, "", "unknown option '-1'"},
    {"MarkLengthIsACount", {"mark", "9", "0", "1x", "x"}, "", "LENGTH must be a number of characters, not '1x'"},
    {"MarkPastTheEnd", {"mark", "1", "2", "5", "ab"}, "", "reach past the end of the text, which has 2 characters"},
    {"MarkInPunycode", {"mark", "6", "0", "1", "a-"}, "", "field 6 (punycode) has no decoding"},
    {"NoNewlineWithMark", {"-n", "mark", "1", "0", "1", "a"}, "", "-n applies to encode and decode only"},
};

// Past its overflow bound Punycode fails: the one conversion a text alone makes fail.
const std::string PUNYCODE_OVERFLOW = std::string(32845, 'a') + "￥";
// Failure rows compare standard error whole, so this is the entire line, prefix and newline
// included.
constexpr const char* PUNYCODE_FAILED =
    "varnelo-convert: the encode of field 6 (punycode) failed: the text is too long for this form\n";

// A row whose arguments are accepted but whose conversion, detection or layering comes to nothing.
struct Failure {
  const char* name;
  std::vector<std::string> args;
  std::string input;
  // The whole of standard error; empty means nothing may be written there.
  std::string err;
  bool printsFields;  // all prints every field even so
};

// The overflow text fails whether field 6 is named by number or by key and whether -n is given,
// and all still prints every field. detect and layers report finding nothing by status alone, with
// no output and no message.
const Failure FAILURES[] = {
    {"Encode", {"encode", "6"}, PUNYCODE_OVERFLOW, PUNYCODE_FAILED, false},
    {"EncodeWithoutNewline", {"-n", "encode", "punycode"}, PUNYCODE_OVERFLOW, PUNYCODE_FAILED, false},
    {"All", {"all"}, PUNYCODE_OVERFLOW, PUNYCODE_FAILED, true},
    {"DetectFindsNoForm", {"detect", "plain words"}, "", "", false},
    {"LayersFindNoLayer", {"layers", "在有其他使用者登入時關閉系統電源需要驗證。"}, "", "", false},
};

}  // namespace varnelo
