// The device side of the Qt canvas, private to the backend: what a document's beginning and end,
// and the end of the whole output, mean for one kind of output (a directory of PNG pages or a
// QPrinter), and the makers of each. The painter is the canvas's.
#pragma once

#include <QSize>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/device_error.h"
#include "platform/staged_files.h"
#include "platform/qt/page_setup.h"
#include "platform/qt/qt_canvas.h"

class QPainter;
class QPrinter;

namespace dotdrill::qt {

class CanvasTarget {
 public:
  virtual ~CanvasTarget() = default;
  // A failure found while setting the target up, or nothing.
  virtual std::optional<DeviceError> SetupError() const { return std::nullopt; }
  // The printable area in device pixels.
  virtual QSize PageSize() const = 0;
  // Starts a document: on success the painter is active on its page.
  virtual bool Begin(QPainter& painter, DeviceError& error) = 0;
  virtual bool End(QPainter& painter, DeviceError& error) = 0;
  // After the last document.
  virtual bool Finish(QPainter& painter, DeviceError& error) = 0;
  // After a failure, or when the output is dropped without Finish(): leave nothing half-written.
  virtual void Abandon(QPainter& painter);
  // Makes the page of the open document able to show colour, keeping what is drawn on it; the
  // painter is active on the page afterwards, with its settings to be set again. The page of a
  // PDF or a printer shows colour as it is.
  virtual bool UseColour(QPainter& /*painter*/, DeviceError& /*error*/) { return true; }
  virtual std::vector<std::string> Files() const { return {}; }
  // Whether the canvas paints each document on a thread of Qt's thread pool (qt_canvas_pool.h):
  // a page image does, so that Qt's large fills and conversions on it never wait for threads
  // that cannot start.
  virtual bool PaintsOnPoolThread() const { return false; }
};

// One PNG page per document in `directory`, staged in `staging`: a printable area of `size`
// with `margin` pixels of white on each side, stating `dpi` as its resolution.
std::unique_ptr<CanvasTarget> MakePngPagesTarget(const std::string& directory, QSize size, std::int32_t margin,
                                                 std::int32_t dpi,
                                                 StagedFiles& staging);
// The documents go to `printer`, borrowed, as `jobs` says.
std::unique_ptr<CanvasTarget> MakePrinterTarget(QPrinter& printer, PrinterJobs jobs);

}  // namespace dotdrill::qt
