// Time of one click's generation for the slowest category (GenerateMixedAdditionsAndSubtractions: nineteen
// enumerations, each after a clear of the whole store) and the largest subtraction enumeration
// (GenerateHundredthsMinusHundredths).
#include <benchmark/benchmark.h>

#include <memory>

#include "context/drill_context.h"
#include "generators/mixed_addsub.h"
#include "generators/subtraction.h"

namespace {

void RunGenerator(benchmark::State& state, dotdrill::Generator generate) {
  dotdrill::RandomSource random(1);
  auto ctx = std::make_unique<dotdrill::DrillContext>(random);
  for (auto _ : state) {
    generate({ctx->store, ctx->request});
    benchmark::DoNotOptimize(ctx->store.problems.begin());
  }
  state.counters["problems"] = ctx->store.count;
}

void BM_GenerateMixedAdditionsAndSubtractions(benchmark::State& state) {
  RunGenerator(state, dotdrill::GenerateMixedAdditionsAndSubtractions);
}
void BM_GenerateHundredthsMinusHundredths(benchmark::State& state) {
  RunGenerator(state, dotdrill::GenerateHundredthsMinusHundredths);
}

}  // namespace

BENCHMARK(BM_GenerateMixedAdditionsAndSubtractions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerateHundredthsMinusHundredths)->Unit(benchmark::kMillisecond);
