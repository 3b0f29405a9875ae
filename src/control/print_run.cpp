#include "control/print_run.h"

#include <ostream>

#include "platform/recording_canvas.h"

namespace dotdrill {
namespace {

// A refused run names a few of its faults; the first one already shows the sheet is unusable.
// The search stops after kFaultsSought, which on a page too small still reaches the empty
// rectangles of the first documents (each document lists them before its overlaps).
constexpr std::size_t kFaultsKept = 8;
constexpr std::size_t kFaultsSought = 256;

RunOutcome Refused(RunRefusal refusal, int documents, std::vector<SheetFault> faults = {}) {
  RunOutcome outcome;
  outcome.status = RunStatus::Refused;
  outcome.refusal = refusal;
  outcome.documents = documents;
  outcome.faults = std::move(faults);
  return outcome;
}

// The run's verdict on its recording: a picture without room means the page is too small for
// the sheet; a picture over another or off the page means the sheet cannot be used as laid out.
std::optional<RunRefusal> Verdict(const std::vector<SheetFault>& faults) {
  if (faults.empty()) return std::nullopt;
  for (const SheetFault& f : faults)
    if (f.kind == SheetFaultKind::Degenerate) return RunRefusal::PageTooSmall;
  return RunRefusal::Unsound;
}

}  // namespace

LaidOutRun LayOutRun(DrillContext& ctx, const Category& category, std::int32_t count,
                     const SheetLayoutTable& layouts, RunPage page, std::ostream* trace) {
  // Lay out once, into the recording; the trace, when asked for, is written as the layout goes.
  LaidOutRun run;
  run.recording = std::make_unique<SheetRecorder>(page.width, page.height);
  SheetRecorder& recording = *run.recording;
  RunRefusal refusal;
  if (trace) {
    RecordingCanvas tracer(recording);
    tracer.StreamTo(*trace);
    const DeviceBinding bound(ctx, tracer, &tracer, &recording);
    refusal = CountButtonClick(ctx, category, count, layouts);
  } else {
    const DeviceBinding bound(ctx, recording, nullptr, &recording);
    refusal = CountButtonClick(ctx, category, count, layouts);
  }
  const int documents = recording.Documents();
  if (refusal != RunRefusal::None) {
    run.outcome = Refused(refusal, documents);
    run.recording.reset();
    return run;
  }

  // Degenerate pictures are looked for over the whole run first, so that a page too small is
  // said as such even where its crowded pictures also cover each other.
  std::vector<SheetFault> faults = CheckSheets(recording, kFaultsSought);
  if (const auto refusal = Verdict(faults)) {
    std::vector<SheetFault> kept;
    for (const SheetFault& f : faults)
      if (*refusal != RunRefusal::PageTooSmall || f.kind == SheetFaultKind::Degenerate) kept.push_back(f);
    if (kept.size() > kFaultsKept) kept.resize(kFaultsKept);
    run.outcome = Refused(*refusal, documents, std::move(kept));
    run.recording.reset();
    return run;
  }
  run.outcome.documents = documents;
  return run;
}

RunOutcome PlayRun(const LaidOutRun& run, Canvas& device, const RunProgress& progress,
                   const DocumentSelection& selected) {
  RunOutcome outcome = run.outcome;
  if (!run.Accepted() || !run.recording) return outcome;
  std::vector<int> played;
  for (int i = 0; i < run.outcome.documents; ++i)
    if (!selected || selected(i)) played.push_back(i);
  const int documents = static_cast<int>(played.size());
  outcome.documents = documents;
  for (int n = 0; n < documents; ++n) {
    run.recording->PlayDocument(played[n], device);
    if (auto error = device.Error()) {
      outcome.status = RunStatus::Failed;
      outcome.error = std::move(error);
      return outcome;
    }
    outcome.sent = n + 1;
    if (progress && !progress(outcome.sent, documents) && outcome.sent < documents) {
      outcome.status = RunStatus::Cancelled;
      return outcome;
    }
  }
  return outcome;
}

RunOutcome PrintRun(DrillContext& ctx, const Category& category, std::int32_t count,
                    const SheetLayoutTable& layouts, RunPage page, Canvas* device, std::ostream* trace,
                    const RunProgress& progress) {
  return PrintRun(ctx, category, count, layouts, page,
                  DeviceOnAcceptance{[device](int) { return OpenedDevice{device, std::nullopt}; }}, trace, progress);
}

RunOutcome PrintRun(DrillContext& ctx, const Category& category, std::int32_t count,
                    const SheetLayoutTable& layouts, RunPage page, const DeviceOnAcceptance& opener,
                    std::ostream* trace, const RunProgress& progress) {
  const LaidOutRun run = LayOutRun(ctx, category, count, layouts, page, trace);
  if (!run.Accepted()) return run.outcome;
  RunOutcome outcome = run.outcome;
  OpenedDevice opened = opener.open ? opener.open(outcome.documents) : OpenedDevice{};
  if (!opened.error && opened.device) opened.error = opened.device->Error();
  if (opened.error) {
    outcome.status = RunStatus::Failed;
    outcome.error = std::move(opened.error);
    return outcome;
  }
  if (!opened.device) {
    outcome.sent = outcome.documents;
    return outcome;
  }
  return PlayRun(run, *opened.device, progress);
}

}  // namespace dotdrill
