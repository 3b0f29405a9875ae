#include "platform/qt/qt_printer.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <limits>

#include "platform/qt/canvas_text.h"
#include "platform/qt/picture_images.h"

namespace dotdrill::qt {
namespace {

// The one place where the canvas's plain values become Qt's.
QRect ToQRect(const Rect& r) {
  return QRect(QPoint(r.left, r.top), QSize(r.right - r.left, r.bottom - r.top));
}
QPoint ToQPoint(std::int32_t x, std::int32_t y) { return QPoint(x, y); }
QString ToQString(std::string_view utf8) { return QString::fromUtf8(utf8.data(), qsizetype(utf8.size())); }
std::string ToString(const QString& text) { return text.toStdString(); }

// The error of a failed file operation: Qt's reason for it, which for a system error is the
// system's own text, so a full disk is recognised by that text.
DeviceError FileError(DeviceFault fault, const QString& target, const QFileDevice& file) {
  DeviceError error{fault, ToString(target), ToString(file.errorString())};
  if (error.reason == std::strerror(ENOSPC) || error.reason == std::strerror(EDQUOT)) error.fault = DeviceFault::NoSpace;
  return error;
}

// A rectangle worth painting: right of its left edge and below its top, and not wider or taller
// than an int can say (the edges are 32-bit, their difference may not be).
bool Paintable(const Rect& r) {
  const std::int64_t w = std::int64_t(r.right) - r.left, h = std::int64_t(r.bottom) - r.top;
  return w > 0 && h > 0 && w <= std::numeric_limits<int>::max() && h <= std::numeric_limits<int>::max();
}

}  // namespace

// The device side of the backend: what a document's beginning and end, and the end of the
// whole output, mean for one kind of target. The painter belongs to QtPrinter.
class QtPrinter::Target {
 public:
  virtual ~Target() = default;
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
  virtual void Abandon(QPainter& painter) {
    if (painter.isActive()) painter.end();
  }
  virtual std::vector<std::string> Files() const { return {}; }
};

namespace {

class PdfTarget final : public QtPrinter::Target {
 public:
  PdfTarget(const std::string& path, const PageSetup& page) : file_(QString::fromStdString(path)), page_(page) {
    if (!file_.open(QIODevice::WriteOnly)) {
      setup_error_ = FileError(DeviceFault::CannotCreate, file_.fileName(), file_);
      return;
    }
    writer_ = std::make_unique<QPdfWriter>(&file_);
    writer_->setCreator(QStringLiteral("dotdrill"));
    writer_->setTitle(QStringLiteral("dotdrill worksheets"));
    writer_->setResolution(page.dpi);
    if (!writer_->setPageLayout(page.Layout()))
      setup_error_ = DeviceError{DeviceFault::CannotWrite, ToString(file_.fileName()), "the PDF writer does not take the page size"};
  }

  std::optional<DeviceError> SetupError() const override { return setup_error_; }

  // The setup's exact page rather than the writer's metrics, which Qt derives from the page
  // size rounded to whole points (up to 4 pixels off at 600 dpi).
  QSize PageSize() const override { return page_.PixelSize(); }

  bool Begin(QPainter& painter, DeviceError& error) override {
    if ((!painter.isActive() && (pages_ > 0 || !painter.begin(writer_.get()))) ||
        (painter.isActive() && pages_ > 0 && !writer_->newPage())) {
      error = FileError(DeviceFault::CannotWrite, file_.fileName(), file_);
      return false;
    }
    ++pages_;
    return true;
  }

  bool End(QPainter&, DeviceError&) override { return true; }

  bool Finish(QPainter& painter, DeviceError& error) override {
    if (pages_ == 0) {  // nothing printed: no file
      file_.cancelWriting();
      return true;
    }
    painter.end();
    if (file_.error() != QFileDevice::NoError || !file_.commit()) {
      error = FileError(DeviceFault::CannotWrite, file_.fileName(), file_);
      return false;
    }
    committed_ = true;
    return true;
  }

  void Abandon(QPainter& painter) override {
    Target::Abandon(painter);
    if (!committed_) file_.cancelWriting();
  }

  std::vector<std::string> Files() const override {
    if (!committed_) return {};
    return {ToString(file_.fileName())};
  }

