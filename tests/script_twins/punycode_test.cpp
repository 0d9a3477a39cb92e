// The Punycode twin on named cases, each checked against the exact units and
// against the codec library itself.

#include "script_twins/punycode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/script_twins/library_comparison.h"

namespace varnelo {
namespace {

TEST(PunycodeTwin, EncodesTheWholeText) {
  expectRows("escapeToPunyCode", escapeToPunyCodeTwin, u"", {
      {"empty", u"", u""},
      {"kana", u"あい", u"l8je"},
      {"Chinese", u"中文", u"fiq228c"},
      {"basic only", u"abc", u"abc-"},
      {"basic first", u"aあ", u"a-x7t"},
      {"basic after", u"あいab", u"ab-763ai"},
      {"dots are basic", u"例子.测试", u".-kb7ap09ad7r428a"},
      {"repeated code points", u"ああaあ", u"a-w7tab"},
      {"RFC sample L", u"3年B組金八先生", u"3B-ww4c5e180e575a65lsy2b"},
      {"RFC sample N", u"Hello-Another-Way-それぞれの場所", u"Hello-Another-Way--fc4qua05auwb3674vfr0b"},
      {"above the BMP", u"\U0001F600a\U0010FFFF", u"a-iv3s73955f"},
      {"lone low surrogate", u"\xDC00", u"r49b"},
      {"high surrogate drops the next unit", u"\xD800" u"ab", u"b-"},
      {"U+0000 is basic", std::u16string(1, u'\0') + u"é", std::u16string(1, u'\0') + u"-bga"},
  });
}

TEST(PunycodeTwin, RefusesWhereTheOverflowTestFails) {
  // The first delta is (0xFFE5 - 0x80) * (h + 1): 65381 * 32845 stays within
  // 2^31 - 1, 65381 * 32846 does not.
  const std::u16string fits = std::u16string(32844, u'a') + u"￥";
  const std::u16string tooLong = std::u16string(32845, u'a') + u"￥";
  EXPECT_EQ(std::get<std::u16string>(escapeToPunyCodeTwin(fits, u"", u"")), std::u16string(32844, u'a') + u"-3g25146o");
  EXPECT_TRUE(std::holds_alternative<TwinFormTooShort>(escapeToPunyCodeTwin(tooLong, u"", u"")));
  EXPECT_EQ(twinDifference("escapeToPunyCode", fits, u""), "");
  EXPECT_EQ(twinDifference("escapeToPunyCode", tooLong, u""), "");
  // At the second code point: (0x10FFFF - 0xEA) * (h + 1) passes MAXINT from
  // h = 1927 on, h counting the letters and the "é" before it.
  const std::u16string laterFits = std::u16string(1925, u'a') + u"é\U0010FFFF";
  const std::u16string laterTooLong = std::u16string(1926, u'a') + u"é\U0010FFFF";
  EXPECT_TRUE(std::holds_alternative<std::u16string>(escapeToPunyCodeTwin(laterFits, u"", u"")));
  EXPECT_TRUE(std::holds_alternative<TwinFormTooShort>(escapeToPunyCodeTwin(laterTooLong, u"", u"")));
  EXPECT_EQ(twinDifference("escapeToPunyCode", laterFits, u""), "");
  EXPECT_EQ(twinDifference("escapeToPunyCode", laterTooLong, u""), "");
}

}  // namespace
}  // namespace varnelo
