/*
 * Prepares and opens the outputs of a print run in steps that share one Outputs. SetUpPage comes
 * first and yields the page size, ReserveOutputs then claims the destination and stages the trace,
 * and OpenOutput makes the backend once the run is accepted. For a printer, OpenOutput draws on
 * the QPrinter that SetUpPage left behind, so it cannot run without it.
 */
#include "app/print_outputs.h"

#include <QPageLayout>
#include <QPrinterInfo>
#include <QSize>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/qt/pdf_outputs.h"
#include "platform/qt/print_service.h"
#include "platform/qt/printable_area.h"

namespace dotdrill {

Outputs::~Outputs() {
  if (trace_fd >= 0) ::close(trace_fd);
}

std::optional<DeviceError> Outputs::CloseTrace(const std::string& path) {
  if (trace_fd < 0) return std::nullopt;
  const bool flushed = trace_stream->Flush();
  // Emptying trace_fd before the close keeps the destructor from closing the descriptor again and
  // lets a second call return with no error.
  const int fd = std::exchange(trace_fd, -1);
  if (!flushed) {
    ::close(fd);
    return ErrorFromErrno(DeviceFault::CannotWrite, path, trace_stream->Errno());
  }
  // A close can report a write error that the flush did not, so its result counts too.
  if (::close(fd) != 0) return ErrorFromErrno(DeviceFault::CannotWrite, path, errno);
  return std::nullopt;
}

std::optional<DeviceError> SetUpPage(const PrintOptions& o, Outputs& d, RunPage& page) {
  QSize area;
  if (o.printer) {
    // The service first, so that a service that is not running is not taken for a missing queue.
    if (auto error = qt::CheckPrintQueue(*o.printer)) return error;
    const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(*o.printer));
    if (info.isNull()) return DeviceError{DeviceFault::NoSuchPrinter, *o.printer, {}};
    d.qprinter = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    d.qprinter->setDocName(QStringLiteral("dotdrill"));
    // Landscape alone also applies the paper held in o.page; with neither option the printer keeps
    // its own page.
    if (o.paper_given || o.page.landscape) {
      const QPageLayout layout = o.page.Layout();
      d.qprinter->setPageSize(layout.pageSize());
      d.qprinter->setPageOrientation(layout.orientation());
    }
    if (o.dpi_given) d.qprinter->setResolution(o.page.dpi);
    // Measured last, since the area depends on the paper, orientation and resolution set above.
    area = qt::PrintableArea(*d.qprinter);
  } else {
    area = qt::PrintableArea(o.page);
  }
  page = RunPage{area.width(), area.height()};
  return std::nullopt;
}

std::optional<DeviceError> ReserveOutputs(const PrintOptions& o, Outputs& d) {
  if (o.png) {
    // The conditions here match those in OpenOutput, so the place reserved is the one opened.
    if (auto error = d.staged.ReserveDirectory(*o.png)) return error;
  } else if (!o.printer && (o.output || !o.page.pixels)) {
    if (auto error = d.staged.Reserve(o.output.value_or(kDefaultPrintOutput))) return error;
  }
  if (!o.trace) return std::nullopt;
  StagedFiles::Staged staged = d.staged.Stage(*o.trace);
  if (staged.error) return staged.error;
  d.trace_fd = staged.fd;
  d.trace_stream = std::make_unique<DescriptorStream>(d.trace_fd);
  return std::nullopt;
}

void OpenOutput(const PrintOptions& o, Outputs& d, const qt::JobTitles& titles) {
  if (o.printer) {
    d.backend = qt::MakePrintQueue(*d.qprinter, o.copies, titles);
    d.destination = "the printer " + *o.printer;
  } else if (o.png) {
    d.backend = qt::QtCanvas::ForPngPages(*o.png, o.page, &d.staged);
    d.destination = *o.png;
  } else if (o.output || !o.page.pixels) {
    const std::string path = o.output.value_or(kDefaultPrintOutput);
    d.backend = qt::MakePdfFile(path, o.page, &d.staged);
    d.destination = path;
  }
}

bool IsStandardOutput(const std::optional<std::string>& path) {
  if (!path) return false;
  const OutputPlace place = PlaceOf(*path);
  struct stat st;
  // Comparing device and inode recognises the file under any spelling of its path.
  return place.name.empty() && place.exists && ::fstat(STDOUT_FILENO, &st) == 0 && st.st_dev == place.device &&
         st.st_ino == place.inode;
}

}  // namespace dotdrill
