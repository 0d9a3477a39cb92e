/*
 * Tests the Windows text conversions. utf8ToCodePage turns UTF-8 into the bytes of a given console
 * code page, and a character the page lacks becomes "?". wideToUtf8 turns wide strings into UTF-8,
 * surrogate pairs and CR LF included.
 */
#include "cli/code_page_text.h"

#include <gtest/gtest.h>

#include <string>

namespace varnelo {
namespace {

// One table row: name becomes the suffix of the generated test's name, and bytes is the exact
// output utf8ToCodePage must give.
struct CodePageCase {
  const char* name;
  unsigned codePage;
  std::string utf8;
  std::string bytes;  // utf8 in the code page
};

// 936 is the console code page of a Chinese Windows, 437 an English one's,
// 65001 UTF-8's.
const CodePageCase CASES[] = {
    {"ChineseInCodePage936", 936, "中文 A\n", "\xD6\xD0\xCE\xC4 A\n"},
    {"EuroSignIn936", 936, "€", "\x80"},
    {"AsciiIn437", 437, "x=1\r\n", "x=1\r\n"},
    {"Utf8ItselfUnchanged", 65001, "中😀", "中😀"},
    {"Empty", 936, "", ""},
};

class CodePageText : public testing::TestWithParam<CodePageCase> {};

TEST_P(CodePageText, ConvertsFromUtf8) {
  const CodePageCase& c = GetParam();
  EXPECT_EQ(utf8ToCodePage(c.codePage, c.utf8), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(Table, CodePageText, testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CodePageText, WhatTheCodePageLacksBecomesItsDefaultCharacter) {
  EXPECT_EQ(utf8ToCodePage(437, "a中b"), "a?b");
  // Thai has no character in code page 936, so only the middle character falls to "?" while the
  // ASCII around it stays.
  EXPECT_EQ(utf8ToCodePage(936, "aกb"), "a?b");  // Thai
}

TEST(CodePageText, WideArgumentsAndConsoleInputBecomeUtf8) {
  EXPECT_EQ(wideToUtf8(L"中文 -n"), "中文 -n");
  EXPECT_EQ(wideToUtf8(L"中😀\r\n"), "中😀\r\n");
  EXPECT_EQ(wideToUtf8(L""), "");
}

}  // namespace
}  // namespace varnelo