 private:
  QSaveFile file_;
  PageSetup page_;
  std::unique_ptr<QPdfWriter> writer_;
  std::optional<DeviceError> setup_error_;
  int pages_ = 0;
  bool committed_ = false;
};

class PngTarget final : public QtPrinter::Target {
 public:
  PngTarget(const std::string& directory, QSize size) : dir_(QString::fromStdString(directory)), size_(size) {
    if (size.width() < 1 || size.height() < 1)
      setup_error_ = DeviceError{DeviceFault::NoMemory, directory, "the page is empty"};
    else if (!dir_.mkpath(QStringLiteral(".")))
      setup_error_ = ErrorFromErrno(DeviceFault::CannotCreate, directory, errno);
  }

  std::optional<DeviceError> SetupError() const override { return setup_error_; }
  QSize PageSize() const override { return size_; }

  bool Begin(QPainter& painter, DeviceError& error) override {
    page_ = QImage(size_, QImage::Format_Grayscale8);
    if (!page_.isNull()) page_.fill(Qt::white);
    if (page_.isNull() || !painter.begin(&page_)) {
      error = DeviceError{DeviceFault::NoMemory, ToString(dir_.path()),
                          ToString(QStringLiteral("a page of %1x%2 pixels").arg(size_.width()).arg(size_.height()))};
      return false;
    }
    return true;
  }

  bool End(QPainter& painter, DeviceError& error) override {
    painter.end();
    const QString path = dir_.filePath(QStringLiteral("page-%1.png").arg(files_.size() + 1, 3, 10, QChar('0')));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
      error = FileError(DeviceFault::CannotCreate, path, file);
      return false;
    }
    if (!page_.save(&file, "PNG") || file.error() != QFileDevice::NoError || !file.commit()) {
      error = FileError(DeviceFault::CannotWrite, path, file);
      return false;
    }
    page_ = QImage();
    files_.push_back(ToString(path));
    return true;
  }

  bool Finish(QPainter&, DeviceError&) override { return true; }
  std::vector<std::string> Files() const override { return files_; }

 private:
  QDir dir_;
  QSize size_;
  QImage page_;
  std::optional<DeviceError> setup_error_;
  std::vector<std::string> files_;
};

class PrinterTarget final : public QtPrinter::Target {
 public:
  PrinterTarget(QPrinter& printer, PrinterJobs jobs) : printer_(printer), jobs_(jobs) {
    printer_.setFullPage(false);
    if (!printer_.isValid()) setup_error_ = DeviceError{DeviceFault::NoSuchPrinter, ToString(Name()), {}};
  }

  std::optional<DeviceError> SetupError() const override { return setup_error_; }
  QSize PageSize() const override { return QSize(printer_.width(), printer_.height()); }

  bool Begin(QPainter& painter, DeviceError& error) override {
    if (painter.isActive()) {  // one job: the next document is the next page
      if (!printer_.newPage()) return Failed(error, DeviceFault::CannotWrite);
      return true;
    }
    if (!painter.begin(&printer_)) return Failed(error, DeviceFault::JobRefused);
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
    error = DeviceError{fault, ToString(Name()), {}};
    return false;
  }

  QPrinter& printer_;
  PrinterJobs jobs_;
  std::optional<DeviceError> setup_error_;
};

}  // namespace

struct QtPrinter::State {
  std::unique_ptr<Target> target;
  QPainter painter;
  std::optional<DeviceError> error;
  bool in_document = false;
  bool finished = false;
  int documents = 0;
  // The canvas's settings outlive a document, as the pen and font of one canvas do.
  std::int32_t pen_width = 1;
  std::int32_t font_height = 0;  // 0: the default size
  QPoint position;
};

QtPrinter::QtPrinter(std::unique_ptr<Target> target) : state_(std::make_unique<State>()) {
  state_->target = std::move(target);
  state_->error = state_->target->SetupError();
}

QtPrinter::~QtPrinter() {
  if (!state_->finished) state_->target->Abandon(state_->painter);
}

std::unique_ptr<QtPrinter> QtPrinter::ForPdfFile(const std::string& path, const PageSetup& page) {
  return std::unique_ptr<QtPrinter>(new QtPrinter(std::make_unique<PdfTarget>(path, page)));
}

