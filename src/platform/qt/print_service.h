// The system's print service (CUPS), spoken to directly through libcups so that every job's
// acceptance is known: whether a queue exists and takes jobs, and the submission of one PDF
// file as one job, which returns the job's id or the service's reason for refusing it.
// Blocking calls; single-threaded.
#pragma once

#include <optional>
#include <string>

#include "platform/device_error.h"

namespace dotdrill::qt {

// Nothing when the queue exists and accepts jobs; otherwise NoSuchPrinter, JobRefused (a queue
// that rejects jobs) or ServiceNotRunning, with the service's reason.
std::optional<DeviceError> CheckPrintQueue(const std::string& queue);

struct SubmittedJob {
  int id = 0;  // the service's job id, when accepted
  std::optional<DeviceError> error;
};

// Submits the PDF file at `path` as one job titled `title` on `queue`.
SubmittedJob SubmitPdfJob(const std::string& queue, const std::string& path, const std::string& title);

}  // namespace dotdrill::qt
