#include "app/print_command.h"

#include <memory>
#include <optional>
#include <string>
#include <ostream>
#include <utility>

#include "app/command_args.h"
#include "app/command_line.h"
#include "app/command_qt.h"
#include "app/print_outputs.h"
#include "app/print_report.h"
#include "context/drill_context.h"
#include "control/category_table.h"
#include "control/print_run.h"
#include "control/run_documents.h"
#include "platform/descriptor_stream.h"
#include "wording/window_messages.h"

namespace dotdrill {

int Print(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
          const SheetLayoutTable& layouts) {
  PrintOptions o;
  if (const auto status = ReadCommand(PrintDeclaration(), args, o, out, err)) return *status;
  if (const auto error = CheckOptions(o)) return Usage(err, *error);
  if (const auto error = CollisionError(o)) return Usage(err, *error);
  const Category& category = *o.category;
  if (const auto error = CountError(category, *o.count, o.form)) return Usage(err, *error);

  // A seeded source, so that --seed reproduces a run; without it the clock chooses the seed.
  auto random = std::make_unique<RandomSource>(o.seed.value_or(ClockSeed()));
  auto ctx = std::make_unique<DrillContext>(*random);
  RequestState& r = ctx->request;
  r = o.request;
  r.column_form = o.form == Form::Column;
  r.horizontal_form = o.form == Form::Horizontal;
  r.collection_form = o.form == Form::Collection;
  r.answers_on_sheet = o.answers;
  r.separate_answer_sheet = o.answer_sheet;
  r.header = o.header;
  r.red_answers = o.red_answers;
  r.working = o.working;
  r.sheets = o.sheets;

  const QuietQt quiet;
  // PNG pages and print queues are drawn by Qt; a PDF file or a trace alone needs no
  // QGuiApplication, and starting one would cost more than the drawing.
  std::optional<GuiApplication> gui;
  if (o.png || o.printer) gui.emplace();
  Outputs outputs;
  auto cannot_start = [&](const DeviceError& error) {
    return ExitStatusOf(error) == kExitUsage ? Usage(err, Describe(error)) : Failure(err, Describe(error));
  };
  RunPage page;
  if (const auto error = SetUpPage(o, outputs, page)) return cannot_start(*error);
  if (const auto error = ReserveOutputs(o, outputs)) return cannot_start(*error);

  // The run is laid out once, the trace written as it goes, and checked; only a run that can be
  // used opens its output (the trace is complete by then, so a trace that could not be written
  // sends nothing) and is played onto it.
  const DeviceOnAcceptance open{[&](int) -> OpenedDevice {
    if (o.trace)
      if (auto error = outputs.CloseTrace(*o.trace)) return OpenedDevice{nullptr, std::move(error)};
    // Each job is titled as the window titles it: the count button's name, the sheet's number
    // and what the document is.
    OpenOutput(o, outputs, [&category, count = *o.count, request = r](int document) {
      return JobTitle(category, count, DocumentOfRun(request, document));
    });
    return OpenedDevice{outputs.backend.get(), std::nullopt};
  }};
  const RunOutcome run = PrintRun(*ctx, category, *o.count, layouts, page, open, outputs.trace_stream.get());

  if (const auto refused = RefusalMessage(run, category.number, o.form, page)) return Usage(err, *refused);

  // Everything the run wrote is put in place together, or nothing is: an earlier run's files
  // stay as they were when any part of this one fails.
  auto failed = [&](const DeviceError& error) {
    const std::vector<int> jobs = o.printer && outputs.backend ? outputs.backend->JobIds() : std::vector<int>{};
    const std::string message = FailureMessage(error, o.printer, jobs, run.documents);
    return ExitStatusOf(error) == kExitUsage ? Usage(err, message) : Failure(err, message);
  };
  if (run.status == RunStatus::Failed) return failed(*run.error);
  if (outputs.backend && !outputs.backend->Finish()) return failed(*outputs.backend->Error());
  if (const auto error = outputs.staged.Commit()) return failed(*error);
  WriteReport(out, o, outputs, run.documents);
  // The files are in place now: a report line that cannot be written says so, and that they
  // were written, rather than fail the run as if they had not been.
  if (!out.flush()) {
    const auto* stream = dynamic_cast<const DescriptorStream*>(&out);
    const std::string reason = stream && stream->Errno() ? ": " + stream->Reason() : std::string();
    err << "dotdrill: the sheets were written, but the report cannot be written to standard output" << reason
        << "\n";
    return kExitPrintedUnreported;
  }
  return kExitOk;
}

}  // namespace dotdrill
