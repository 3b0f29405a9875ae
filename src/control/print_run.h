// One print run of a count-button click, shared by the window and the command line: the
// problems are generated and laid out once into a recording, the recording is checked, and only
// a sheet that can be used is played onto the device. The outcome is a typed value that each
// front end words for itself. Single-threaded.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <vector>

#include "context/drill_context.h"
#include "control/category_table.h"
#include "control/request_chain.h"
#include "control/run_refusal.h"
#include "platform/device_error.h"
#include "platform/sheet_check.h"

namespace dotdrill {

enum class RunStatus {
  Printed,    // every document reached the device
  Refused,    // nothing was sent: see RunOutcome::refusal
  Failed,     // the device failed: see RunOutcome::error and how many documents went before
  Cancelled,  // the caller stopped the run between documents: see how many went before
};

struct RunOutcome {
  RunStatus status = RunStatus::Printed;
  RunRefusal refusal = RunRefusal::None;
  int documents = 0;  // documents the run laid out
  int sent = 0;       // documents played onto the device and finished there
  std::vector<SheetFault> faults;  // of a refusal for the page or soundness: the first few
  std::optional<DeviceError> error;
};

// Called after each document the device finished, with the documents finished so far and the
// run's total; returning false stops the run before the next document.
using RunProgress = std::function<bool(int sent, int total)>;

// The page the run lays out on, in device pixels (the device's printable area).
struct RunPage {
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// A click laid out and checked but not yet played: the first half of a print run, for a front end
// that shows the documents, or asks where they go, before anything is written.
struct LaidOutRun {
  // Refused (nothing to play), or Printed with nothing sent yet and `documents` to play.
  RunOutcome outcome;
  // The documents, when the run was accepted.
  std::unique_ptr<SheetRecorder> recording;

  bool Accepted() const { return outcome.status != RunStatus::Refused; }
};

// Generates the problems of the click and lays every sheet out once on `page` into a recording
// (writing the trace to `trace` as it goes, when given), then checks the recording: the outcome
// is Refused when the request or the recording cannot print.
LaidOutRun LayOutRun(DrillContext& ctx, const Category& category, std::int32_t count,
                     const SheetLayoutTable& layouts, RunPage page, std::ostream* trace = nullptr);

// Which documents of a run are played, by index in the run (from 0); unset: every one.
using DocumentSelection = std::function<bool(int document)>;

// Plays an accepted run onto `device` document by document, the documents `selected` keeps,
// stopping at the device's first failure or when `progress` says so; the outcome counts the
// documents played (`documents`) and those sent.
RunOutcome PlayRun(const LaidOutRun& run, Canvas& device, const RunProgress& progress = {},
                   const DocumentSelection& selected = {});

// The device a run plays onto, opened only once its recording is accepted: the device (null for a
// trace alone), or the error that kept it from opening. `documents` is the run's total.
struct OpenedDevice {
  Canvas* device = nullptr;
  std::optional<DeviceError> error;
};
struct DeviceOnAcceptance {
  std::function<OpenedDevice(int documents)> open;
};

// A count-button click on `category` with `count` problems per sheet, laid out on `page`:
// generates the problems, lays out every sheet once into a recording (writing the run's trace
// to `trace` as it goes, when given), refuses the run when the request or the recording cannot
// print, and otherwise plays the recording onto `device` document by document. `device` may
// be null (a trace alone); its page size is not asked for.
RunOutcome PrintRun(DrillContext& ctx, const Category& category, std::int32_t count,
                    const SheetLayoutTable& layouts, RunPage page, Canvas* device, std::ostream* trace = nullptr,
                    const RunProgress& progress = {});

// The same, with the device opened by `device.open` after the run was accepted and before its
// first document is played, so that a refused run opens no output at all. An error of the
// opening, or one the opened device reports before its first document, fails the run with
// nothing sent.
RunOutcome PrintRun(DrillContext& ctx, const Category& category, std::int32_t count,
                    const SheetLayoutTable& layouts, RunPage page, const DeviceOnAcceptance& device,
                    std::ostream* trace = nullptr, const RunProgress& progress = {});

}  // namespace dotdrill
