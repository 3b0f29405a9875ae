// What `dotdrill print` says: a refused run, a device error (and, for a print queue, which
// documents had been sent when it came), and the report line of a run that went through, each
// in the command line's words.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/print_options.h"
#include "app/print_outputs.h"
#include "control/print_run.h"

namespace dotdrill {

// A device error in the command line's words, one line.
std::string Describe(const DeviceError& e);

// An output that names something no file may replace (a directory, a socket) is a usage error;
// every other device error is a failure.
int ExitStatusOf(const DeviceError& e);

// Why the run was refused, ending in "nothing was printed"; nothing when it was not. `page` is
// the printable area it was laid out on.
std::optional<std::string> RefusalMessage(const RunOutcome& run, int category_number, Form form, const RunPage& page);

// The error of a run that failed after it began. Print jobs cannot be taken back, so for a print
// queue it says which of the run's `documents` had been sent (`jobs`).
std::string FailureMessage(const DeviceError& error, const std::optional<std::string>& printer,
                           const std::vector<int>& jobs, int documents);

// The report of a run whose `documents` are all in place: where they went (the jobs of a print
// queue, and why they wait if they do) and where the trace is. Nothing when an output is
// standard output, where the line would land in the middle of it.
void WriteReport(std::ostream& out, const PrintOptions& o, const Outputs& outputs, int documents);

}  // namespace dotdrill
