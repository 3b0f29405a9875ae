#include "app/output_plan.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMarginsF>
#include <QPageLayout>
#include <QPrinterInfo>

#include "wording/window_messages.h"

namespace dotdrill {
namespace {

// A PDF file of the program's own, at `chosen`'s resolution, on `page`.
std::unique_ptr<QPrinter> PdfOf(const QPrinter& chosen, const QPageLayout& page) {
  auto pdf = std::make_unique<QPrinter>(QPrinter::HighResolution);
  pdf->setOutputFormat(QPrinter::PdfFormat);
  pdf->setResolution(chosen.resolution());
  pdf->setPageLayout(page);
  pdf->setDocName(QStringLiteral("dotdrill"));
  return pdf;
}

bool AgreeToReplace(QWidget* window, const WindowServices& services, const QString& file,
                    const std::function<void(const QString&)>& status) {
  const QFileInfo info(file);
  if (!info.exists() && !info.isSymLink()) return true;
  const bool yes = services.ask(
      window, Notice{Notice::Level::Warning, QStringLiteral("dotdrill"),
                     QString::fromStdString(
                         ReplaceFileQuestion(QDir::toNativeSeparators(info.absoluteFilePath()).toStdString())),
                     {}});
  if (!yes) status(QString::fromStdString(KeptFileText()));
  return yes;
}

}  // namespace

InstalledPrinters FindInstalledPrinters(const std::function<bool()>& installed) {
  InstalledPrinters found;
  found.any = installed();
  if (found.any) {
    const QString name = QPrinterInfo::defaultPrinterName();
    const QStringList names = QPrinterInfo::availablePrinterNames();
    found.default_name = !name.isEmpty() ? name : names.isEmpty() ? QString() : names.front();
  }
  return found;
}

bool PrintsIntoFile(const QPrinter& chosen) {
  return chosen.outputFormat() == QPrinter::PdfFormat && !chosen.outputFileName().isEmpty();
}

std::optional<OutputPlan> PlanOutput(QPrinter& chosen, const std::function<std::optional<InstalledPrinters>()>& installed,
                                     const ServiceAgrees& agrees) {
  OutputPlan out;
  if (PrintsIntoFile(chosen)) {
    // The user chose printing into a file in the printer setup: one file for all sheets, of the
    // setup's paper, written like the program's own PDF file.
    out.file = chosen.outputFileName();
    out.pdf = PdfOf(chosen, chosen.pageLayout());
    out.pdf->setOutputFileName(out.file);
    out.printer = out.pdf.get();
    out.kind = OutputKind::PdfFile;
    return out;
  }
  bool any = false;
  if (chosen.printerName().isEmpty()) {
    const std::optional<InstalledPrinters> found = installed();
    if (!found) return std::nullopt;
    any = found->any;
    // Printers appeared after the window opened (the print service was started): the system's
    // default one, as the printer setup would have chosen.
    if (any) chosen.setPrinterName(found->default_name);
  }
  const std::string queue = chosen.printerName().toStdString();
  if (!queue.empty() || any) {
    // A printer: its queue is asked once whether it takes jobs.
    if (!agrees(queue)) return std::nullopt;
    out.printer = &chosen;
    out.kind = OutputKind::JobPerDocument;
    return out;
  }
  // No printer is listed: either there is no print service here, and the sheets go into a PDF
  // file, or it is not running, which is said as such.
  if (!agrees({})) return std::nullopt;
  // A PDF file of the chosen paper; its name is asked for once the run is accepted. The file
  // has no margins, so the sheets use the whole page.
  QPageLayout page = chosen.pageLayout();
  page.setMinimumMargins(QMarginsF());
  page.setMargins(QMarginsF());
  out.pdf = PdfOf(chosen, page);
  out.printer = out.pdf.get();
  out.kind = OutputKind::PdfFile;
  out.ask_for_file = true;
  return out;
}

bool ChooseFile(QWidget* window, const WindowServices& services, OutputPlan& plan,
                const std::function<void(const QString&)>& status) {
  if (plan.kind != OutputKind::PdfFile) return true;
  if (plan.ask_for_file) {
    const QString suggested = QDir::home().filePath(
        QStringLiteral("dotdrill-%1.pdf").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmm"))));
    QString file = services.choose_pdf_file(window, suggested);
    if (file.isEmpty()) {
      status(QString::fromStdString(CancelledText()));
      return false;
    }
    // The file dialog asked before naming a file that is there; a name without its suffix gets
    // one here, and a file of that name is not replaced without asking either.
    const bool suffixed = QFileInfo(file).suffix().isEmpty();
    if (suffixed) file += QStringLiteral(".pdf");
    if (suffixed && !AgreeToReplace(window, services, file, status)) return false;
    plan.file = file;
  } else if (!AgreeToReplace(window, services, plan.file, status)) {
    // The file named in the printer setup is written on every click; one that is there already
    // is replaced only when the user says so.
    return false;
  }
  plan.pdf->setOutputFileName(plan.file);
  return true;
}

}  // namespace dotdrill
