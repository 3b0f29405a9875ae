// What a teacher waits for after a click on a count button: from the click (generator, print
// control, geometry) to the first page handed to the printer, the end of its first document. The
// printer draws nothing, so the figure is the program's own share. Every count button of every
// category, in the column form (the collection form for the buttons shown only with it), and
// the horizontal form of the largest multiplication category; the target is 100 ms each.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "context/drill_context.h"
#include "control/category_table.h"
#include "control/request_chain.h"
#include "platform/null_canvas.h"
#include "sheets/sheet_layouts.h"

namespace dotdrill {
namespace {

using Clock = std::chrono::steady_clock;

// A page of 4800 x 6800 device pixels that notes when its first document ends.
class FirstPageClock final : public NullCanvas {
 public:
  FirstPageClock() : NullCanvas(4800, 6800) {}
  void EndDoc() override {
    if (!first_page_) first_page_ = Clock::now();
  }

  std::optional<Clock::time_point> first_page_;
};

enum class Form { Column, Horizontal, Collection };

// One click on the count button `count` of category `number`, the form as given and the answers
// on the sheet, on a context that has served clicks before (as the window's does).
void BM_CountClickToFirstPage(benchmark::State& state, int number, Form form) {
  RandomSource random(1);
  auto ctx = std::make_unique<DrillContext>(random);
  ctx->request.column_form = form == Form::Column;
  ctx->request.horizontal_form = form == Form::Horizontal;
  ctx->request.collection_form = form == Form::Collection;
  ctx->request.answers_on_sheet = true;
  const Category& category = *FindCategory(number);
  const auto count = static_cast<std::int32_t>(state.range(0));
  for (auto _ : state) {
    FirstPageClock printer;
    DeviceBinding binding(*ctx, printer);
    const Clock::time_point start = Clock::now();
    const RunRefusal result = CountButtonClick(*ctx, category, count, BuiltSheetLayouts());
    if (result != RunRefusal::None || !printer.first_page_) {
      state.SkipWithError("the click printed nothing");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(*printer.first_page_ - start).count());
  }
}

const bool kRegistered = [] {
  for (const Category& category : Categories()) {
    for (const CountButton& button : category.buttons) {
      const Form form = OnlyWithCollection(category, button) ? Form::Collection : Form::Column;
      const std::string name = "BM_CountClickToFirstPage/Category" + std::to_string(category.number) +
                               (form == Form::Collection ? "_collection" : "_column");
      benchmark::RegisterBenchmark(name.c_str(), BM_CountClickToFirstPage, category.number, form)
          ->Arg(button.count)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
    }
  }
  benchmark::RegisterBenchmark("BM_CountClickToFirstPage/Category43_horizontal", BM_CountClickToFirstPage, 43,
                               Form::Horizontal)
      ->Arg(6)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace
}  // namespace dotdrill
