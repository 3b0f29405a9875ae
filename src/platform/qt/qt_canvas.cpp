#include "platform/qt/qt_canvas.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPageLayout>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <new>
#include <utility>

#include "platform/qt/canvas_text.h"
#include "platform/qt/pdf_compaction.h"
#include "platform/qt/print_service.h"
#include "platform/interrupt_cleanup.h"

namespace dotdrill::qt {
namespace {

// The one place where the canvas's plain values become Qt's.
QRect ToQRect(const Rect& r) {
  return QRect(QPoint(r.left, r.top), QSize(r.right - r.left, r.bottom - r.top));
}
QPoint ToQPoint(std::int32_t x, std::int32_t y) { return QPoint(x, y); }
QString ToQString(std::string_view utf8) { return QString::fromUtf8(utf8.data(), qsizetype(utf8.size())); }
std::string ToString(const QString& text) { return text.toStdString(); }

// A file written straight through the system's calls, keeping the errno of the first failure:
// Qt's own file classes lose it on a failed flush ("Unknown error"), and a full disk has to be
// reported as such.
class OutputFile final : public QIODevice {
 public:
  ~OutputFile() override { close(); }

  // Takes over `fd`, open for writing.
  bool Adopt(int fd) {
    fd_ = fd;
    return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
  }
  void close() override {
    if (fd_ >= 0 && ::close(fd_) != 0 && errno_ == 0) errno_ = errno;
    fd_ = -1;
    QIODevice::close();
  }
  bool isSequential() const override { return true; }
  // The errno of the first failure, or 0.
  int Errno() const { return errno_; }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 size) override {
    if (errno_ != 0) return -1;
    qint64 done = 0;
    while (done < size) {
      const ssize_t n = ::write(fd_, data + done, static_cast<std::size_t>(size - done));
      if (n < 0) {
        if (errno == EINTR) continue;
        errno_ = errno;
        return -1;
      }
      done += n;
    }
    return done;
  }

 private:
  int fd_ = -1;
  int errno_ = 0;
};

// The error of a failed output file, with the system's reason.
DeviceError FileError(DeviceFault fault, const QString& target, const OutputFile& file) {
  return ErrorFromErrno(fault, ToString(target), file.Errno() ? file.Errno() : EIO);
}

// A rectangle worth painting: right of its left edge and below its top, and not wider or taller
// than an int can say (the edges are 32-bit, their difference may not be).
bool Paintable(const Rect& r) {
  const std::int64_t w = std::int64_t(r.right) - r.left, h = std::int64_t(r.bottom) - r.top;
  return w > 0 && h > 0 && w <= std::numeric_limits<int>::max() && h <= std::numeric_limits<int>::max();
}

// Writes the compacted copy of the PDF `pdf` into `file`, or `pdf` itself when it cannot be
// compacted; a failed write is left in the file's errno.
void WriteCompacted(OutputFile& file, const QByteArray& pdf) {
  const std::optional<QByteArray> compacted = CompactPdf(pdf);
  file.write(compacted ? *compacted : pdf);
}

}  // namespace

// The device side of the backend: what a document's beginning and end, and the end of the
// whole output, mean for one kind of target. The painter belongs to QtCanvas.
class QtCanvas::Target {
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
  // Makes the page of the open document able to show colour, keeping what is drawn on it; the
  // painter is active on the page afterwards, with its settings to be set again. The page of a
  // PDF or a printer shows colour as it is.
  virtual bool UseColour(QPainter& /*painter*/, DeviceError& /*error*/) { return true; }
  virtual std::vector<std::string> Files() const { return {}; }
  // Whether the target compacts the PDF it writes (pdf_compaction.h): its grey pictures are then
  // given to Qt's writer to be stored losslessly, for the compaction to store them as grey.
  virtual bool CompactsPdf() const { return false; }
  // The ids of the jobs the print service accepted, in order.
  virtual std::vector<int> JobIds() const { return {}; }
};

