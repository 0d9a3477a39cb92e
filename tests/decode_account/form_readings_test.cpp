#include "decode_account/form_readings.h"

#include <gtest/gtest.h>

#include "native/codepage936.h"

namespace varnelo {
namespace {

// The library's UTF-8 reader leaves out what starts no character and what a
// new start or the end cuts short.
TEST(FormReadings, BytesTheUtf8ReaderLeavesOut) {
  const struct {
    std::vector<int64_t> values;
    size_t leftOut;
  } rows[] = {
      {{0xE3, 0x81, 0x82, 0xE3, 0x81, 0x84}, 0},
      {{0x41, 0xFF, 0x42}, 1},
      {{0xE3, 0x81}, 2},
      {{0xE3, 0x41}, 1},
      {{0x81, 0x41}, 1},
      {{0xC3, 0xA9, 0x80}, 1},
      {{0xE3, 0x100, 0x81, 0x82}, 0},  // a value above 0xFF is no byte: skipped, told as a piece
      {{0x41, NOT_A_NUMBER, 0x42}, 0},
      {{0xD6, 0xD0, 0xCE, 0xC4}, 4},
  };
  for (const auto& row : rows) EXPECT_EQ(bytesLeftOutAsUtf8(row.values), row.leftOut);
}

// "-" and "_" become "+" and "/" in Base64, and in MIME words only in a B
// word's text (either letter case): a Q word's "_" is a space, and the text
// around words and of an unfinished word stays.
TEST(FormReadings, UrlSafeBase64InTheStandardAlphabet) {
  EXPECT_EQ(base64InStandardAlphabet(u"ab-_cd"), u"ab+/cd");
  EXPECT_EQ(mimeWordsInStandardAlphabet(u"a-_ =?UTF-8?B?Pz4_?= =?UTF-8?Q?a_b-?= =?utf-8?b?x-?= =?x?B?-"),
            u"a-_ =?UTF-8?B?Pz4/?= =?UTF-8?Q?a_b-?= =?utf-8?b?x+?= =?x?B?-");
}

// The first character shown as "?" is found however far into a long result
// it lies, and each "?" the result held already is none of them.
TEST(DecodeAccount, FirstCharacterTheCodePageLacksInALongResult) {
  const std::u16string result = std::u16string(5000, u'a') + u"?\U0001F600b\uAC00";
  const DecodeAccount account =
      accountOfScriptDecode(FormReading::EngineEscapes, result, result, encodeCp936(result));
  EXPECT_EQ(account.missingCharacters, 2u);
  EXPECT_EQ(account.firstMissing, U'\U0001F600');
  EXPECT_FALSE(account.cutAfter);
  EXPECT_EQ(account.strayPieces, 0u);
}

}  // namespace
}  // namespace varnelo
