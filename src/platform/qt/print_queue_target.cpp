// The print-queue target: each document is painted into a PDF of the printer's page (its paper,
// margins and resolution) held in memory and streamed to the service through libcups when it
// ends, and no job file is ever written. The run's jobs share one connection to the service and
// one lookup of the queue; the service takes them while the next documents are made, and their
// answers (acceptance and id) are taken as they come, the last ones when the run finishes. After
// a refusal nothing more is submitted.
#include <QBuffer>
#include <QByteArray>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintEngine>
#include <QPrinter>

#include "platform/qt/canvas_target.h"
#include "platform/qt/pdf_compaction.h"
#include "platform/qt/print_service.h"

namespace dotdrill::qt {
namespace {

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

class PrintQueueTarget final : public CanvasTarget {
 public:
  PrintQueueTarget(QPrinter& printer, int copies, JobTitles titles)
      : queue_(printer.printerName().toStdString()),
        layout_(printer.pageLayout()),
        resolution_(printer.resolution()),
        job_(JobOptionsOf(printer, copies)),
        titles_(std::move(titles)),
        session_(queue_) {
    // Inside the margins whatever the printer's full-page setting, as PrintableArea() says.
    layout_.setMode(QPageLayout::StandardMode);
  }

  // The printable area: the page inside the printer's margins, where the painter's origin is.
  QSize PageSize() const override { return layout_.paintRectPixels(resolution_).size(); }

  bool Begin(QPainter& painter, DeviceError& error) override {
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
    std::optional<QByteArray> compacted = CompactPdf(pdf_);
    const QByteArray document = compacted ? std::move(*compacted) : pdf_;
    pdf_.clear();
    // The answers that have come so far: after a refusal nothing more goes.
    if (!Answered(error, /*wait=*/false)) return false;
    JobOptions job_of_document = job_;
    if (titles_) job_of_document.title = titles_(documents_);
    ++documents_;
    // The service takes the job while the next document is made.
    session_.Post(document, job_of_document);
    return true;
  }

  bool Finish(QPainter&, DeviceError& error) override { return Answered(error, /*wait=*/true); }

  // The jobs handed over are still counted when they were taken.
  void Abandon(QPainter& painter) override {
    DeviceError ignored;
    Answered(ignored, /*wait=*/true);
    CanvasTarget::Abandon(painter);
  }

  std::vector<int> JobIds() const override { return jobs_; }
  bool CompactsPdf() const override { return true; }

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

  std::string queue_;
  QPageLayout layout_;
  int resolution_;
  JobOptions job_;
  JobTitles titles_;
  int documents_ = 0;
  QByteArray pdf_;
  QBuffer buffer_;
  std::unique_ptr<QPdfWriter> writer_;
  std::vector<int> jobs_;
  PrintSession session_;  // every job of the run through one connection
};

}  // namespace

std::unique_ptr<CanvasTarget> MakePrintQueueTarget(QPrinter& printer, int copies, JobTitles titles) {
  return std::make_unique<PrintQueueTarget>(printer, copies, std::move(titles));
}

}  // namespace dotdrill::qt
