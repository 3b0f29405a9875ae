// The print service's side of a run to a queue, without the documents' own making: one job
// document, ready in memory, handed to a PrintSession as each of a run's jobs, whose answers are
// taken as a print run takes them (those that have come before each job is handed over, the rest
// at the end). Needs a
// print queue that takes jobs: DOTDRILL_BENCH_PRINTER names it and DOTDRILL_BENCH_DOCUMENT is the
// PDF to send; bench/scripts/queue_run.sh sets both on a print service of its own. Without them
// the benchmark is skipped.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>

#include <cstdlib>
#include <string>

#include "platform/qt/print_service.h"

namespace {

void BM_JobsThroughOneSession(benchmark::State& state) {
  const char* queue = std::getenv("DOTDRILL_BENCH_PRINTER");
  const char* path = std::getenv("DOTDRILL_BENCH_DOCUMENT");
  if (!queue || !path) {
    state.SkipWithError("set DOTDRILL_BENCH_PRINTER and DOTDRILL_BENCH_DOCUMENT (bench/scripts/queue_run.sh)");
    return;
  }
  QFile file(QString::fromLocal8Bit(path));
  if (!file.open(QIODevice::ReadOnly)) {
    state.SkipWithError("cannot read DOTDRILL_BENCH_DOCUMENT");
    return;
  }
  const QByteArray pdf = file.readAll();
  // What a sheet's job carries from the command line.
  dotdrill::qt::JobOptions job;
  job.title = "0.□ + 0.□ = 0.□ 30問 1/100";
  job.media = "iso_a4_210x297mm";
  job.sides = "one-sided";
  job.color_mode = "color";
  const int jobs = static_cast<int>(state.range(0));
  for (auto _ : state) {
    dotdrill::qt::PrintSession session(queue);
    int accepted = 0;
    for (int i = 0; i <= jobs; ++i) {
      while (const auto answer = i < jobs ? session.Poll() : session.Await()) {
        if (answer->error) {
          state.SkipWithError(("job " + std::to_string(accepted + 1) + " was not taken: " + answer->error->reason).c_str());
          return;
        }
        ++accepted;
      }
      if (i < jobs) session.Post(pdf, job);
    }
    if (accepted != jobs) state.SkipWithError("not every job was answered");
  }
  state.counters["jobs"] = jobs;
  state.counters["pdf_bytes"] = static_cast<double>(pdf.size());
}
// One run per process: the service keeps every job, and holds at most 500 active ones, so the
// script empties the queue between runs.
BENCHMARK(BM_JobsThroughOneSession)->Arg(300)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
