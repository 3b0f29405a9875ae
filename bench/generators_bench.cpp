// Time of one click's generation for the slowest category (Image26Click: nineteen enumerations,
// each after a clear of the whole store) and the largest subtraction enumeration (Image19Click).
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

void BM_Image26Click(benchmark::State& state) { RunGenerator(state, dotdrill::Image26Click); }
void BM_Image19Click(benchmark::State& state) { RunGenerator(state, dotdrill::Image19Click); }

}  // namespace

BENCHMARK(BM_Image26Click)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Image19Click)->Unit(benchmark::kMillisecond);
