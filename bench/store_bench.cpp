// The store's heavy steps inside one click: the full clear, the shuffle of the largest addition
// category, the largest enumeration and the mixed category that runs nine enumerations.
#include <benchmark/benchmark.h>

#include "context/drill_context.h"
#include "generators/addition.h"

namespace dotdrill {
namespace {

void BM_Clear(benchmark::State& state) {
  RandomSource random(1);
  ProblemStore store(random);
  for (auto _ : state) {
    store.Clear();
    benchmark::DoNotOptimize(store.problems.begin());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(ProblemStore::kCapacity * sizeof(Problem)));
}
BENCHMARK(BM_Clear)->Unit(benchmark::kMillisecond);

void BM_Shuffle720000(benchmark::State& state) {
  RandomSource random(1);
  ProblemStore store(random);
  for (std::int32_t k = 1; k <= 720000; ++k) store.problems[k].operand1 = k;
  store.count = 720000;
  for (auto _ : state) {
    store.Shuffle();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 720000);
}
BENCHMARK(BM_Shuffle720000)->Unit(benchmark::kMillisecond);

void BM_Generator(benchmark::State& state, Generator generate) {
  RandomSource random(1);
  DrillContext ctx(random);
  for (auto _ : state) {
    generate(ctx);
    benchmark::DoNotOptimize(ctx.store.count);
    benchmark::ClobberMemory();
  }
  state.counters["problems"] = ctx.store.count;
}
BENCHMARK_CAPTURE(BM_Generator, Image6Click, Image6Click)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Generator, Image11Click, Image11Click)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dotdrill
