// The sheet check on its own: one recorded run of the largest sheet (thirty multiplications of
// category 43 in a collection, answers on the sheet and on an answer sheet, A4 at 600 dpi), and
// a document of 1,500 distinct pictures in rows of 50 that a glyph three times drawn repeats.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "control/request_chain.h"
#include "platform/sheet_check.h"

namespace {

using namespace dotdrill;

void BM_CheckRecordedRun(benchmark::State& state) {
  RandomSource random(1);
  auto ctx = std::make_unique<DrillContext>(random);
  ctx->request.column_form = false;
  ctx->request.collection_form = true;
  ctx->request.answers_on_sheet = true;
  ctx->request.separate_answer_sheet = true;
  SheetRecorder recorder(4961, 7016);
  {
    const DeviceBinding bound(*ctx, recorder);
    CountButtonClick(*ctx, *FindCategory(43), 30, BuiltSheetLayouts());
  }
  std::size_t pictures = 0;
  for (int i = 0; i < recorder.Documents(); ++i) pictures += recorder.Pictures(i).size();
  for (auto _ : state) benchmark::DoNotOptimize(CheckSheets(recorder).size());
  state.counters["pictures"] = static_cast<double>(pictures);
}
BENCHMARK(BM_CheckRecordedRun)->Unit(benchmark::kMicrosecond);

void BM_CheckCrowdedDocument(benchmark::State& state) {
  std::vector<DrawnPicture> pictures;
  for (std::int32_t row = 0; row < 30; ++row)
    for (std::int32_t col = 0; col < 50; ++col) {
      const DrawnPicture d{col * 90, row * 200, col * 90 + 85, row * 200 + 120, DigitPicture(col % 10)};
      for (int times = 0; times < 3; ++times) pictures.push_back(d);
    }
  std::vector<SheetFault> faults;
  for (auto _ : state) {
    faults.clear();
    FindPictureFaults(pictures, 4961, 7016, 0, faults);
    benchmark::DoNotOptimize(faults.size());
  }
}
BENCHMARK(BM_CheckCrowdedDocument)->Unit(benchmark::kMicrosecond);

}  // namespace
