// The QPrinter target: the documents go to a borrowed QPrinter (a printer through Qt's print
// support, a file it prints into, or Qt's print preview), one job per document or all in one,
// with the printer's state read after each job to tell a refusal or a cancel.
#include <QPainter>
#include <QPrinter>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/qt/canvas_target.h"

namespace dotdrill::qt {
namespace {

// Why the file at `path` cannot be written, found without creating it: the file itself when it
// exists, otherwise its directory.
DeviceError FileNotWritable(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::string directory = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  struct stat st;
  const bool exists = ::stat(path.c_str(), &st) == 0;
  int reason = 0;
  if (!exists && errno != ENOENT)
    reason = errno;  // a path through something that is not a directory, a loop of links
  else if (exists && S_ISDIR(st.st_mode))
    reason = EISDIR;
  else if (exists ? ::access(path.c_str(), W_OK) != 0 : ::access(directory.c_str(), W_OK | X_OK) != 0)
    reason = errno;
  if (reason == 0) return DeviceError{DeviceFault::CannotCreate, path, {}};
  return ErrorFromErrno(DeviceFault::CannotCreate, path, reason);
}

class PrinterTarget final : public CanvasTarget {
 public:
  PrinterTarget(QPrinter& printer, PrinterJobs jobs) : printer_(printer), jobs_(jobs) {
    printer_.setFullPage(false);
    if (!printer_.isValid()) setup_error_ = DeviceError{DeviceFault::NoSuchPrinter, Name().toStdString(), {}};
  }

  std::optional<DeviceError> SetupError() const override { return setup_error_; }
  QSize PageSize() const override { return QSize(printer_.width(), printer_.height()); }

  bool Begin(QPainter& painter, DeviceError& error) override {
    if (painter.isActive()) {  // one job: the next document is the next page
      if (!printer_.newPage()) return Failed(error, DeviceFault::CannotWrite);
      return true;
    }
    if (!painter.begin(&printer_)) {
      // A printer set up to print into a file fails here when the file cannot be made: that is
      // the file's fault, with the system's reason, not a printer refusing the job.
      if (!printer_.outputFileName().isEmpty()) {
        error = FileNotWritable(printer_.outputFileName().toStdString());
        return false;
      }
      return Failed(error, DeviceFault::JobRefused);
    }
    return true;
  }

  bool End(QPainter& painter, DeviceError& error) override {
    if (jobs_ == PrinterJobs::AllInOne) return true;
    painter.end();
    return Checked(error);
  }

  bool Finish(QPainter& painter, DeviceError& error) override {
    if (painter.isActive()) painter.end();
    return Checked(error);
  }

  void Abandon(QPainter& painter) override {
    if (painter.isActive()) {
      printer_.abort();
      painter.end();
    }
  }

 private:
  bool Checked(DeviceError& error) {
    if (printer_.printerState() == QPrinter::Error) return Failed(error, DeviceFault::JobRefused);
    if (printer_.printerState() == QPrinter::Aborted) return Failed(error, DeviceFault::Cancelled);
    return true;
  }

  QString Name() const {
    return printer_.printerName().isEmpty() ? printer_.outputFileName() : printer_.printerName();
  }

  bool Failed(DeviceError& error, DeviceFault fault) {
    error = DeviceError{fault, Name().toStdString(), {}};
    return false;
  }

  QPrinter& printer_;
  PrinterJobs jobs_;
  std::optional<DeviceError> setup_error_;
};

}  // namespace

std::unique_ptr<CanvasTarget> MakePrinterTarget(QPrinter& printer, PrinterJobs jobs) {
  return std::make_unique<PrinterTarget>(printer, jobs);
}

}  // namespace dotdrill::qt
