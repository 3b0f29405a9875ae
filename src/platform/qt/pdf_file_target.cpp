// The PDF file target: every document of the run is one page of a single PDF file. Qt's writer
// writes into memory; the staged file gets the compacted copy at the end, and a run that printed
// nothing leaves no file.
#include <QBuffer>
#include <QByteArray>
#include <QPainter>
#include <QPdfWriter>

#include "platform/qt/canvas_target.h"
#include "platform/qt/output_file.h"

namespace dotdrill::qt {
namespace {

class PdfFileTarget final : public CanvasTarget {
 public:
  PdfFileTarget(const std::string& path, const PageSetup& page, StagedFiles& staging)
      : path_(path), page_(page), staging_(staging) {
    StagedFiles::Staged staged = staging_.Stage(path_);
    if (staged.error) {
      setup_error_ = staged.error;
      return;
    }
    file_.Adopt(staged.fd);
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

}  // namespace

std::unique_ptr<CanvasTarget> MakePdfFileTarget(const std::string& path, const PageSetup& page,
                                                StagedFiles& staging) {
  return std::make_unique<PdfFileTarget>(path, page, staging);
}

}  // namespace dotdrill::qt
