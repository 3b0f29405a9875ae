// The two largest multiplication categories, each beside a plain write of as many records into
// the same store: GenerateMixedHundredthsMultiplications (988,200 problems) and GenerateLargeMultiplications (999,900
// combinations less the zero factors drawn, with two random draws for each of the 1,000,000). A third line per size
// times the store's own fill steps alone (the clear of all 1,000,000 records and the shuffle),
// so that what the generator itself costs on top of them shows.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "context/drill_context.h"
#include "generators/multiplication.h"

namespace dotdrill {
namespace {

constexpr std::int32_t kImage37Count = 988200;
constexpr std::int32_t kImage43Count = 999700;  // about what a run keeps

// Writes `count` products into problems[1..count], as fast as a loop can.
void PlainWrite(ProblemStore& s, std::int32_t count) {
  std::int32_t k = 0;
  for (Problem& m : s.problems.Writable(1, count)) {
    ++k;
    m = Problem{k, k, kMultiply, k, 1, 2, 3, 0, 31};
  }
  s.count = count;
}

void BM_PlainWrite(benchmark::State& state) {
  const auto count = static_cast<std::int32_t>(state.range(0));
  RandomSource random(1);
  auto ctx = std::make_unique<DrillContext>(random);
  for (auto _ : state) {
    PlainWrite(ctx->store, count);
    benchmark::DoNotOptimize(ctx->store.problems.begin());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PlainWrite)->Arg(kImage37Count)->Arg(kImage43Count)->Unit(benchmark::kMillisecond);

// The store's own fill steps without any problem written: the clear of all 1,000,000 records
// and the shuffle of `count` records that a generator runs before and after its writes.
void BM_ClearAndShuffle(benchmark::State& state) {
  const auto count = static_cast<std::int32_t>(state.range(0));
  RandomSource random(1);
  auto ctx = std::make_unique<DrillContext>(random);
  PlainWrite(ctx->store, count);
  for (auto _ : state) {
    ctx->store.Clear();
    ctx->store.count = count;
    ctx->store.Shuffle();
    benchmark::DoNotOptimize(ctx->store.problems.begin());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ClearAndShuffle)->Arg(kImage37Count)->Arg(kImage43Count)->Unit(benchmark::kMillisecond);

void BM_Generator(benchmark::State& state, Generator generate) {
  RandomSource random(1);
  auto ctx = std::make_unique<DrillContext>(random);
  for (auto _ : state) {
    generate({ctx->store, ctx->request});
    benchmark::DoNotOptimize(ctx->store.problems.begin());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * ctx->store.count);
  state.counters["problems"] = ctx->store.count;
}
BENCHMARK_CAPTURE(BM_Generator, GenerateMixedHundredthsMultiplications, GenerateMixedHundredthsMultiplications)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Generator, GenerateLargeMultiplications, GenerateLargeMultiplications)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dotdrill