namespace {

class PdfTarget final : public QtCanvas::Target {
 public:
  PdfTarget(const std::string& path, const PageSetup& page, StagedFiles& staging)
      : path_(path), page_(page), staging_(staging) {
    StagedFiles::Staged staged = staging_.Stage(path_);
    if (staged.error) {
      setup_error_ = staged.error;
      return;
    }
    file_.Adopt(staged.fd);
    // Qt's writer writes into memory; the file gets the compacted copy at the end.
    buffer_.setBuffer(&pdf_);
    buffer_.open(QIODevice::WriteOnly);
    writer_ = std::make_unique<QPdfWriter>(&buffer_);
    writer_->setCreator(QStringLiteral("dotdrill"));
    writer_->setTitle(QStringLiteral("dotdrill worksheets"));
    writer_->setResolution(page.dpi);
    if (!writer_->setPageLayout(page.Layout()))
      setup_error_ = DeviceError{DeviceFault::CannotWrite, path_, "the PDF writer does not take the page size"};
  }

  std::optional<DeviceError> SetupError() const override { return setup_error_; }

  // The setup's exact page rather than the writer's metrics, which Qt derives from the page
  // size rounded to whole points (up to 4 pixels off at 600 dpi).
  QSize PageSize() const override { return page_.PixelSize(); }

  bool Begin(QPainter& painter, DeviceError& error) override {
    const bool started = painter.isActive() ? writer_->newPage() : pages_ == 0 && painter.begin(writer_.get());
    if (!started || file_.Errno() != 0) {
      error = FileError(DeviceFault::CannotWrite, Path(), file_);
      return false;
    }
    ++pages_;
    return true;
  }

  bool End(QPainter&, DeviceError&) override { return true; }

  bool Finish(QPainter& painter, DeviceError& error) override {
    if (pages_ == 0) {  // nothing printed: no file
      staging_.Unstage(path_);
      return true;
    }
    painter.end();
    buffer_.close();
    WriteCompacted(file_, pdf_);
    pdf_.clear();
    file_.close();
    if (file_.Errno() != 0) {
      error = FileError(DeviceFault::CannotWrite, Path(), file_);
      return false;
    }
    written_ = true;
    return true;
  }

  std::vector<std::string> Files() const override {
    if (!written_) return {};
    return {path_};
  }
  bool CompactsPdf() const override { return true; }

 private:
  QString Path() const { return QString::fromStdString(path_); }

  std::string path_;
  PageSetup page_;
  StagedFiles& staging_;
  OutputFile file_;
  QByteArray pdf_;
  QBuffer buffer_;
  std::unique_ptr<QPdfWriter> writer_;
  std::optional<DeviceError> setup_error_;
  int pages_ = 0;
  bool written_ = false;
};

class PngTarget final : public QtCanvas::Target {
 public:
  PngTarget(const std::string& directory, QSize size, StagedFiles& staging)
      : directory_(directory), size_(size), staging_(staging) {
    // "pages/" names its pages "pages/page-001.png".
    while (directory_.size() > 1 && directory_.back() == '/') directory_.pop_back();
    if (size.width() < 1 || size.height() < 1)
      setup_error_ = DeviceError{DeviceFault::NoMemory, directory, "the page is empty"};
    else
      setup_error_ = staging_.MakeDirectory(directory_);
  }

  std::optional<DeviceError> SetupError() const override { return setup_error_; }
  QSize PageSize() const override { return size_; }

  bool Begin(QPainter& painter, DeviceError& error) override {
    page_ = QImage(size_, QImage::Format_Grayscale8);
    if (!page_.isNull()) page_.fill(Qt::white);
    if (page_.isNull() || !painter.begin(&page_)) {
      error = DeviceError{DeviceFault::NoMemory, directory_,
                          ToString(QStringLiteral("a page of %1x%2 pixels").arg(size_.width()).arg(size_.height()))};
      return false;
    }
    return true;
  }

  // A page is grey until something is drawn in colour on it; it then turns into an RGB page
  // with what it showed, so the pages of a run without colour stay 8-bit grey.
  bool UseColour(QPainter& painter, DeviceError& error) override {
    if (page_.format() != QImage::Format_Grayscale8) return true;
    painter.end();
    page_ = page_.convertToFormat(QImage::Format_RGB32);
    if (page_.isNull() || !painter.begin(&page_)) {
      error = DeviceError{DeviceFault::NoMemory, directory_,
                          ToString(QStringLiteral("a colour page of %1x%2 pixels").arg(size_.width()).arg(size_.height()))};
      return false;
    }
    return true;
  }

