#include <benchmark/benchmark.h>

#include "store/problem_store.h"

static void BM_Placeholder(benchmark::State& state) {
  dotdrill::RandomSource random(1);
  dotdrill::ProblemStore store(random);
  for (auto _ : state) store.Button9Click();
}
BENCHMARK(BM_Placeholder);
