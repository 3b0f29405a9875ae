// The PNG pages target: one page image per document, 8-bit grey until something is drawn in
// colour on it, encoded when the document ends and staged as page-001.png, page-002.png, ... in
// the run's directory, which at the commit holds exactly this run's pages.
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPainter>

#include "platform/qt/canvas_target.h"
#include "platform/qt/output_file.h"
#include "platform/qt/png_page_name.h"

namespace dotdrill::qt {
namespace {

class PngPagesTarget final : public CanvasTarget {
 public:
  PngPagesTarget(const std::string& directory, QSize size, StagedFiles& staging)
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
                          QStringLiteral("a page of %1x%2 pixels").arg(size_.width()).arg(size_.height()).toStdString()};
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
      error = DeviceError{
          DeviceFault::NoMemory, directory_,
          QStringLiteral("a colour page of %1x%2 pixels").arg(size_.width()).arg(size_.height()).toStdString()};
      return false;
    }
    return true;
  }

  bool End(QPainter& painter, DeviceError& error) override {
    painter.end();
    // The path is made as Qt text: a directory name that is not UTF-8 does not come through it
    // intact.
    const QString name = QString::fromStdString(PngPageName(int(files_.size()) + 1));
    const std::string path = (QString::fromStdString(directory_) + QLatin1Char('/') + name).toStdString();
    // Encoded in memory and then written: libpng, when its writes fail, prints its own message
    // straight to the standard error, before and apart from the error this backend reports.
    QByteArray encoded;
    QBuffer buffer(&encoded);
    if (!buffer.open(QIODevice::WriteOnly) || !page_.save(&buffer, "PNG")) {
      error = DeviceError{DeviceFault::NoMemory, path, "the PNG encoding of " + path};
      return false;
    }
    buffer.close();
    StagedFiles::Staged staged = staging_.Stage(path);
    if (staged.error) {
      error = *staged.error;
      return false;
    }
    OutputFile file;
    file.Adopt(staged.fd);
    const bool saved = file.write(encoded) == encoded.size();
    file.close();
    if (!saved || file.Errno() != 0) {
      error = FileError(DeviceFault::CannotWrite, QString::fromStdString(path), file);
      return false;
    }
    page_ = QImage();
    files_.push_back(path);
    return true;
  }

  // The pages of an earlier run that this run does not replace go when the run is committed, so
  // that the directory never shows a mix of two runs; one that cannot go fails the run.
  bool Finish(QPainter&, DeviceError& error) override {
    if (auto failed = staging_.ClearOnCommit(directory_, IsPngPageName)) {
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

}  // namespace

std::unique_ptr<CanvasTarget> MakePngPagesTarget(const std::string& directory, QSize size,
                                                 StagedFiles& staging) {
  return std::make_unique<PngPagesTarget>(directory, size, staging);
}

}  // namespace dotdrill::qt
