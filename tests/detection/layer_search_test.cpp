/*
 * Tests the layer search: findLayers gives a LayerChain whose fields() lists field numbers
 * outermost first, and undoLayers decodes a text through those fields in that order. Table rows
 * check texts layered by other programs against their expected chain and plain text, while plain
 * texts must yield an empty chain, unwrap to themselves and get no layersHint. Other tests check
 * that a set StopRequest makes the search return nothing, that long texts are undone in full, and
 * that random chains of two forms are found or replaced by a chain that undoes to the same text.
 */
#include "detection/layer_search.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "detection/layer_decoding.h"
#include "detection/layers_hint.h"
#include "native/codepage936.h"
#include "registry/field_registry.h"
#include "tests/table_test.h"

namespace varnelo {
namespace {

// Texts layered by other programs (Python's base64, urllib, quopri and email
// modules), one row per kind of chain: the fields outermost first, and the
// text that undoing them gives.
struct LayeredCase {
  const char* name;
  std::string text;  // UTF-8
  // Outermost first: {11, 9} means the text is URL-encoded Base64, so field 11's decode runs
  // before field 9's; an empty list means the text holds no layer.
  std::vector<int> fields;
  std::string plain;  // UTF-8
};

const LayeredCase LAYERED_CASES[] = {
    {"Base64InsideUrl", "5omT5byA55qE5paH5Lu25aSq5aSa5LqG5ZCXPw%3D%3D", {11, 9}, "打开的文件太多了吗?"},
    {"UrlTwice", "%25E8%25AF%25B7%25E8%25BE%2593%25E5%2585%25A5%25E5%25AF%2586%25E7%25A0%2581", {11, 11},
     "请输入密码"},
    {"Utf16EscapesInsideBase64",
     "XHU2NTg3XHU0ZWY2XHU1NDBkXHUwMDIwXHUwMDc0XHUwMDZmXHUwMDZmXHUwMDIwXHUwMDZjXHUwMDZmXHUwMDZlXHUwMDY3",
     {9, 2},
     "文件名 too long"},
    {"MojibakeInsideUtf16Escapes", R"(\u93c3\u72b3\u7876\u93b5\u64b3\u7d11\u93c2\u56e6\u6b22)", {2, 15},
     "无法打开文件"},
    {"MojibakeInsideUrl", "%E6%B7%87%E6%BF%86%E7%93%A8%E9%8F%87%E5%AD%98%E6%95%BC", {11, 15}, "保存更改"},
    {"MojibakeInsideMimeWord", "=?utf-8?b?6Y615pKz57SR6Y+C5Zum5qyi?=", {12, 15}, "打开文件"},
    // The soft line break splits a URL escape: read as URL first, its bytes would be lost.
    {"UrlInsideQuotedPrintable",
     "%D0%9D%D0%B5%20%D1%83%D0%B4%D0%B0%D0%BB%D0%BE%D1%81%D1%8C%20%D0%BE%D1%82%D0=\n"
     "%BA%D1%80%D1%8B%D1%82%D1%8C%20%D1%84%D0%B0%D0%B9%D0%BB",
     {10, 11},
     "Не удалось открыть файл"},
    {"Base64InsideHex", "3570656735724f56356f6d543562794135706148354c75323737796135703244365a6d51354c694e35615366",
     {18, 9},
     "无法打开文件：权限不够"},
    {"DecimalReferencesInsideBase64", "JiMyMDMyMDsmIzIyOTA5OyYjNjUyOTI7JiMxOTk5MDsmIzMwMDI4Ow==", {9, 4}, "你好，世界"},
    {"HexReferencesInsideBase64", "JiN4NGY2MDsmI3g1OTdkOyYjeGZmMGM7JiN4NGUxNjsmI3g3NTRjOw==", {9, 5}, "你好，世界"},
    {"Base64InsideUrlTwice", "5omT5byA55qE5paH5Lu25aSq5aSa5LqG5ZCXPw%253D%253D", {11, 11, 9}, "打开的文件太多了吗?"},
    {"UrlSafeBase64", "6K6-572u77yfPw", {9}, "设置？?"},
    // A body's encoder leaves "_", which field 10's decode reads as a space.
    {"QuotedPrintableWithUnderscores", "BKPIMAGE_HAS_HOLE=E5=B7=B2=E8=A2=AB=E8=AE=BE=E7=BD=AE", {10},
     "BKPIMAGE HAS HOLE已被设置"},
    {"Traditional", "在有其他使用者登入時關閉系統電源需要驗證。", {}, "在有其他使用者登入時關閉系統電源需要驗證。"},
};

class LayeredTable : public testing::TestWithParam<LayeredCase> {};

TEST_P(LayeredTable, FindsTheChainAndUndoesIt) {
  const LayeredCase& c = GetParam();
  const FieldText text = utf8ToGbk(c.text);
  std::optional<LayerChain> chain = findLayers(text);
  ASSERT_TRUE(chain);
  EXPECT_EQ(chain->fields(), c.fields);
  // value_or("") turns a failed undo into an empty string, so a failure shows as a mismatch
  // against the plain text rather than a bad optional access.
  EXPECT_EQ(gbkToUtf8(undoLayers(text, chain->fields()).value_or("")), c.plain);
}

INSTANTIATE_TEST_SUITE_P(Table, LayeredTable, testing::ValuesIn(LAYERED_CASES), RowName{});

struct PlainCase {
  const char* name;
  std::string text;  // UTF-8
};

const PlainCase PLAIN_CASES[] = {
    {"EnglishSentence", "Not enough memory to load the GIF image"},
    {"ChineseSentence", "用户名或密码对于 SOCKSv5 协议太长。"},
    {"TraditionalSentence", "這是一個關於電腦軟體的說明。"},
    {"Identifier", "NCURSES_OVERRIDE"},
    {"Sha1", "2fd4e1c67a2d28fced849ee1bb76e7391b93eb12"},
    {"Number", "645849"},
    {"LocalePath", "/usr/share/locale/be"},
    {"PrintfString", "patch fragment without header at line %d: %.*s"},
    {"CodeWithPercentAndEquals", "x = y % 16; z=0x3F;"},
    {"UrlWithQuery", "https://example.com/path?query=value&x=1"},
    {"HexWord", "deadbeef"},
    {"Empty", ""},
};

class PlainTable : public testing::TestWithParam<PlainCase> {};

TEST_P(PlainTable, HasNoLayerAndUnwrapsToItself) {
  const FieldText text = utf8ToGbk(GetParam().text);
  std::optional<LayerChain> chain = findLayers(text);
  ASSERT_TRUE(chain);
  EXPECT_EQ(chain->fields(), std::vector<int>{});
  // With no fields, undoLayers must give the text back unchanged.
  EXPECT_EQ(undoLayers(text, chain->fields()), text);
  // Plain text must not offer the user a decode link.
  EXPECT_EQ(layersHint(text), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Table, PlainTable, testing::ValuesIn(PLAIN_CASES), RowName{});

TEST(LayersHint, NamesTheLayersInnermostFirst) {
  std::optional<LayersHint> hint = layersHint(utf8ToGbk("5omT5byA55qE5paH5Lu25aSq5aSa5LqG5ZCXPw%3D%3D"));
  ASSERT_TRUE(hint);
  // The hint keeps the chain's outermost-first order; only the link text names the layers
  // innermost first, Base64 before URL encoding.
  EXPECT_EQ(hint->fields, (std::vector<int>{11, 9}));
  EXPECT_EQ(hint->linkText, "looks like Base64 inside URL encoding → decode both");
  // The closing words follow the count of fields: "decode" for one, "both" for two, "all three"
  // for three.
  EXPECT_EQ(layersLinkText({9}), "looks like Base64 → decode");
  EXPECT_EQ(layersLinkText({11, 11, 9}), "looks like Base64 inside URL encoding inside URL encoding → decode all three");
}

TEST(LayerSearch, StopsWhenAsked) {
  // The stop is already requested before the call, so both searches must give nothing rather than
  // a partial chain.
  StopRequest stop{true};
  EXPECT_EQ(findLayers(utf8ToGbk("5omT5byA55qE5paH5Lu25aSq5aSa5LqG5ZCXPw%3D%3D"), &stop), std::nullopt);
  EXPECT_EQ(layersHint(utf8ToGbk("5omT5byA55qE5paH5Lu25aSq5aSa5LqG5ZCXPw%3D%3D"), &stop), std::nullopt);
}

TEST(LayerSearch, ReadsALongTextByItsStartAndUndoesAllOfIt) {
  std::string plain;
  while (plain.size() < 20000) plain += "无法打开文件：权限不够。Permission denied. ";
  const FieldText text = utf8ToGbk(plain);
  const FieldText base64 = runConversion(fieldRow(9).encode, text);
  const FieldText layered = runConversion(fieldRow(11).encode, base64);
  // Guards that URL encoding changed the Base64; otherwise there would be no outer layer to find.
  ASSERT_NE(layered, base64);
  std::optional<LayerChain> chain = findLayers(layered);
  ASSERT_TRUE(chain);
  EXPECT_EQ(chain->fields(), (std::vector<int>{11, 9}));
  // Compared with == inside EXPECT_TRUE, so a failure does not print both long texts.
  EXPECT_TRUE(undoLayers(layered, chain->fields()) == text);
}

TEST(LayerSearch, ReadsManyMimeWordsByTheWholeWordsAtTheirStart) {
  const FieldText sentence = utf8ToGbk("无法打开文件：权限不够。");
  FieldText text, words;
  for (int i = 0; i < 100; ++i) {
    text += sentence;
    // Words are joined by CRLF and a space, as folded header lines are; the join goes only between
    // words, so the text starts with a word.
    words += (words.empty() ? "" : "\r\n ") + runConversion(fieldRow(12).encode, sentence);
  }
  std::optional<LayerChain> chain = findLayers(words);
  ASSERT_TRUE(chain);
  EXPECT_EQ(chain->fields(), std::vector<int>{12});
  EXPECT_TRUE(undoLayers(words, chain->fields()) == text);
}

// Sentences made of everyday words, in English, Chinese or both.
FieldText randomSentence(std::mt19937& random) {
  static const char* const WORDS[] = {"文件", "打开", "无法", "密码", "用户", "设置", "保存", "网络", "服务器",
                                      "错误", "the", "file", "cannot", "be", "opened", "user", "name", "network",
                                      "error", "please", "try", "again", "，", "。", "：", "2024"};
  std::string sentence;
  // Between 4 and 13 words.
  const size_t words = 4 + random() % 10;
  for (size_t i = 0; i < words; ++i) {
    const std::string word = WORDS[random() % std::size(WORDS)];
    // A first byte below 0x80 marks a Latin word or number; only those get a space before them, so
    // Chinese words and full-width punctuation run together.
    const bool latin = static_cast<unsigned char>(word[0]) < 0x80;
    if (!sentence.empty() && latin) sentence += ' ';
    sentence += word;
  }
  return utf8ToGbk(sentence);
}

// Any text in any chain of two forms: the search finds that chain, or one
// that undoes to the same text.
TEST(LayerSearch, FindsARandomChainOfTwoForms) {
  std::vector<int> layerFields;
  for (const ConversionField& row : FIELD_REGISTRY)
    if (canBeLayer(row.number)) layerFields.push_back(row.number);
  std::mt19937 random(39);
  int tried = 0;
  // tried counts only draws in which both layers hold, so 150 real chains are checked however many
  // draws are skipped.
  while (tried < 150) {
    const FieldText plain = randomSentence(random);
    const std::vector<int> fields{layerFields[random() % layerFields.size()],
                                  layerFields[random() % layerFields.size()]};
    FieldText text = plain;
    bool eachLayerHolds = true;  // changes the text and decodes back to it
    // Walks the fields backwards, so fields[1] wraps the plain text and fields[0] wraps that,
    // matching the outermost-first order of the chain.
    for (auto field = fields.rbegin(); field != fields.rend() && eachLayerHolds; ++field) {
      const FieldText form = runConversion(fieldRow(*field).encode, text);
      // A layer that leaves the text unchanged, or does not decode back to it, could not be told
      // apart or undone, so such a draw is skipped.
      eachLayerHolds = form != text && runConversion(fieldRow(*field).decode, form) == text;
      text = form;
    }
    if (!eachLayerHolds) continue;
    ++tried;
    std::optional<LayerChain> chain = findLayers(text);
    ASSERT_TRUE(chain);
    // A different chain passes only if undoing it gives the same plain text.
    if (chain->fields() == fields) continue;
    EXPECT_EQ(undoLayers(text, chain->fields()), plain)
        << "chain " << fields[0] << "," << fields[1] << " of " << gbkToUtf8(plain);
  }
}

}  // namespace
}  // namespace varnelo
