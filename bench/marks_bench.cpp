// The marks of a selection in a 1 MB text, without a window: every field's
// mark worked out from the forms' pieces, as the window's thread does it.
#include <benchmark/benchmark.h>

#include <chrono>

#include "app/rules/field_rules.h"
#include "app/rules/memory_window.h"
#include "app/rules/selection_marks.h"
#include "bench/mixed_text.h"

namespace varnelo {
namespace {

// A window without a screen whose field 1 holds a 1 MB text, and every
// field's text.
struct MarkedWindow {
  MemoryWindow window;
  FieldRules rules{window};
  std::array<FieldText, FIELD_COUNT + 1> texts;
  SelectionMarks::FieldTexts views;
  MarkedWindow() {
    window.connect(rules);
    window.userEdits(PLAIN_TEXT_FIELD, mixedChineseText(1 << 20));
    for (int number = PLAIN_TEXT_FIELD; number <= FIELD_COUNT; ++number)
      views[number] = texts[number] = window.getFieldText(number);
  }
};

// Ten characters near the start, the middle or the end of field 1, or the
// same stretch of field 9 (Base64).
void BM_Marks(benchmark::State& state) {
  MarkedWindow marked;
  const auto& texts = marked.texts;
  const auto& views = marked.views;
  const int field = static_cast<int>(state.range(1));
  const size_t size = texts[field].size();
  const size_t place = state.range(0) == 0 ? 20 : state.range(0) == 1 ? size / 2 : size - 40;
  SelectionMarks marks(marked.rules);
  // The first mark of a text counts field 1's characters and walks the forms
  // that have no cuts once.
  const auto before = std::chrono::steady_clock::now();
  marks.marks(field, {place, place + 10}, views);
  const double firstMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count();
  size_t shift = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(marks.marks(field, {place + shift, place + shift + 10}, views));
    shift = (shift + 2) % 16;
  }
  state.counters["first_ms"] = benchmark::Counter(firstMs);
}
BENCHMARK(BM_Marks)->ArgsProduct({{0, 1, 2}, {PLAIN_TEXT_FIELD, 9}})->ArgNames({"place", "field"})->Unit(benchmark::kMillisecond);

// The first mark of a text, again and again: field 1's characters counted,
// and the forms without cuts walked once for their checkpoints.
void BM_FirstMark(benchmark::State& state) {
  MarkedWindow marked;
  const size_t middle = marked.texts[PLAIN_TEXT_FIELD].size() / 2;
  for (auto _ : state) {
    SelectionMarks marks(marked.rules);
    benchmark::DoNotOptimize(marks.marks(PLAIN_TEXT_FIELD, {middle, middle + 10}, marked.views));
  }
}
BENCHMARK(BM_FirstMark)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace varnelo
