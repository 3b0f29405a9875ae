// A full print run into a PDF file: 10 sheets of 30 problems of the first addition category,
// with answers, on A4 at 600 dpi. Reports the size of the file written.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QFileInfo>
#include <memory>

#include "control/category_table.h"
#include "control/request_chain.h"
#include "platform/qt/pdf_outputs.h"
#include "platform/qt/qt_canvas.h"

namespace {

QGuiApplication& App() {
  static int argc = 1;
  static char name[] = "pdf_run_bench";
  static char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Never destroyed: destroyed among the exit handlers, after Qt's own global objects, it would
  // crash removing the application fonts (the printers register the built-in face).
  static QGuiApplication* const app = new QGuiApplication(argc, argv);
  return *app;
}

void BM_TenSheetsOfThirtyToPdf(benchmark::State& state) {
  App();
  QTemporaryDir dir;
  const std::string path = dir.filePath("run.pdf").toStdString();
  dotdrill::RandomSource random(7);
  auto ctx = std::make_unique<dotdrill::DrillContext>(random);
  const dotdrill::Category* category = dotdrill::FindCategory(1);
  qint64 bytes = 0;
  for (auto _ : state) {
    auto pdf = dotdrill::qt::MakePdfFile(path, dotdrill::qt::PageSetup{});
    ctx->canvas = pdf.get();
    ctx->request.sheets = 10;
    ctx->request.answers_on_sheet = true;
    const auto result = dotdrill::CountButtonClick(*ctx, *category, 30, dotdrill::BuiltSheetLayouts());
    if (result != dotdrill::RunRefusal::None || !pdf->Finish()) {
      state.SkipWithError("the run did not print");
      break;
    }
    bytes = QFileInfo(QString::fromStdString(path)).size();
  }
  state.counters["pdf_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_TenSheetsOfThirtyToPdf)->Unit(benchmark::kMillisecond);

}  // namespace