  bool End(QPainter& painter, DeviceError& error) override {
    painter.end();
    const QString path = QString::fromStdString(directory_) + QLatin1Char('/') +
                         QStringLiteral("page-%1.png").arg(files_.size() + 1, 3, 10, QChar('0'));
    // Encoded in memory and then written: libpng, when its writes fail, prints its own message
    // straight to the standard error, before and apart from the error this backend reports.
    QByteArray encoded;
    QBuffer buffer(&encoded);
    if (!buffer.open(QIODevice::WriteOnly) || !page_.save(&buffer, "PNG")) {
      error = DeviceError{DeviceFault::NoMemory, ToString(path), ToString("the PNG encoding of " + path)};
      return false;
    }
    buffer.close();
    StagedFiles::Staged staged = staging_.Stage(ToString(path));
    if (staged.error) {
      error = *staged.error;
      return false;
    }
    OutputFile file;
    file.Adopt(staged.fd);
    const bool saved = file.write(encoded) == encoded.size();
    file.close();
    if (!saved || file.Errno() != 0) {
      error = FileError(DeviceFault::CannotWrite, path, file);
      return false;
    }
    page_ = QImage();
    files_.push_back(ToString(path));
    return true;
  }

  // The pages of an earlier run that this run does not replace go when the run is committed, so
  // that the directory never shows a mix of two runs; one that cannot go fails the run.
  bool Finish(QPainter&, DeviceError& error) override {
    static const QRegularExpression kPageName(QStringLiteral("^page-\\d{3,}\\.png$"));
    const auto page = [](std::string_view name) {
      return kPageName.match(QString::fromUtf8(name.data(), qsizetype(name.size()))).hasMatch();
    };
    if (auto failed = staging_.ClearOnCommit(directory_, page)) {
      error = *failed;
      return false;
    }
    return true;
  }

  std::vector<std::string> Files() const override { return files_; }

 private:
  std::string directory_;
  QSize size_;
  StagedFiles& staging_;
  QImage page_;
  std::optional<DeviceError> setup_error_;
  std::vector<std::string> files_;
};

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

class PrinterTarget final : public QtCanvas::Target {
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
    if (!painter.begin(&printer_)) {
      // A printer set up to print into a file fails here when the file cannot be made: that is
      // the file's fault, with the system's reason, not a printer refusing the job.
      if (!printer_.outputFileName().isEmpty()) {
        error = FileNotWritable(ToString(printer_.outputFileName()));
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
    error = DeviceError{fault, ToString(Name()), {}};
    return false;
  }

  QPrinter& printer_;
  PrinterJobs jobs_;
  std::optional<DeviceError> setup_error_;
};

// The PDF of one print job, in the temporary directory: an anonymous file (O_TMPFILE) that the
// print service's library reads through /proc/self/fd, so that nothing is left behind even by a
// killed process; where the file system cannot make one, a named file, registered for removal on
// an interrupting signal and removed when the job has been handed over.
class JobFile {
 public:
  JobFile() = default;
  JobFile(const JobFile&) = delete;
  JobFile& operator=(const JobFile&) = delete;
  ~JobFile() {
    file_.close();
    if (!named_.empty()) ::unlink(named_.c_str());
  }

  std::optional<DeviceError> Create() {
    directory_ = ToString(QDir::tempPath());
    int fd = ::open(directory_.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) {
      path_ = "/proc/self/fd/" + std::to_string(fd);
      if (::access(path_.c_str(), R_OK) != 0) {
        ::close(fd);
        fd = -1;
      }
    }
    if (fd < 0) {
      std::string name = directory_ + "/dotdrill-job-XXXXXX.pdf";
      fd = ::mkostemps(name.data(), 4, O_CLOEXEC);
      if (fd < 0) return ErrorFromErrno(DeviceFault::CannotCreate, directory_, errno);
      named_ = name;
      removal_ = interrupt::Removal(named_, false);
      path_ = named_;
    }
    file_.Adopt(fd);
    return std::nullopt;
  }

  OutputFile& File() { return file_; }
  // The path the print service's library reads the file by.
  const std::string& Path() const { return path_; }
  const std::string& Directory() const { return directory_; }

