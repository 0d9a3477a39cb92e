#include <benchmark/benchmark.h>

#include <string>

#include "bench/mixed_text.h"
#include "registry/field_registry.h"
#include "script_twins/twin_table.h"

namespace varnelo {
namespace {

// A field's conversion of a mixed text of state.range(1) bytes (its decode
// reads the field's form of that text), through `convert` as the fields run
// it: by the native twin, or with `reference` through the codec library.
// Throughput counts the bytes of the plain text. range(0) is the field
// number, negative for the decode.
void runFieldConversion(benchmark::State& state, bool reference) {
  const int field = static_cast<int>(state.range(0) < 0 ? -state.range(0) : state.range(0));
  const bool encode = state.range(0) > 0;
  const ConversionField& row = fieldRow(field);
  Conversion conversion = encode ? row.encode : row.decode;
  conversion.twin = reference ? nullptr : twinOf(conversion.scriptEntry);
  const FieldText plain = mixedChineseText(state.range(1));
  Conversion encoding = row.encode;
  encoding.twin = twinOf(encoding.scriptEntry);
  const FieldText input = encode ? plain : runConversion(encoding, plain);
  for (auto _ : state) benchmark::DoNotOptimize(runConversion(conversion, input));
  state.SetBytesProcessed(state.iterations() * state.range(1));
  state.SetLabel(std::to_string(field) + (encode ? " encode" : " decode"));
}

void BM_TwinConversion(benchmark::State& state) { runFieldConversion(state, false); }
void BM_LibraryConversion(benchmark::State& state) { runFieldConversion(state, true); }

// The script forms, fields 2 to 13, both ways (Punycode, field 6, only
// encodes; 12's encode is field 9's Base64 in a word).
void scriptForms(benchmark::internal::Benchmark* benchmark, std::initializer_list<int64_t> sizes) {
  for (int field = 2; field <= 13; ++field) {
    for (const int64_t size : sizes) {
      benchmark->Args({field, size});
      if (field != 6) benchmark->Args({-field, size});
    }
  }
  benchmark->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_TwinConversion)->Apply([](auto* b) { scriptForms(b, {64 << 10, 1 << 20}); });
// The library takes seconds a megabyte: one pass each.
BENCHMARK(BM_LibraryConversion)->Apply([](auto* b) { scriptForms(b, {64 << 10, 1 << 20}); })->Iterations(1);

}  // namespace
}  // namespace varnelo
