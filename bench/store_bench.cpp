// The store's heavy steps inside one click: the clear of a full store, the shuffle of the largest
// addition category (the order of its indexes; the records move when a range of them is read),
// the largest enumeration and the mixed category that runs nine enumerations;
// and what every process pays before its first click: a fresh context, and a small category in it.
#include <benchmark/benchmark.h>

#include <memory>

#include "context/drill_context.h"
#include "generators/addition.h"

namespace dotdrill {
namespace {

// A store whose every record was written once: the clear only marks them as zeros, their memory
// is zeroed when a record is handed out again.
void BM_Clear(benchmark::State& state) {
  RandomSource random(1);
  ProblemStore store(random);
  store.problems[ProblemStore::kCapacity] = Problem{.operand1 = 1};
  for (auto _ : state) {
    store.Clear();
    benchmark::DoNotOptimize(store.problems.begin());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(ProblemStore::kCapacity * sizeof(Problem)));
}
BENCHMARK(BM_Clear)->Unit(benchmark::kMillisecond);

// A clear after a small category (GenerateTenthsPlusTenthsAcrossOne, 36 problems) zeroes only what it wrote.
void BM_ClearAfterSmallCategory(benchmark::State& state) {
  RandomSource random(1);
  DrillContext ctx(random);
  GenerateTenthsPlusTenthsAcrossOne({ctx.store, ctx.request});
  for (auto _ : state) {
    ctx.store.Clear();
    benchmark::DoNotOptimize(ctx.store.problems.begin());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ClearAfterSmallCategory)->Unit(benchmark::kMicrosecond);

// A fresh context, as the window, each command and each test process makes one; with nothing,
// or with the categories 2 (36 problems) and 1 (7164 problems) generated in it. Each iteration
// returns the store's memory to the system and gets it anew.
void BM_FreshContext(benchmark::State& state, Generator generate) {
  RandomSource random(1);
  for (auto _ : state) {
    auto ctx = std::make_unique<DrillContext>(random);
    if (generate != nullptr) generate({ctx->store, ctx->request});
    benchmark::DoNotOptimize(ctx->store.problems.begin());
    benchmark::ClobberMemory();
  }
}
BENCHMARK_CAPTURE(BM_FreshContext, Empty, nullptr)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FreshContext, GenerateTenthsPlusTenthsAcrossOne, GenerateTenthsPlusTenthsAcrossOne)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FreshContext, GenerateTenthsPlusTenths, GenerateTenthsPlusTenths)->Unit(benchmark::kMicrosecond);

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
    generate({ctx.store, ctx.request});
    benchmark::DoNotOptimize(ctx.store.count);
    benchmark::ClobberMemory();
  }
  state.counters["problems"] = ctx.store.count;
}
BENCHMARK_CAPTURE(BM_Generator, GenerateHundredthsPlusHundredths, GenerateHundredthsPlusHundredths)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Generator, GenerateMixedAdditions, GenerateMixedAdditions)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dotdrill
