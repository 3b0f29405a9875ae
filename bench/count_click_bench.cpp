// What a teacher waits for after a click on a count button of the two largest multiplication
// categories: from the click (generator, print control, geometry) to the first page handed to
// the printer, the end of its first document. The printer draws nothing, so the figure is the
// program's own share.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

#include "context/drill_context.h"
#include "control/category_table.h"
#include "control/request_chain.h"
#include "platform/printer.h"
#include "printers/sheet_printers.h"

namespace dotdrill {
namespace {

using Clock = std::chrono::steady_clock;

// A page of 4800 x 6800 device pixels that notes when its first document ends.
class FirstPageClock final : public Printer {
 public:
  void BeginDoc() override {}
  void EndDoc() override {
    if (!first_page_) first_page_ = Clock::now();
  }
  std::int32_t PageWidth() override { return 4800; }
  std::int32_t PageHeight() override { return 6800; }
  void StretchDraw(const Rect&, Picture) override {}
  void SetPenWidth(std::int32_t) override {}
  void MoveTo(std::int32_t, std::int32_t) override {}
  void LineTo(std::int32_t, std::int32_t) override {}
  void SetFontHeight(std::int32_t) override {}
  void TextOut(std::int32_t, std::int32_t, std::string_view) override {}

  std::optional<Clock::time_point> first_page_;
};

// One click on the count button `count` of category `number`, the form and answer boxes as
// given, on a context that has served clicks before (as the window's does).
void BM_CountClickToFirstPage(benchmark::State& state, int number, bool horizontal) {
  RandomSource random(1);
  auto ctx = std::make_unique<DrillContext>(random);
  ctx->request.column_form = !horizontal;
  ctx->request.horizontal_form = horizontal;
  ctx->request.answers_on_sheet = true;
  const Category& category = *FindCategory(number);
  const auto count = static_cast<std::int32_t>(state.range(0));
  for (auto _ : state) {
    FirstPageClock printer;
    DeviceBinding binding(*ctx, printer);
    const Clock::time_point start = Clock::now();
    const ChainResult result = CountButtonClick(*ctx, category, count, BuiltSheetPrinters());
    if (result != ChainResult::Ran || !printer.first_page_) {
      state.SkipWithError("the click printed nothing");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(*printer.first_page_ - start).count());
  }
}

BENCHMARK_CAPTURE(BM_CountClickToFirstPage, Image37Click_column, 37, false)
    ->Arg(20)->Iterations(6)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CountClickToFirstPage, Image43Click_column, 43, false)
    ->Arg(20)->Iterations(6)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CountClickToFirstPage, Image43Click_horizontal, 43, true)
    ->Arg(6)->Iterations(6)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dotdrill