 private:
  OutputFile file_;
  std::string directory_, path_, named_;
  interrupt::Removal removal_;
};

// The paper the sheets were laid out on, and the sides chosen in the printer setup, for the job.
JobOptions JobOptionsOf(const QPrinter& printer, int copies) {
  JobOptions job;
  job.copies = copies;
  const QSizeF mm = printer.pageLayout().pageSize().size(QPageSize::Millimeter);
  job.media = PwgMediaName(mm.width(), mm.height()).value_or(std::string());
  switch (printer.duplex()) {
    case QPrinter::DuplexNone: job.sides = "one-sided"; break;
    case QPrinter::DuplexLongSide:
    case QPrinter::DuplexAuto: job.sides = "two-sided-long-edge"; break;
    case QPrinter::DuplexShortSide: job.sides = "two-sided-short-edge"; break;
  }
  return job;
}

// A queue of the system's print service: each document is painted into a PDF file of the
// printer's page (its paper, margins and resolution) and submitted through libcups when it
// ends, so its acceptance, and its job id, are known at once. After a refusal nothing more is
// submitted.
class QueueTarget final : public QtCanvas::Target {
 public:
  QueueTarget(QPrinter& printer, int copies)
      : queue_(ToString(printer.printerName())),
        layout_(printer.pageLayout()),
        resolution_(printer.resolution()),
        job_(JobOptionsOf(printer, copies)) {
    // Inside the margins whatever the printer's full-page setting, as PrintableArea() says.
    layout_.setMode(QPageLayout::StandardMode);
  }

  std::optional<DeviceError> SetupError() const override { return std::nullopt; }
  // The printable area: the page inside the printer's margins, where the painter's origin is.
  QSize PageSize() const override { return layout_.paintRectPixels(resolution_).size(); }

  bool Begin(QPainter& painter, DeviceError& error) override {
    file_ = std::make_unique<JobFile>();
    if (auto failed = file_->Create()) {
      error = *failed;
      return false;
    }
    pdf_.clear();
    buffer_.setBuffer(&pdf_);
    buffer_.open(QIODevice::WriteOnly);
    writer_ = std::make_unique<QPdfWriter>(&buffer_);
    writer_->setCreator(QStringLiteral("dotdrill"));
    writer_->setTitle(QStringLiteral("dotdrill"));
    writer_->setResolution(resolution_);
    if (!writer_->setPageLayout(layout_) || !painter.begin(writer_.get())) {
      error = DeviceError{DeviceFault::CannotWrite, queue_, "cannot start the document of the job"};
      return false;
    }
    return true;
  }

  bool End(QPainter& painter, DeviceError& error) override {
    painter.end();
    writer_.reset();
    buffer_.close();
    WriteCompacted(file_->File(), pdf_);
    pdf_.clear();
    if (file_->File().Errno() != 0) {
      error = FileError(DeviceFault::CannotWrite, QString::fromStdString(file_->Directory()), file_->File());
      return false;
    }
    const SubmittedJob job = SubmitPdfJob(queue_, file_->Path(), job_);
    file_.reset();
    if (job.error) {
      error = *job.error;
      return false;
    }
    jobs_.push_back(job.id);
    return true;
  }

  bool Finish(QPainter&, DeviceError&) override { return true; }
  std::vector<int> JobIds() const override { return jobs_; }
  bool CompactsPdf() const override { return true; }

 private:
  std::string queue_;
  QPageLayout layout_;
  int resolution_;
  JobOptions job_;
  std::unique_ptr<JobFile> file_;
  QByteArray pdf_;
  QBuffer buffer_;
  std::unique_ptr<QPdfWriter> writer_;
  std::vector<int> jobs_;
};

}  // namespace

struct QtCanvas::State {
  const Artwork* artwork = nullptr;
  // The staging of a file output that the printer commits itself; declared before the target,
  // which refers to it, so that it outlives the target.
  std::unique_ptr<StagedFiles> own_staging;
  std::unique_ptr<Target> target;
  // The painter lives in storage of its own: a painter whose end() ran out of memory is left as
  // it is, since its destructor would call end() again and throw out of a destructor.
  alignas(QPainter) unsigned char painter_storage[sizeof(QPainter)];
  QPainter& painter = *new (painter_storage) QPainter;
  std::optional<DeviceError> error;
  bool in_document = false;
  bool finished = false;
  int documents = 0;
  // The canvas's settings outlive a document, as the pen and font of one canvas do.
  std::int32_t pen_width = 1;
  std::int32_t font_height = 0;  // 0: the default size
  QPoint position;
  // The picture drawn last and where, while nothing has been drawn since; an opaque picture
  // drawn again into the same rectangle changes no pixel, so the repeat is not drawn (the
  // sheets draw every glyph three times over, and a PDF would carry each placement).
  std::optional<std::pair<Rect, Picture>> last_picture;
  // The ink of the open document (black at its start), and the pictures tinted in inks other
  // than black, each made once.
  QRgb ink = qRgb(0, 0, 0);
  std::map<std::pair<QRgb, int>, QImage> tinted;

