#include "platform/qt/pdf_outputs.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPageLayout>
#include <QPrintEngine>
#include <QPrinter>

#include <utility>

#include "platform/pdf/pdf_file_sink.h"
#include "platform/qt/artwork.h"
#include "platform/qt/print_service.h"

namespace dotdrill::qt {
namespace {

// The built-in face in the resource `path`, or the error that says why it cannot be read.
std::optional<pdf::TrueTypeFont> ReadFace(const char* path, std::optional<DeviceError>& error) {
  QFile file(QString::fromLatin1(path));
  if (!file.open(QIODevice::ReadOnly)) {
    if (!error) error = DeviceError{DeviceFault::BrokenArtwork, path, file.errorString().toStdString()};
    return std::nullopt;
  }
  const QByteArray bytes = file.readAll();
  std::optional<pdf::TrueTypeFont> face = pdf::TrueTypeFont::Read(bytes.toStdString());
  if (!face && !error) error = DeviceError{DeviceFault::BrokenArtwork, path, "not a TrueType face the writer reads"};
  return face;
}

pdf::PdfArtwork LoadPdfArtwork() {
  UseBuiltInResources();
  pdf::PdfArtwork artwork;
  artwork.glyph_face = ReadFace(kBuiltInGlyphFace, artwork.error);
  artwork.text_face = ReadFace(kBuiltInFace, artwork.error);
  // The cup: the one picture no glyph writes.
  const QString path = QString::fromLatin1(kBuiltInPictureDirectory) + u'/' + PictureFileName(Picture::Cup);
  QImageReader reader(path, QByteArrayLiteral("png"));
  reader.setAutoDetectImageFormat(false);
  const QImage image = reader.read().convertToFormat(QImage::Format_Grayscale8);
  if (image.isNull()) {
    if (!artwork.error) artwork.error = DeviceError{DeviceFault::BrokenArtwork, path.toStdString(), reader.errorString().toStdString()};
  } else {
    pdf::GreyPicture& cup = artwork.pictures[Picture::Cup];
    cup.width = image.width();
    cup.height = image.height();
    for (int y = 0; y < image.height(); ++y)
      cup.pixels.append(reinterpret_cast<const char*>(image.constScanLine(y)), std::size_t(image.width()));
  }
  return artwork;
}

// The run's file, staged by the canvas itself when the caller does not stage it: put in place
// when the run finishes.
class OwnStagedFileSink final : public pdf::PdfSink {
 public:
  explicit OwnStagedFileSink(const std::string& path) : file_(pdf::MakePdfFileSink(path, staging_)) {}
  std::optional<DeviceError> SetupError() const override { return file_->SetupError(); }
  bool Take(std::string pdf, DeviceError& error) override { return file_->Take(std::move(pdf), error); }
  bool Finish(DeviceError& error) override {
    if (!file_->Finish(error)) return false;
    if (auto failed = staging_.Commit()) {
      error = *failed;
      return false;
    }
    return true;
  }
  std::vector<std::string> Files() const override { return file_->Files(); }

 private:
  StagedFiles staging_;  // before the file, which writes into it
  std::unique_ptr<pdf::PdfSink> file_;
};

// The paper the sheets were laid out on, and the sides, colour mode and further options chosen
// in the printer setup, for the job.
JobOptions JobOptionsOf(const QPrinter& printer, int copies) {
  JobOptions job;
  job.copies = copies;
  if (!printer.docName().isEmpty()) job.title = printer.docName().toStdString();
  const QSizeF mm = printer.pageLayout().pageSize().size(QPageSize::Millimeter);
  job.media = PwgMediaName(mm.width(), mm.height()).value_or(std::string());
  switch (printer.duplex()) {
    case QPrinter::DuplexNone: job.sides = "one-sided"; break;
    case QPrinter::DuplexLongSide:
    case QPrinter::DuplexAuto: job.sides = "two-sided-long-edge"; break;
    case QPrinter::DuplexShortSide: job.sides = "two-sided-short-edge"; break;
  }
  job.color_mode = printer.colorMode() == QPrinter::Color ? "color" : "monochrome";
  // The print setup's job options and the queue's own options (the tray, the printer's colour
  // model), kept by Qt's CUPS support as one list of names and values under this engine key.
  constexpr auto kCupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);
  std::vector<std::string> options;
  if (const QPrintEngine* engine = printer.printEngine())
    for (const QString& word : engine->property(kCupsOptions).toStringList()) options.push_back(word.toStdString());
  job.chosen = JobChoices(options);
  return job;
}

// Each document's PDF is one job: handed to the print session, which sends it while the next
// documents are made; the answers (acceptance and id) are taken as they come, the last ones when
// the run finishes. After a refusal nothing more is submitted.
class PrintQueueSink final : public pdf::PdfSink {
 public:
  PrintQueueSink(const QPrinter& printer, int copies, JobTitles titles)
      : job_(JobOptionsOf(printer, copies)), titles_(std::move(titles)), session_(printer.printerName().toStdString()) {}

