// The twins of the byte forms (fields 7 to 12) on the cases that tell their
// reading rules apart: each row's result is checked against the twin and the
// codec library alike. Rows also come from differences the fuzzers found.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "codec_host/codec_host.h"
#include "script_twins/twin_table.h"
#include "tests/table_test.h"

namespace varnelo {
namespace {

// One row: entry is the codec library entry point, looked up with twinOf and also called on the
// library; text, second and third go to both as the three arguments. In the rows, second is a
// charset name, a radix ("16", "8") or a form name ("base64", "quoted-printable", "mime-b"), and
// third is the charset where the entry takes one.
struct TwinCase {
  const char* name;
  const char* entry;
  std::u16string text;
  std::u16string second;
  std::u16string third;
  std::u16string expected;
};

class ByteFormTwins : public testing::TestWithParam<TwinCase> {};

// Pins twin and library to the same literal units, so a row that drifts from either one fails. The
// twin runs first, and the ASSERTs end the row before the library call when the entry has no twin
// or the twin does not give units.
TEST_P(ByteFormTwins, GiveWhatTheLibraryGives) {
  const TwinCase& c = GetParam();
  const ScriptTwin twin = twinOf(c.entry);
  ASSERT_NE(twin, nullptr);
  const TwinResult result = twin(c.text, c.second, c.third);
  // A TwinDeclines or TwinFormTooShort result fails here, so every row must be a case the twin
  // handles itself rather than passing it to the library.
  ASSERT_TRUE(std::holds_alternative<std::u16string>(result));
  EXPECT_EQ(std::get<std::u16string>(result), c.expected);
  EXPECT_EQ(CodecHost::forThisThread().runUnits(c.entry, c.text, c.second, c.third), c.expected);
}

// One U+0000 unit, built from a count because a u"\0" literal read through a char16_t pointer
// stops at its first NUL and would give an empty string.
const std::u16string NUL(1, u'\0');

// Worked rows: "AB" is the bytes 41 42, two of a three-byte group, so Base64 gives "QUI=" with one
// pad, and "utf_8" is taken as UTF-8. A lone U+DC00 goes out as the three bytes ED B0 80, which is
// "7bCA", and a high surrogate followed by a letter loses both. Quoted-printable writes "=", "?",
// "_", tab and DEL as =XX while space and "~" stay, and it reads "_" as a space. The URL form
// escapes "~" and "+" but leaves "+" and "_" as they are when reading. Encoded words keep the
// charset name as given.
INSTANTIATE_TEST_SUITE_P(Cases, ByteFormTwins, testing::Values(
    TwinCase{"base64_empty", "escapeToBase64", u"", u"UTF-8", u"", u""},
    TwinCase{"base64_one_byte", "escapeToBase64", u"A", u"UTF-8", u"", u"QQ=="},
    TwinCase{"base64_two_bytes", "escapeToBase64", u"AB", u"utf_8", u"", u"QUI="},
    TwinCase{"base64_chinese", "escapeToBase64", u"中文", u"UTF-8", u"", u"5Lit5paH"},
    TwinCase{"base64_pair", "escapeToBase64", u"\xD840\xDC0B", u"UTF-8", u"", u"8KCAiw=="},
    TwinCase{"base64_high_then_letter_both_dropped", "escapeToBase64", u"\xD800" u"A", u"UTF-8", u"", u""},
    TwinCase{"base64_lone_low_three_bytes", "escapeToBase64", u"\xDC00", u"UTF-8", u"", u"7bCA"},
    TwinCase{"base64_window_lost_after_stray", "unescapeFromBase64", u"QU!DQUJD", u"UTF-8", u"", u"AABC"},
    TwinCase{"base64_spaces_and_breaks_skipped", "unescapeFromBase64", u"5L\r\n i\tt", u"UTF-8", u"", u"中"},
    TwinCase{"base64_padding_missing", "unescapeFromBase64", u"QUI", u"UTF-8", u"", u"AB"},
    TwinCase{"base64_one_letter_window", "unescapeFromBase64", u"QUJDR", u"UTF-8", u"", u"ABC"},
    TwinCase{"base64_overlong_nul", "unescapeFromBase64", u"wIA=", u"UTF-8", u"", NUL},
    TwinCase{"base64_stray_byte", "unescapeFromBase64", u"/0E=", u"UTF-8", u"", u"A"},
    TwinCase{"base64_foreign_letter", "unescapeFromBase64", u"Q\x4E2DQQ", u"UTF-8", u"", u""},
    TwinCase{"qp_escapes", "escapeToQuotedPrintable", u"a=b?c_d e\t~\x7F中", u"UTF-8", u"",
             u"a=3Db=3Fc=5Fd e=09~=7F=E4=B8=AD"},
    TwinCase{"qp_reads_bytes", "unescapeFromQuotedPrintable", u"=E4=b8=AD", u"UTF-8", u"", u"中"},
    TwinCase{"qp_underscore_space", "unescapeFromQuotedPrintable", u"a_b", u"UTF-8", u"", u"a b"},
    TwinCase{"qp_underscore_in_digits", "unescapeFromQuotedPrintable", u"=_4", u"UTF-8", u"", u"\x04"},
    TwinCase{"qp_soft_breaks", "unescapeFromQuotedPrintable", u"a=\r\nb=\nc", u"UTF-8", u"", u"abc"},
    TwinCase{"qp_digit_then_junk", "unescapeFromQuotedPrintable", u"=4G", u"UTF-8", u"", u"\x04"},
    TwinCase{"qp_minus_one", "unescapeFromQuotedPrintable", u"=-1", u"UTF-8", u"", u"\xFFFF"},
    TwinCase{"qp_minus_zero", "unescapeFromQuotedPrintable", u"=-0x", u"UTF-8", u"", NUL + u"x"},
    TwinCase{"qp_no_number", "unescapeFromQuotedPrintable", u"=ZZa=0xb=", u"UTF-8", u"", u"ab"},
    TwinCase{"qp_ideographic_space", "unescapeFromQuotedPrintable", u"=\x3000" u"4", u"UTF-8", u"", u"\x04"},
    TwinCase{"qp_bom_is_no_space", "unescapeFromQuotedPrintable", u"=\xFEFF" u"4", u"UTF-8", u"", u""},
    TwinCase{"qp_latin_unit_is_a_lead_byte", "unescapeFromQuotedPrintable", u"\xE9=81=82", u"UTF-8", u"", u"\x9042"},
    TwinCase{"qp_unit_above_ff_skipped", "unescapeFromQuotedPrintable", u"=E4中=B8=AD", u"UTF-8", u"", u"中"},
    TwinCase{"url_escapes", "escapeToUrl", u"a b-_.~+中", u"UTF-8", u"", u"a%20b-_.%7E%2B%E4%B8%AD"},
    TwinCase{"url_plus_and_underscore_stay", "unescapeFromUrl", u"%E4%B8%AD+_", u"UTF-8", u"", u"中+_"},
    TwinCase{"url_no_soft_break", "unescapeFromUrl", u"%\n41", u"UTF-8", u"", u"\x04" u"1"},
    TwinCase{"hex_escapes", "escapeToEscapedBytes", u"A中", u"16", u"UTF-8", u"\\x41\\xE4\\xB8\\xAD"},
    TwinCase{"octal_escapes", "escapeToEscapedBytes", u"A中", u"8", u"UTF-8", u"\\101\\344\\270\\255"},
    TwinCase{"hex_reads_pieces", "unescapeFromEscapedBytes", u"junk\\xE4\\xb8 \\xADtail", u"16", u"UTF-8", u"中"},
    TwinCase{"hex_0x_and_space", "unescapeFromEscapedBytes", u"\\x0x41\\x 42\\x\x3000" u"43", u"16", u"UTF-8", u"ABC"},
    TwinCase{"hex_out_of_range", "unescapeFromEscapedBytes", u"\\x100\\x-1\\x\\xFEFF41\\x41", u"16", u"UTF-8", u"A"},
    TwinCase{"hex_minus_zero", "unescapeFromEscapedBytes", u"\\x-0", u"16", u"UTF-8", NUL},
    TwinCase{"octal_reads_pieces", "unescapeFromEscapedBytes", u"\\101\\\\0102\\400", u"8", u"UTF-8", u"AB"},
    TwinCase{"mime_encodes_one_word", "escapeToMime", u"中", u"base64", u"UTF-8", u"=?UTF-8?B?5Lit?="},
    TwinCase{"mime_empty", "escapeToMime", u"", u"base64", u"UTF-8", u""},
    TwinCase{"mime_q_word", "escapeToMime", u"a?", u"quoted-printable", u"utf-8", u"=?utf-8?Q?a=3F?="},
    TwinCase{"mime_words_and_plain", "unescapeFromMime", u"a =?utf-8?q?=E4=B8=AD_x?= b", u"mime-b", u"", u"a 中 x b"},
    TwinCase{"mime_space_between_words_dropped", "unescapeFromMime", u"=?UTF-8?B?QQ==?= \r\n =?UTF-8?b?Qg?=",
             u"mime-b", u"", u"AB"},
    TwinCase{"mime_language_suffix", "unescapeFromMime", u"=?UTF-8*ja?B?QQ==?=", u"mime-b", u"", u"A"},
    TwinCase{"mime_unknown_charset_adds_nothing", "unescapeFromMime", u"x=?EUC-KR?B?QQ==?=y", u"mime-b", u"", u"xy"},
    TwinCase{"mime_empty_charset", "unescapeFromMime", u"=?*x?B?QQ==?=", u"mime-b", u"", u""},
    TwinCase{"mime_leftmost_word", "unescapeFromMime", u"=?=?UTF-8?B?QQ==?=", u"mime-b", u"", u"=?A"},
    TwinCase{"mime_no_word", "unescapeFromMime", u"=?UTF-8?X?QQ==?= =??B?QQ?=", u"mime-b", u"", u"=?UTF-8?X?QQ==?= =??B?QQ?="}),
    RowName{});

// The twin returns TwinDeclines for a charset it does not handle: here Shift_JIS, including a
// spelling with U+017F as its first letter. It also declines a radix other than the 16 and 8 of
// the rows. As ScriptTwinUse shows, convert then runs the library.
TEST(ByteFormTwins, LeaveLegacyCharsetsToTheLibrary) {
  EXPECT_TRUE(std::holds_alternative<TwinDeclines>(twinOf("unescapeFromMime")(u"=?Shift_JIS?B?gqA=?=", u"mime-b", u"")));
  EXPECT_TRUE(std::holds_alternative<TwinDeclines>(twinOf("unescapeFromMime")(u"=?\x17F" u"hift_jis?B?gqA=?=", u"", u"")));
  EXPECT_TRUE(std::holds_alternative<TwinDeclines>(twinOf("escapeToBase64")(u"A", u"Shift_JIS", u"")));
  EXPECT_TRUE(std::holds_alternative<TwinDeclines>(twinOf("escapeToEscapedBytes")(u"A", u"10", u"UTF-8")));
}

}  // namespace
}  // namespace varnelo
