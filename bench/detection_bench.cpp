#include <benchmark/benchmark.h>

#include <vector>

#include "registry/field_registry.h"
#include "detection/form_detection.h"
#include "detection/layer_search.h"
#include "bench/layered_text.h"
#include "bench/mixed_text.h"
#include "native/codepage936.h"

namespace varnelo {
namespace {

// A text of about `bytes` bytes in field `field`'s form (field 1: plain text).
FieldText textInForm(int field, size_t bytes) {
  if (field == PLAIN_TEXT_FIELD) return mixedChineseText(bytes);
  const Conversion& encode = fieldRow(field).encode;
  const size_t perKilobyte = runConversion(encode, mixedChineseText(1024)).size();
  return runConversion(encode, mixedChineseText(bytes * 1024 / perKilobyte));
}

// Detection of a large paste: every form scanned, the promising ones decoded
// from a prefix.
void BM_DetectForm(benchmark::State& state) {
  const int field = static_cast<int>(state.range(0));
  const FieldText text = textInForm(field, static_cast<size_t>(state.range(1)));
  state.SetLabel(field == PLAIN_TEXT_FIELD ? "plain" : fieldRow(field).sourceKey);
  for (auto _ : state) benchmark::DoNotOptimize(detectForms(text));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_DetectForm)
    ->ArgsProduct({{1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}, {64 << 10}})
    ->Unit(benchmark::kMillisecond);

// Detection of an everyday paste: short texts in several scripts, each plain
// and in a few forms, all detected once per iteration.
void BM_DetectShortTexts(benchmark::State& state) {
  const char* const plainTexts[] = {"ありがとうございます", "Спасибо за помощь", "Καλημέρα σας",
                                    "Le café a été préparé", "中文编码测试，这是一个例子。",
                                    "The quick brown fox jumps over the lazy dog."};
  std::vector<FieldText> texts;
  for (const char* plain : plainTexts) {
    const FieldText text = utf8ToGbk(plain);
    texts.push_back(text);
    for (int field : {2, 9, 11, 18}) texts.push_back(runConversion(fieldRow(field).encode, text));
  }
  for (auto _ : state)
    for (const FieldText& text : texts) benchmark::DoNotOptimize(detectForms(text));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(texts.size()));
}
BENCHMARK(BM_DetectShortTexts)->Unit(benchmark::kMillisecond);

// The layer search on a large paste: every form scanned over the whole text,
// the ones that scan decoded from a prefix, layer inside layer.
void BM_FindLayers(benchmark::State& state, std::vector<int> fields) {
  const FieldText text = textInLayers(fields, 64 << 10);
  std::string label;
  for (int field : fields) label += (label.empty() ? "" : ",") + std::to_string(field);
  state.SetLabel(label.empty() ? "plain" : label);
  for (auto _ : state) benchmark::DoNotOptimize(findLayers(text));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK_CAPTURE(BM_FindLayers, Plain, std::vector<int>{})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindLayers, Base64InsideUrl, std::vector<int>{11, 9})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindLayers, EscapesInsideBase64, std::vector<int>{9, 2})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindLayers, MojibakeInsideEscapes, std::vector<int>{2, 15})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindLayers, Base64InsideHex, std::vector<int>{18, 9})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindLayers, ThreeLayers, std::vector<int>{11, 9, 2})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindLayers, UrlTwice, std::vector<int>{11, 11})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace varnelo
