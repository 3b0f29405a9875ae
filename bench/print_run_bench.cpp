// One print run against what it is made of: a one-sheet click of every category (column form,
// answers on the sheet, its first count button) laid out once into a recording, checked and
// played onto a device that draws nothing, against the generator alone; the target is a run
// within 1.5 times its generator. A 999-sheet run of the largest sheet reports the memory of its
// recording.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "context/drill_context.h"
#include "control/category_table.h"
#include "control/print_run.h"
#include "control/request_chain.h"
#include "platform/null_canvas.h"
#include "platform/sheet_check.h"
#include "sheets/sheet_layouts.h"

namespace dotdrill {
namespace {

constexpr RunPage kA4{4961, 7016};

// A click's context: column form, answers on the sheet, one sheet, a seeded source.
struct Click {
  explicit Click(std::uint64_t seed = 1) : random(seed), ctx(std::make_unique<DrillContext>(random)) {
    ctx->request.answers_on_sheet = true;
    ctx->request.sheets = 1;
  }
  RandomSource random;
  std::unique_ptr<DrillContext> ctx;
};

void BM_PrintRun(benchmark::State& state, int number, std::int32_t count) {
  Click click;
  const Category& category = *FindCategory(number);
  NullCanvas device(kA4.width, kA4.height);  // draws nothing and keeps nothing
  for (auto _ : state) {
    const RunOutcome outcome = PrintRun(*click.ctx, category, count, BuiltSheetLayouts(), kA4, &device);
    if (outcome.status != RunStatus::Printed) {
      state.SkipWithError("the run printed nothing");
      break;
    }
  }
}

// The problems alone: a click on the category's picture.
void BM_GeneratorAlone(benchmark::State& state, int number, std::int32_t) {
  Click click;
  const Category& category = *FindCategory(number);
  for (auto _ : state) {
    CategoryClick(*click.ctx, category);
    benchmark::DoNotOptimize(click.ctx->store.count);
  }
}

const bool kRegistered = [] {
  for (const Category& category : Categories()) {
    if (category.buttons.empty()) continue;
    const std::string suffix = "/Category" + std::to_string(category.number);
    const std::int32_t count = category.buttons.front().count;
    benchmark::RegisterBenchmark(("BM_PrintRun" + suffix).c_str(), BM_PrintRun, category.number, count)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("BM_GeneratorAlone" + suffix).c_str(), BM_GeneratorAlone, category.number, count)
        ->Unit(benchmark::kMicrosecond);
  }
  return true;
}();

// The recording of a 999-sheet run of thirty additions a sheet in a problem collection with
// the answers on the sheet and on an answer sheet (1998 documents), as the run holds it between
// the layout and the device.
void BM_RecordingOfALongRun(benchmark::State& state) {
  Click click;
  DrillContext& ctx = *click.ctx;
  ctx.request.column_form = false;
  ctx.request.collection_form = true;
  ctx.request.separate_answer_sheet = true;
  ctx.request.sheets = 999;
  std::size_t bytes = 0, pictures = 0;
  int documents = 0;
  for (auto _ : state) {
    SheetRecorder recording(kA4.width, kA4.height);
    {
      const DeviceBinding bound(ctx, recording);
      if (CountButtonClick(ctx, *FindCategory(1), 30, BuiltSheetLayouts()) != RunRefusal::None) {
        state.SkipWithError("the run printed nothing");
        break;
      }
    }
    bytes = recording.MemoryBytes();
    documents = recording.Documents();
    pictures = 0;
    for (int i = 0; i < documents; ++i) pictures += recording.Pictures(i).size();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
  state.counters["documents"] = documents;
  state.counters["pictures"] = static_cast<double>(pictures);
}
BENCHMARK(BM_RecordingOfALongRun)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dotdrill
