// Why print jobs that the print service accepted do not print: the printer is stopped, jobs are
// held, or the service stopped jobs it could not print. A value the print service fills in and
// each front end words for itself.
#pragma once

#include <string>

namespace dotdrill {

struct JobsWaiting {
  enum class Why {
    PrinterStopped,  // the queue is stopped (cupsdisable, or the printer failed)
    JobsHeld,        // jobs wait for their release (job-hold-until)
    JobsStopped,     // the service stopped or aborted jobs it could not print
  };
  Why why = Why::PrinterStopped;
  int jobs = 0;         // of the run's jobs, those held or stopped; for a stopped printer, all of them
  int of = 0;           // the run's jobs asked about
  std::string message;  // the queue's state message (the reason of cupsdisable -r); may be empty

  friend bool operator==(const JobsWaiting&, const JobsWaiting&) = default;
};

}  // namespace dotdrill
