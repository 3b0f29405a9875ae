// One print run of an addition sheet of 20 problems with its answers, on a recording printer:
// the cost of the frame and the sheet layouts without any real device behind them.
#include <benchmark/benchmark.h>

#include <memory>

#include "context/drill_context.h"
#include "generators/addition.h"
#include "platform/recording_canvas.h"
#include "sheets/addsub_column_sheet.h"
#include "sheets/addsub_horizontal_sheet.h"

namespace {

template <void (*Print)(dotdrill::DrillContext&)>
void BM_AddSubSheet(benchmark::State& state) {
  dotdrill::RandomSource random(1);
  auto ctx = std::make_unique<dotdrill::DrillContext>(random);
  dotdrill::GenerateTenthsPlusTenths({ctx->store, ctx->request});  // 7164 problems
  ctx->request.rows = 5;
  ctx->request.columns = 4;
  ctx->request.answers_on_sheet = true;
  for (auto _ : state) {
    dotdrill::RecordingCanvas printer(4800, 6800);
    ctx->canvas = &printer;
    ctx->trace = &printer;
    Print(*ctx);
    benchmark::DoNotOptimize(printer.Lines().size());
  }
  ctx->canvas = nullptr;
  ctx->trace = nullptr;
}

BENCHMARK(BM_AddSubSheet<dotdrill::PrintAddSubColumnSheet>)->Name("ColumnSheet");
BENCHMARK(BM_AddSubSheet<dotdrill::PrintAddSubHorizontalSheet>)->Name("HorizontalSheet");

}  // namespace
