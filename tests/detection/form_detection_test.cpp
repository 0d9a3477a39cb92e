#include "detection/form_detection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "registry/field_registry.h"
#include "native/codepage936.h"
#include "tests/table_test.h"

namespace varnelo {
namespace {

// Texts whose field forms must be recognised, named for the row names.
struct PlainText {
  const char* name;
  std::string utf8;
};

std::string repeated(const std::string& text, int times) {
  std::string result;
  for (int i = 0; i < times; ++i) result += text;
  return result;
}

const PlainText CHINESE{"Chinese", "中文编码测试，这是一个例子。"};
const PlainText ENGLISH{"English", "Hello, world! Varnelo converts text."};
const PlainText MIXED{"Mixed", "Varnelo 把中文 text 转换成 17 种编码"};
const PlainText LINES{"Lines", "第一行：简体字\r\nsecond line\r\n第三行 end"};
// Longer than the prefix detection decodes, in every form.
const PlainText LONG{"Long", repeated("Varnelo 把中文 text 转换成 17 种编码。\r\n", 60)};
// Other scripts that code page 936 holds: kana, Cyrillic, Greek, accented Latin.
const PlainText JAPANESE{"Japanese", "ありがとう"};
const PlainText RUSSIAN{"Russian", "Спасибо за помощь"};
const PlainText GREEK{"Greek", "ΕΛΛΗΝΙΚΑ ΓΡΑΜΜΑΤΑ"};
const PlainText FRENCH{"French", "Le café a été préparé à l'école"};
const PlainText GERMAN{"German", "Müller übt für München"};
// Spaces and capitals only where UTF-16LE reads them as low bytes.
const PlainText ENGLISH_FOR_UTF16{"English", "Hi there you all"};
const PlainText LONG_FOR_UTF16{"Long", repeated("Hi there you all", 200)};

// Each field's own encoding of a text must be detected as that field first.
// Some pairs are no form: fields 10, 14 and 15 show English unchanged, and
// field 13's form of English is field 11's too (URL encoding is preferred).
// Field 16 loses Chinese characters and most punctuation: their bytes read as
// UTF-16 are characters code page 936 lacks; so it does other scripts' letters.
// Field 14 changes no letters of other scripts, and field 15's form of
// accented Latin is everyday Chinese characters ("café" shows as "caf茅"),
// which read no less naturally than the letters.
struct EncodedSample {
  std::string name;
  int field;
  PlainText text;
};

std::vector<EncodedSample> encodedSamples() {
  std::vector<EncodedSample> samples;
  for (const ConversionField& row : FIELD_REGISTRY) {
    if (!row.decode.exists()) continue;
    std::vector<PlainText> texts{CHINESE, ENGLISH, MIXED, LINES, LONG};
    if (row.number == 10 || row.number == 13 || row.number == 14 || row.number == 15)
      texts = {CHINESE, MIXED, LINES, LONG};
    if (row.number == 16) texts = {ENGLISH_FOR_UTF16, LONG_FOR_UTF16};
    if (row.number != 14 && row.number != 16) texts.insert(texts.end(), {JAPANESE, RUSSIAN, GREEK});
    if (row.number != 14 && row.number != 15 && row.number != 16) texts.insert(texts.end(), {FRENCH, GERMAN});
    for (const PlainText& text : texts)
      samples.push_back({"Field" + std::to_string(row.number) + text.name, row.number, text});
  }
  return samples;
}

class EncodedSampleDetection : public testing::TestWithParam<EncodedSample> {};

TEST_P(EncodedSampleDetection, IsItsFieldFirst) {
  const EncodedSample& c = GetParam();
  const ConversionField& row = fieldRow(c.field);
  const FieldText plain = utf8ToGbk(c.text.utf8);
  const FieldText sample = runConversion(row.encode, plain);
  ASSERT_EQ(runConversion(row.decode, sample), plain) << "the sample must decode back";
  std::vector<FormFit> fits = detectForms(sample);
  ASSERT_FALSE(fits.empty()) << gbkToUtf8(sample);
  EXPECT_EQ(fits.front().field, c.field) << gbkToUtf8(sample);
  EXPECT_TRUE(fits.front().wholeText);
  EXPECT_GT(fits.front().score, PLAIN_TEXT_SCORE);
}

INSTANTIATE_TEST_SUITE_P(Table, EncodedSampleDetection, testing::ValuesIn(encodedSamples()), RowName{});

// Texts as they are met outside Varnelo: other letter cases, wrapped lines,
// escapes inside ordinary text.
struct FoundSample {
  const char* name;
  std::string text;  // UTF-8
  int field;
  std::string preview;  // UTF-8
};

const FoundSample FOUND_SAMPLES[] = {
    {"JsonString", R"(\u4e2d\u6587 \u7f16\u7801)", 2, "中文编码"},
    {"PythonEscapes", R"(\U00004f60\U0000597d)", 3, "你好"},
    {"HtmlDecimal", "&#20320;&#22909;&#65;", 4, "你好A"},
    {"HtmlHexLowerCase", "&#x4f60;&#x597d;", 5, "你好"},
    {"CByteString", R"(\xe4\xbd\xa0\xe5\xa5\xbd)", 7, "你好"},
    {"OctalBytes", R"(\344\275\240\345\245\275)", 8, "你好"},
    {"Base64WrappedLines",
     "5Lit5paH57yW56CB5rWL6K+V77yM6L+Z5piv5LiA5Liq5L6L5a2Q44CC5Lit5paH57yW56CB5rWL\r\n"
     "6K+V77yM6L+Z5piv5LiA5Liq5L6L5a2Q44CC\r\n",
     9, "中文编码测试，这是一个例子。中文编码测试，这是一个例子。"},
    {"Base64English", "SGVsbG8sIHdvcmxkIQ==", 9, "Hello, world!"},
    // JWT payloads: the URL-safe alphabet ("-" here), no padding.
    {"JwtPayload", "eyJzdWIiOiIxMjM0NTY3ODkwIiwibmFtZSI6IueOi-S6lCIsImFkbWluIjp0cnVlfQ", 9,
     R"({"sub":"1234567890","name":"王五","admin":true})"},
    {"JwtPayloadOfStandardLetters", "eyJzdWIiOiIxMjM0NTY3ODkwIiwibmFtZSI6IuadjuWbmyIsImFkbWluIjp0cnVlfQ", 9,
     R"({"sub":"1234567890","name":"李四","admin":true})"},
    {"QuotedPrintableSubject", "Re: =E4=BD=A0=E5=A5=BD world", 10, "Re: 你好 world"},
    {"UrlWithQuery", "https://zh.wikipedia.org/wiki/%E4%B8%AD%E6%96%87?a=1", 11,
     "https://zh.wikipedia.org/wiki/中文?a=1"},
    {"UrlLowerCase", "%e4%bd%a0%e5%a5%bd", 11, "你好"},
    {"MimeSubjectLowerCase", "=?utf-8?b?5L2g5aW9?=", 12, "你好"},
    {"MimeWordInText", "Subject: =?UTF-8?B?5L2g5aW9?= again", 12, "Subject: 你好 again"},
    {"EngineEscape", "%u4F60%u597D%21", 13, "你好!"},
    {"HexDumpWithSpaces", "e4 bd a0 e5 a5 bd 0a 41", 18, "你好 A"},
    {"HexDumpLines", "E4BDA0E5A5BD\nE4B896E7958C\n", 18, "你好世界"},
    {"ByteListWithSpaces", "{196, 227, 186, 195}", 17, "你好"},
    {"TraditionalSentence", "這是一個關於電腦軟體的說明。", 14, "这是一个关于电脑软体的说明。"},
    {"Mojibake", "浣犲ソ涓栫晫", 15, "你好世界"},
    {"RussianUrlLowerCase", "%d0%bf%d1%80%d0%b8%d0%b2%d0%b5%d1%82", 11, "привет"},
    {"JapaneseMimeWord", "Subject: =?utf-8?B?44GC44KK44GM44Go44GG?=", 12, "Subject: ありがとう"},
    {"GreekHexDump", "ce b1 ce bb cf 86 ce b1", 18, "αλφα"},
    {"JapaneseHtmlDecimal", "&#12354;&#12426;&#12364;&#12392;&#12358;", 4, "ありがとう"},
    // UTF-8 of letters and emoji that code page 936 lacks: they show as "?".
    {"GermanBase64",
     "RGllIFN0cmHDn2UgaXN0IGdlc3BlcnJ0LCBiaXR0ZSBmYWhyZW4gU2llIMO8YmVyIGRpZSBCcsO8Y2tlLg==", 9,
     "Die Stra?e ist gesperrt, bitte fahren Sie über die Brücke."},
    {"EmojiBase64", "UGFydHkgdG9uaWdodCDwn46J8J+OiQ==", 9, "Party tonight ??"},
    {"FrenchUrl", "Gar%C3%A7on%2C%20un%20caf%C3%A9%20s%27il%20vous%20pla%C3%AEt", 11,
     "Gar?on, un café s'il vous pla?t"},
};

class FoundSampleDetection : public testing::TestWithParam<FoundSample> {};

TEST_P(FoundSampleDetection, IsItsFieldFirstWithThePreview) {
  const FoundSample& c = GetParam();
  std::vector<FormFit> fits = detectForms(utf8ToGbk(c.text));
  ASSERT_FALSE(fits.empty());
  EXPECT_EQ(fits.front().field, c.field);
  EXPECT_EQ(gbkToUtf8(fits.front().preview), c.preview);
}

INSTANTIATE_TEST_SUITE_P(Table, FoundSampleDetection, testing::ValuesIn(FOUND_SAMPLES), RowName{});

struct Plain {
  const char* name;
  std::string text;  // UTF-8
};

const Plain PLAIN_TEXTS[] = {
    {"EnglishSentence", "The quick brown fox jumps over the lazy dog."},
    {"ChineseSentence", "今天天气很好，我们去公园散步吧。"},
    {"MixedSentence", "Varnelo 把中文 text 转换成 17 种编码"},
    {"ChineseLines", "第一行\r\n第二行\r\n"},
    {"Code", "int main() { return printf(\"%d\\n\", 42); }"},
    {"CodeArray", "int a[] = {1, 2, 3};"},
    {"BracedNumbers", "{1, 2, 3}"},
    {"Integer", "1234"},
    {"LongNumber", "20240101"},
    // Decimal digits in even number would be hex of ASCII: "dXI".
    {"NumberOfHexDigits", "645849"},
    {"Decimal", "3.14159"},
    {"Date", "2024-01-01 12:00"},
    {"UrlWithoutEscapes", "https://example.com/path/to/page?query=value&x=1"},
    {"Abc", "abc"},
    {"Cafe", "cafe"},
    {"Deadbeef", "deadbeef"},
    {"FourLetterWord", "test"},
    {"EightLetterWord", "password"},
    {"Assignment", "a=b"},
    {"Percent", "100% sure"},
    {"Backslash", R"(C:\Users\name)"},
    {"Empty", ""},
    {"JapaneseSentence", "ありがとうございます"},
    // Kanji in their Traditional forms, but kana make the text Japanese.
    {"JapaneseWithKanji", "東京駅で電車に乗り換えます"},
    {"RussianSentence", "Москва — столица России."},
    {"GreekSentence", "Καλημέρα σας!"},
    {"FrenchSentence", "Où est la gare ? Très bien, merci."},
    {"GermanSentence", "Schöne Grüße aus München"},
    {"CatalogueLine", "error.network=Ошибка сети: время ожидания истекло"},
    // "=ba", "=de" read as quoted-printable bytes that start no UTF-8 character.
    {"CodeWithHexAfterEquals", "// Prints foo=bar&#x26;foo=baz&#x26;abc=def"},
    {"AssignmentsOfHexDigits", "int a=BA, b=CE, c=DF;"},
};

class PlainTextDetection : public testing::TestWithParam<Plain> {};

TEST_P(PlainTextDetection, StaysPlain) {
  const Plain& c = GetParam();
  std::vector<FormFit> fits = detectForms(utf8ToGbk(c.text));
  EXPECT_TRUE(fits.empty()) << "field " << fits.front().field << " score " << fits.front().score;
  EXPECT_EQ(pasteHint(utf8ToGbk(c.text)), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Table, PlainTextDetection, testing::ValuesIn(PLAIN_TEXTS), RowName{});

struct Hint {
  const char* name;
  std::string text;  // UTF-8
  std::optional<int> field;
};

// The hint offers the form detection puts first, whole or within other text.
const Hint HINTS[] = {
    {"Base64", "5L2g5aW977yM5LiW55WM", 9},
    {"Url", "%E4%BD%A0%E5%A5%BD%EF%BC%8C%E4%B8%96%E7%95%8C", 11},
    {"Utf16Escapes", R"(\u4F60\u597D\uFF0C\u4E16\u754C)", 2},
    {"HexDump", "E4BDA0E5A5BDEFBC8CE4B896E7958C", 18},
    {"ShortHexDump", "E4BDA0E5A5BD", 18},
    {"EngineEscapes", "%u4F60%u597D", 13},
    {"GbkMimeWord", "Subject: =?GBK?B?xOO6ww==?=", 12},
    {"MimeWordInText", "Subject: =?UTF-8?B?5L2g5aW9?= again", 12},
    {"ShortBase64", "5L2g", std::nullopt},
    {"JwtPayload", "eyJzdWIiOiIxMjM0NTY3ODkwIiwibmFtZSI6IueOi-S6lCIsImFkbWluIjp0cnVlfQ", 9},
    {"RussianBase64", "0KHQv9Cw0YHQuNCx0L4g0LfQsCDQv9C+0LzQvtGJ0Yw=", 9},
    {"JapaneseUtf16Escapes", R"(\u3042\u308a\u304c\u3068\u3046)", 2},
};

class PasteHintTable : public testing::TestWithParam<Hint> {};

TEST_P(PasteHintTable, OffersTheFormDetectionPutsFirst) {
  const Hint& c = GetParam();
  const FieldText text = utf8ToGbk(c.text);
  const std::optional<PasteHint> hint = pasteHint(text);
  ASSERT_EQ(hint.has_value(), c.field.has_value());
  if (!hint) return;
  EXPECT_EQ(hint->field, *c.field);
  EXPECT_EQ(hint->field, detectForms(text).front().field);
}

INSTANTIATE_TEST_SUITE_P(Table, PasteHintTable, testing::ValuesIn(HINTS), RowName{});

}  // namespace
}  // namespace varnelo
