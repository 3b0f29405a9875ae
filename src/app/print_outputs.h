// The outputs of one `dotdrill print` run: the page it is laid out on, the files it stages (the
// trace from the start of the layout, the PDF or the PNG pages only once the run was accepted),
// the QPrinter of a print queue and the Qt backend that draws on the output.
#pragma once

#include <QPrinter>

#include <memory>
#include <optional>
#include <string>

#include "app/print_options.h"
#include "control/print_run.h"
#include "platform/descriptor_stream.h"
#include "platform/output_canvas.h"
#include "platform/qt/qt_canvas.h"
#include "platform/staged_files.h"

namespace dotdrill {

// What a run opens, or none of it for a trace alone; closed and removed, unless committed, when
// it goes.
struct Outputs {
  StagedFiles staged;  // first: the others write into its files
  int trace_fd = -1;
  std::unique_ptr<DescriptorStream> trace_stream;
  std::unique_ptr<QPrinter> qprinter;
  std::unique_ptr<OutputCanvas> backend;
  std::string destination;  // for the report line

  Outputs() = default;
  Outputs(const Outputs&) = delete;
  Outputs& operator=(const Outputs&) = delete;
  ~Outputs();

  // Completes the trace file; the error, if any.
  std::optional<DeviceError> CloseTrace(const std::string& path);
};

// The printable area the run is laid out on. For a print queue the service is asked once
// whether the queue is there and takes jobs, and its QPrinter is set up with the paper,
// orientation and resolution asked for; nothing is opened or sent.
std::optional<DeviceError> SetUpPage(const PrintOptions& o, Outputs& d, RunPage& page);

// Finds an output that cannot be written before the run does its work, without creating
// anything; then stages the trace file, which the layout writes as it goes.
std::optional<DeviceError> ReserveOutputs(const PrintOptions& o, Outputs& d);

// Opens the output of an accepted run: the PDF file, the PNG directory or the print queue, whose
// jobs `titles` names (the backend reports its own setup error), or nothing for a trace alone.
void OpenOutput(const PrintOptions& o, Outputs& d, const qt::JobTitles& titles);

// Whether `path` is written in place and is the file standard output goes to (--output
// /dev/stdout): the report line would then land in the middle of the output.
bool IsStandardOutput(const std::optional<std::string>& path);

}  // namespace dotdrill