  bool Take(std::string pdf, DeviceError& error) override {
    // The answers that have come so far: after a refusal nothing more goes.
    if (!Answered(error, /*wait=*/false)) return false;
    JobOptions job_of_document = job_;
    if (titles_) job_of_document.title = titles_(documents_);
    ++documents_;
    session_.Post(QByteArray(pdf.data(), qsizetype(pdf.size())), job_of_document);
    return true;
  }
  bool Finish(DeviceError& error) override { return Answered(error, /*wait=*/true); }
  // The jobs handed over are still counted when they were taken.
  void Abandon() override {
    DeviceError ignored;
    Answered(ignored, /*wait=*/true);
  }
  std::vector<int> JobIds() const override { return jobs_; }

 private:
  // Takes the answers to the jobs handed to the service, oldest first: those that have come, or
  // with `wait` every one, each waited for at most its bound. False, with the service's reason,
  // at the first job that was not taken.
  bool Answered(DeviceError& error, bool wait) {
    while (const std::optional<SubmittedJob> job = wait ? session_.Await() : session_.Poll()) {
      if (job->error) {
        error = *job->error;
        return false;
      }
      jobs_.push_back(job->id);
    }
    return true;
  }

  JobOptions job_;
  JobTitles titles_;
  int documents_ = 0;
  std::vector<int> jobs_;
  PrintSession session_;  // every job of the run through one connection
};

}  // namespace

const pdf::PdfArtwork& BuiltInPdfArtwork() {
  static const pdf::PdfArtwork artwork = LoadPdfArtwork();
  return artwork;
}

std::unique_ptr<OutputCanvas> MakePdfFile(const std::string& path, const PageSetup& page, StagedFiles* staging,
                                          const pdf::PdfArtwork& artwork) {
  pdf::PdfPage on;
  const QRectF paper = page.Layout().fullRectPoints();
  on.width_pt = paper.width();
  on.height_pt = paper.height();
  on.dpi = page.dpi;
  on.left = on.top = page.MarginPixels();
  on.width = page.PrintableSize().width();
  on.height = page.PrintableSize().height();
  std::unique_ptr<pdf::PdfSink> sink =
      staging ? pdf::MakePdfFileSink(path, *staging) : std::make_unique<OwnStagedFileSink>(path);
  return std::make_unique<pdf::PdfCanvas>(artwork, on, pdf::PdfFiles::OneForTheRun, std::move(sink),
                                          "dotdrill worksheets");
}

std::unique_ptr<OutputCanvas> MakePrintQueue(QPrinter& printer, int copies, JobTitles titles,
                                             const pdf::PdfArtwork& artwork) {
  QPageLayout layout = printer.pageLayout();
  // Inside the margins whatever the printer's full-page setting, as PrintableArea() says.
  layout.setMode(QPageLayout::StandardMode);
  const int resolution = printer.resolution();
  const QRect area = layout.paintRectPixels(resolution);
  const QRectF paper = layout.fullRectPoints();
  pdf::PdfPage on;
  on.width_pt = paper.width();
  on.height_pt = paper.height();
  on.dpi = resolution;
  on.left = area.left();
  on.top = area.top();
  on.width = area.width();
  on.height = area.height();
  return std::make_unique<pdf::PdfCanvas>(artwork, on, pdf::PdfFiles::OnePerDocument,
                                          std::make_unique<PrintQueueSink>(printer, copies, std::move(titles)),
                                          "dotdrill");
}

}  // namespace dotdrill::qt
