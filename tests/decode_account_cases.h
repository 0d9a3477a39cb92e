#pragma once
// Decodes and their accounts, one row each: the text typed into a field (as
// UTF-8), what field 1 then holds (as UTF-8) and the line that tells what the
// decode left out or replaced (empty when it took everything). The command
// line's tests run them through varnelo-convert, the rules' tests through
// the rules on a window without a screen.
#include <ostream>
#include <string>

namespace varnelo {

struct DecodeCase {
  const char* name;
  int field;
  std::string input;
  std::string result;
  std::string account;
};

inline void PrintTo(const DecodeCase& row, std::ostream* out) { *out << row.name; }

// A JWT's payload, {"sub":"1234567890","name":"王五","admin":true}, in the
// URL-safe alphabet without padding, as every JWT carries it.
inline const std::string JWT_PAYLOAD = "eyJzdWIiOiIxMjM0NTY3ODkwIiwibmFtZSI6IueOi-S6lCIsImFkbWluIjp0cnVlfQ";
inline const std::string JWT_CLAIMS = R"({"sub":"1234567890","name":"王五","admin":true})";

const DecodeCase DECODE_CASES[] = {
    {"EscapesTakenWhole", 2, "\\u4F60\\u597D", "你好", ""},
    {"EscapeSwallowsTheDigitsAfterIt", 2, "\\u4f60\\u597d2024", "你",
     R"(2 \uXXXX: "\u597d2024" is not an escape: left out)"},
    {"EmojiFromEscapesShowsAsQuestionMark", 2, "\\u4f60\\ud83d\\ude00", "你?",
     R"(2 \uXXXX: 😀 (U+1F600) is not in code page 936: 1 character shown as "?")"},
    {"CodePointEscapeOfAnEmoji", 3, "\\U0001F600\\U0001F601", "??",
     R"(3 \UXXXXXXXX: 2 characters are not in code page 936, shown as "?"; the first is 😀 (U+1F600))"},
    {"HtmlAroundAReferenceEndsFieldOne", 4, "<p>&#20013; ok</p>", "",
     R"(4 &#XXXXX;: "<p>" and 1 other piece are not references: field 1 ends before them)"},
    {"ReferenceWithoutSemicolonLeftOut", 5, "&#x4E2D;&#x6587", "中",
     R"(5 &#xXXXX;: "&#x6587" is not a reference: left out)"},
    {"UnfinishedUtf8Sequence", 7, "\\x41\\xE4\\xBD", "A", R"(7 \xXX: 2 bytes that are not UTF-8 left out)"},
    {"TextBeforeTheFirstEscape", 7, "A\\x42", "B", R"(7 \xXX: "A" is not an escape: left out)"},
    {"TextAfterOctalEscapes", 8, "\\344\\270\\255 and more", "中",
     R"(8 \xxx: " and more" is not an escape: left out)"},
    {"GbkBytesInBase64", 9, "1tDOxA==", "", R"(9 Base64: 4 bytes that are not UTF-8 left out)"},
    {"JwtPayloadInTheUrlSafeAlphabet", 9, JWT_PAYLOAD, JWT_CLAIMS, ""},
    {"ForeignCharacterEndsItsGroup", 9, "QUJD!REVG", "ABC", R"(9 Base64: "!" is not Base64: left out)"},
    {"LatinOneByteInQuotedPrintable", 10, "caf=E9", "caf",
     R"(10 =XX   Quoted-printable: 1 byte that is not UTF-8 left out)"},
    {"PercentSignThatIsNoEscape", 11, "discount 50% off", "discount 50ff",
     R"(11 %XX   URL: "% o" is not an escaped byte: left out)"},
    {"CharsetTheLibraryLacks", 12, "=?windows-1252?Q?caf=E9?=", "",
     R"(12 MIME + Base64: charset "windows-1252" is unknown: its word left out)"},
    {"MimeWordInTheUrlSafeAlphabet", 12, "=?UTF-8?B?Pz4_?=", "?>?", ""},
    {"GbkWordInASubject", 12, "Subject: =?GBK?b?1tDOxA==?=", "Subject: 中文", ""},
    {"UnfinishedUtf8InAQWord", 12, "=?utf-8?q?caf=C3?=", "caf", R"(12 MIME + Base64: 1 byte that is not UTF-8 left out)"},
    {"ZeroByteEscapeEndsFieldOne", 13, "%00A", "", R"(13 Escape: a U+0000 ends field 1 before its first character)"},
    {"TraditionalTakenWhole", 14, "漢語", "汉语", ""},
    {"GbkTextReadAsUtf8", 15, "中", "??", R"(15 GB2312/UTF-8: 2 bytes that are not UTF-8 shown as "?")"},
    {"ZeroHighByteEndsFieldOne", 16, "AB", "A", R"(16 UNICODE/ANSI: a U+0000 ends field 1 after 1 character)"},
    {"NumberBeyondAByte", 17, "{65,300}", "A,", R"(17 {xxx}: "300" is not a byte's number: read as another byte)"},
    {"NotHexDigits", 18, "E4B8ADZZ", "中S", R"(18 十六进制: "ZZ" is not hexadecimal digits: read as another byte)"},
};

}  // namespace varnelo
