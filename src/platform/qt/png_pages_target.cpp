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

// The RGB copy of the grey page `grey`, made row by row on this thread: Qt's own conversion of
// a large image hands its rows to the application's thread pool and waits for them, which never
// ends when the pool's threads cannot be started (a process short of address space). A null
// image when there is no memory for the copy.
QImage ColourCopy(const QImage& grey) {
  QImage colour(grey.size(), QImage::Format_RGB32);
  if (colour.isNull()) return colour;
  colour.setDotsPerMeterX(grey.dotsPerMeterX());
  colour.setDotsPerMeterY(grey.dotsPerMeterY());
  for (int y = 0; y < grey.height(); ++y) {
    const uchar* from = grey.constScanLine(y);
    auto* to = reinterpret_cast<QRgb*>(colour.scanLine(y));
    for (int x = 0; x < grey.width(); ++x) to[x] = qRgb(from[x], from[x], from[x]);
  }
  return colour;
}

// A PNG states its resolution in whole pixels per metre: `dpi` in them, to the nearest.
int DotsPerMetre(std::int32_t dpi) { return int((std::int64_t(dpi) * 10000 + 127) / 254); }

class PngPagesTarget final : public CanvasTarget {
 public:
  PngPagesTarget(const std::string& directory, QSize size, std::int32_t margin, std::int32_t dpi,
                 StagedFiles& staging)
      : directory_(directory), size_(size), margin_(margin), dots_per_metre_(DotsPerMetre(dpi)), staging_(staging) {
    // "pages/" names its pages "pages/page-001.png".
    while (directory_.size() > 1 && directory_.back() == '/') directory_.pop_back();
    if (size.width() < 1 || size.height() < 1)
      setup_error_ = DeviceError{DeviceFault::NoMemory, directory, "the page is empty"};
    else
      setup_error_ = staging_.MakeDirectory(directory_, IsPngPageName);
  }

  std::optional<DeviceError> SetupError() const override { return setup_error_; }
  QSize PageSize() const override { return size_; }

  // The image is the whole paper: the printable area with the margin on each side.
  bool Begin(QPainter& painter, DeviceError& error) override {
    const QSize paper(size_.width() + 2 * margin_, size_.height() + 2 * margin_);
    page_ = QImage(paper, QImage::Format_Grayscale8);
    if (!page_.isNull()) {
      page_.fill(Qt::white);
      page_.setDotsPerMeterX(dots_per_metre_);
      page_.setDotsPerMeterY(dots_per_metre_);
    }
    if (page_.isNull() || !painter.begin(&page_)) {
      error = DeviceError{DeviceFault::NoMemory, directory_,
                          QStringLiteral("a page of %1x%2 pixels").arg(paper.width()).arg(paper.height()).toStdString()};
      return false;
    }
    painter.translate(margin_, margin_);
    return true;
  }

  // A page is grey until something is drawn in colour on it; it then turns into an RGB page
  // with what it showed, so the pages of a run without colour stay 8-bit grey.
  bool UseColour(QPainter& painter, DeviceError& error) override {
    if (page_.format() != QImage::Format_Grayscale8) return true;
    painter.end();
    const QSize paper = page_.size();
    page_ = ColourCopy(page_);
    if (page_.isNull() || !painter.begin(&page_)) {
      error = DeviceError{
          DeviceFault::NoMemory, directory_,
          QStringLiteral("a colour page of %1x%2 pixels").arg(paper.width()).arg(paper.height()).toStdString()};
      return false;
    }
    painter.translate(margin_, margin_);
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
  bool PaintsOnPoolThread() const override { return true; }

 private:
  std::string directory_;
  QSize size_;  // the printable area
  std::int32_t margin_ = 0;
  int dots_per_metre_;
  StagedFiles& staging_;
  QImage page_;
  std::optional<DeviceError> setup_error_;
  std::vector<std::string> files_;
};

}  // namespace

std::unique_ptr<CanvasTarget> MakePngPagesTarget(const std::string& directory, QSize size, std::int32_t margin,
                                                 std::int32_t dpi, StagedFiles& staging) {
  return std::make_unique<PngPagesTarget>(directory, size, margin, dpi, staging);
}

}  // namespace dotdrill::qt