std::unique_ptr<QtPrinter> QtPrinter::ForPngDirectory(const std::string& directory, std::int32_t width,
                                                      std::int32_t height) {
  return std::unique_ptr<QtPrinter>(new QtPrinter(std::make_unique<PngTarget>(directory, QSize(width, height))));
}

std::unique_ptr<QtPrinter> QtPrinter::ForPrinter(QPrinter& printer, PrinterJobs jobs) {
  return std::unique_ptr<QtPrinter>(new QtPrinter(std::make_unique<PrinterTarget>(printer, jobs)));
}

void QtPrinter::Fail(const DeviceError& error) {
  if (!state_->error) state_->error = error;
  state_->in_document = false;
  state_->target->Abandon(state_->painter);
}

bool QtPrinter::Drawing() const { return state_->in_document && !state_->error; }

void QtPrinter::ApplyPen() {
  state_->painter.setPen(QPen(Qt::black, state_->pen_width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void QtPrinter::ApplyFont() {
  state_->painter.setFont(CanvasTextCell(state_->font_height, state_->painter.device()).font);
}

void QtPrinter::BeginDoc() {
  State& s = *state_;
  if (s.error || s.finished || s.in_document) return;
  DeviceError error;
  if (!s.target->Begin(s.painter, error)) return Fail(error);
  s.in_document = true;
  ++s.documents;
  s.painter.setRenderHint(QPainter::SmoothPixmapTransform);
  s.painter.setRenderHint(QPainter::Antialiasing);
  // Text is written on the canvas's white ground, like a canvas with its default solid brush.
  s.painter.setBackground(Qt::white);
  s.painter.setBackgroundMode(Qt::OpaqueMode);
  ApplyPen();
  ApplyFont();
}

void QtPrinter::EndDoc() {
  State& s = *state_;
  if (!Drawing()) return;
  s.in_document = false;
  DeviceError error;
  if (!s.target->End(s.painter, error)) Fail(error);
}

std::int32_t QtPrinter::PageWidth() { return state_->target->PageSize().width(); }
std::int32_t QtPrinter::PageHeight() { return state_->target->PageSize().height(); }

void QtPrinter::StretchDraw(const Rect& r, Picture picture) {
  if (!Drawing() || !Paintable(r)) return;
  const QImage& image = PictureImage(picture);
  // The same QImage object every time, so a PDF embeds the picture once.
  if (!image.isNull()) state_->painter.drawImage(ToQRect(r), image);
}

void QtPrinter::SetPenWidth(std::int32_t width) {
  state_->pen_width = width;
  if (Drawing()) ApplyPen();
}

void QtPrinter::MoveTo(std::int32_t x, std::int32_t y) { state_->position = ToQPoint(x, y); }

void QtPrinter::LineTo(std::int32_t x, std::int32_t y) {
  const QPoint to = ToQPoint(x, y);
  if (Drawing()) state_->painter.drawLine(state_->position, to);
  state_->position = to;
}

void QtPrinter::SetFontHeight(std::int32_t height) {
  state_->font_height = height;
  if (Drawing()) ApplyFont();
}

void QtPrinter::TextOut(std::int32_t x, std::int32_t y, std::string_view utf8) {
  if (!Drawing()) return;
  // The canvas gives the top of a text cell of the font height; Qt's own sizes and baseline are
  // bridged in canvas_text.
  DrawTextCell(state_->painter, CanvasTextCell(state_->font_height, state_->painter.device()), x, y, ToQString(utf8));
}

std::optional<DeviceError> QtPrinter::Error() const { return state_->error; }

bool QtPrinter::Finish() {
  State& s = *state_;
  if (s.finished) return !s.error;
  if (s.in_document) EndDoc();
  s.finished = true;
  if (s.error) return false;
  DeviceError error;
  if (!s.target->Finish(s.painter, error)) {
    s.error = error;
    s.target->Abandon(s.painter);
    return false;
  }
  return true;
}

int QtPrinter::Documents() const { return state_->documents; }

std::vector<std::string> QtPrinter::Files() const { return state_->target->Files(); }

}  // namespace dotdrill::qt