  State() = default;
  State(const State&) = delete;
  State& operator=(const State&) = delete;
  ~State() {
    try {
      if (painter.isActive()) painter.end();
    } catch (...) {
      return;  // out of memory on the way out: the painter is left behind
    }
    painter.~QPainter();
  }
};

QtCanvas::QtCanvas(std::unique_ptr<StagedFiles> own_staging, std::unique_ptr<Target> target,
                     const Artwork& artwork)
    : state_(std::make_unique<State>()) {
  state_->artwork = &artwork;
  state_->own_staging = std::move(own_staging);
  state_->target = std::move(target);
  // Without every picture and the face a sheet would come out with its digits or its sentence
  // missing: that is refused before the first page, like an output that cannot be set up.
  state_->error = artwork.Error();
  if (!state_->error) state_->error = state_->target->SetupError();
}

QtCanvas::~QtCanvas() {
  // Dropped on the way out of a failure (out of memory, say): ending the output must not throw
  // out of the destructor; what cannot be ended is left to the process's end.
  try {
    if (!state_->finished) state_->target->Abandon(state_->painter);
  } catch (...) {
  }
}

std::unique_ptr<QtCanvas> QtCanvas::ForPdfFile(const std::string& path, const PageSetup& page,
                                                 StagedFiles* staging, const Artwork& artwork) {
  auto own = staging ? nullptr : std::make_unique<StagedFiles>();
  StagedFiles& used = staging ? *staging : *own;
  auto target = std::make_unique<PdfTarget>(path, page, used);
  return std::unique_ptr<QtCanvas>(new QtCanvas(std::move(own), std::move(target), artwork));
}

std::unique_ptr<QtCanvas> QtCanvas::ForPngDirectory(const std::string& directory, std::int32_t width,
                                                      std::int32_t height, StagedFiles* staging,
                                                      const Artwork& artwork) {
  auto own = staging ? nullptr : std::make_unique<StagedFiles>();
  StagedFiles& used = staging ? *staging : *own;
  auto target = std::make_unique<PngTarget>(directory, QSize(width, height), used);
  return std::unique_ptr<QtCanvas>(new QtCanvas(std::move(own), std::move(target), artwork));
}

std::unique_ptr<QtCanvas> QtCanvas::ForPrintQueue(QPrinter& printer, int copies, const Artwork& artwork) {
  return std::unique_ptr<QtCanvas>(
      new QtCanvas(nullptr, std::make_unique<QueueTarget>(printer, copies), artwork));
}

std::unique_ptr<QtCanvas> QtCanvas::ForPrinter(QPrinter& printer, PrinterJobs jobs, const Artwork& artwork) {
  return std::unique_ptr<QtCanvas>(
      new QtCanvas(nullptr, std::make_unique<PrinterTarget>(printer, jobs), artwork));
}

void QtCanvas::Fail(const DeviceError& error) {
  if (!state_->error) state_->error = error;
  state_->in_document = false;
  state_->target->Abandon(state_->painter);
}

bool QtCanvas::Drawing() const { return state_->in_document && !state_->error; }

void QtCanvas::ApplyPen() {
  state_->painter.setPen(QPen(QColor(state_->ink), state_->pen_width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void QtCanvas::PreparePainter() {
  State& s = *state_;
  s.painter.setRenderHint(QPainter::SmoothPixmapTransform);
  s.painter.setRenderHint(QPainter::Antialiasing);
  // Text is written on the canvas's white ground, like a canvas with its default solid brush.
  s.painter.setBackground(Qt::white);
  s.painter.setBackgroundMode(Qt::OpaqueMode);
  ApplyPen();
  ApplyFont();
}

namespace {

// `image` with its dark strokes in `ink`: each pixel goes from white to the ink as its grey
// goes from white to black, so the ground stays white.
QImage Tinted(const QImage& image, QRgb ink) {
  QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
  QImage out(grey.size(), QImage::Format_RGB32);
  if (grey.isNull() || out.isNull()) return {};
  for (int y = 0; y < grey.height(); ++y) {
    const uchar* from = grey.constScanLine(y);
    auto* to = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < grey.width(); ++x) {
      const int v = from[x];
      auto mix = [v](int c) { return (c * (255 - v) + 255 * v) / 255; };
      to[x] = qRgb(mix(qRed(ink)), mix(qGreen(ink)), mix(qBlue(ink)));
    }
  }
  return out;
}

}  // namespace

void QtCanvas::SetColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  State& s = *state_;
  // A picture drawn again in another ink is a draw of its own.
  if (s.ink != qRgb(red, green, blue)) s.last_picture.reset();
  s.ink = qRgb(red, green, blue);
  if (!Drawing()) return;
  if (s.ink != qRgb(0, 0, 0)) {
    DeviceError error;
    if (!s.target->UseColour(s.painter, error)) return Fail(error);
    PreparePainter();
    return;
  }
  ApplyPen();
}

void QtCanvas::ApplyFont() {
  state_->painter.setFont(CanvasTextCell(state_->font_height, state_->painter.device()).font);
}

void QtCanvas::BeginDoc() {
  State& s = *state_;
  if (s.error || s.finished || s.in_document) return;
  DeviceError error;
  if (!s.target->Begin(s.painter, error)) return Fail(error);
  s.in_document = true;
  s.last_picture.reset();
  ++s.documents;
  s.ink = qRgb(0, 0, 0);
  PreparePainter();
}

void QtCanvas::EndDoc() {
  State& s = *state_;
  if (!Drawing()) return;
  s.in_document = false;
  DeviceError error;
  if (!s.target->End(s.painter, error)) Fail(error);
}

std::int32_t QtCanvas::PageWidth() { return state_->target->PageSize().width(); }
std::int32_t QtCanvas::PageHeight() { return state_->target->PageSize().height(); }

void QtCanvas::StretchDraw(const Rect& r, Picture picture) {
  if (!Drawing() || !Paintable(r)) return;
  State& s = *state_;
  const QImage* image = &s.artwork->Image(picture);
  if (image->isNull()) return;
  const std::pair<Rect, Picture> draw{r, picture};
  if (s.last_picture == draw) return;
  if (s.ink != qRgb(0, 0, 0)) {
    auto [at, made] = s.tinted.try_emplace({s.ink, static_cast<int>(picture)});
    if (made) at->second = Tinted(*image, s.ink);
    image = &at->second;
  }
  // A grey picture goes losslessly to a target that compacts its PDF, which then stores it as
  // grey; a tinted one stays Qt's JPEG, smaller than its colour samples deflated.
  const bool lossless = s.target->CompactsPdf() && s.ink == qRgb(0, 0, 0);
  if (s.painter.testRenderHint(QPainter::LosslessImageRendering) != lossless)
    s.painter.setRenderHint(QPainter::LosslessImageRendering, lossless);
  // The same QImage object every time, so a PDF embeds the picture once (once per ink).
  if (!image->isNull()) s.painter.drawImage(ToQRect(r), *image);
  s.last_picture = draw;
}

void QtCanvas::SetPenWidth(std::int32_t width) {
  state_->pen_width = width;
  if (Drawing()) ApplyPen();
}

void QtCanvas::MoveTo(std::int32_t x, std::int32_t y) { state_->position = ToQPoint(x, y); }

void QtCanvas::LineTo(std::int32_t x, std::int32_t y) {
  const QPoint to = ToQPoint(x, y);
  if (Drawing()) {
    state_->painter.drawLine(state_->position, to);
    state_->last_picture.reset();
  }
  state_->position = to;
}

void QtCanvas::SetFontHeight(std::int32_t height) {
  state_->font_height = height;
  if (Drawing()) ApplyFont();
}

void QtCanvas::TextOut(std::int32_t x, std::int32_t y, std::string_view utf8) {
  if (!Drawing()) return;
  // The canvas gives the top of a text cell of the font height; Qt's own sizes and baseline are
  // bridged in canvas_text.
  DrawTextCell(state_->painter, CanvasTextCell(state_->font_height, state_->painter.device()), x, y, ToQString(utf8));
  state_->last_picture.reset();
}

std::optional<DeviceError> QtCanvas::Error() const { return state_->error; }

bool QtCanvas::Finish() {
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
  if (s.own_staging) {
    s.error = s.own_staging->Commit();
    if (s.error) return false;
  }
  return true;
}

int QtCanvas::Documents() const { return state_->documents; }

std::vector<std::string> QtCanvas::Files() const { return state_->target->Files(); }

std::vector<int> QtCanvas::JobIds() const { return state_->target->JobIds(); }

}  // namespace dotdrill::qt
