#include "app/window_services.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "app/print_preview.h"
#include "platform/qt/page_setup.h"
#include "platform/qt/print_service.h"
#include "platform/qt/printable_area.h"
#include "platform/qt/qt_canvas.h"

namespace dotdrill {
namespace {

// The page of the PDF file that stands in for `printer`: its paper and orientation where the
// file can name them, otherwise its exact size, at its resolution; either way with the default
// margin a printer can print within.
qt::PageSetup PdfPageOf(const QPrinter& printer) {
  const QPageLayout layout = printer.pageLayout();
  qt::PageSetup page;
  page.margin_mm = kDefaultMarginMm;
  page.dpi = printer.resolution();
  page.landscape = layout.orientation() == QPageLayout::Landscape;
  for (qt::Paper paper : {qt::Paper::A4, qt::Paper::B5, qt::Paper::B4, qt::Paper::A3, qt::Paper::Letter}) {
    page.paper = paper;
    if (page.Layout().pageSize().isEquivalentTo(layout.pageSize())) return page;
  }
  page.pixels = layout.fullRectPixels(page.dpi).size();
  page.pixels_are_paper = true;
  return page;
}

}  // namespace

RunPage QtPageOf(const QPrinter& target, OutputKind kind) {
  QSize size;
  switch (kind) {
    case OutputKind::JobPerDocument:
    case OutputKind::PagesOfOneOutput:
      size = qt::PrintableArea(target);
      break;
    case OutputKind::PdfFile:
      size = qt::PrintableArea(PdfPageOf(target));
      break;
  }
  return RunPage{size.width(), size.height()};
}

DeviceFactory QtDeviceFactory() {
  return [](QPrinter& target, OutputKind kind) -> RunDevice {
    std::unique_ptr<qt::QtCanvas> device;
    switch (kind) {
      case OutputKind::JobPerDocument:
        // The window asked the queue before the run, off its own thread (check_print_service).
        device = qt::QtCanvas::ForPrintQueue(target, target.copyCount());
        break;
      case OutputKind::PagesOfOneOutput:
        device = qt::QtCanvas::ForPrinter(target, qt::PrinterJobs::AllInOne);
        break;
      case OutputKind::PdfFile:
        // Staged beside the file and put in place by Finish(), as every file output is.
        device = qt::QtCanvas::ForPdfFile(target.outputFileName().toStdString(), PdfPageOf(target));
        break;
    }
    qt::QtCanvas* finishing = device.get();
    return RunDevice{std::move(device), [finishing] { return finishing->Finish(); },
                     [finishing] { return finishing->JobIds(); }, [finishing] { return finishing->Files(); }};
  };
}

WindowServices DefaultWindowServices() {
  WindowServices s;
  s.make_device = QtDeviceFactory();
  s.find_printer = [] { return PrinterLookup{std::make_shared<QPrinter>(QPrinter::HighResolution)}; };
  s.page_of = QtPageOf;
  s.printers_installed = [] { return !QPrinterInfo::availablePrinters().isEmpty(); };
  s.check_print_service = [](const std::string& queue) {
    return queue.empty() ? qt::CheckPrintService() : qt::CheckPrintQueue(queue);
  };
  s.jobs_waiting = qt::JobsWaitIn;
  s.choose_pdf_file = [](QWidget* parent, const QString& suggested) {
    // The dialog adds the suffix itself, so that its question before replacing a file asks
    // about the file that will be written.
    QFileDialog dialog(parent, QStringLiteral("プリンタがないので、PDFファイルに保存します"), suggested, QStringLiteral("PDFファイル (*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().front();
  };
  s.setup_printer = [](QWidget* parent, QPrinter& printer) {
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("プリンタ設定"));
    // The page range, the current page, a selection and collating mean nothing for a run, which
    // sends each sheet as a job of its own: they are not offered.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, false);
    dialog.exec();
  };
  s.preview = [factory = s.make_device](QWidget* parent, QPrinter& printer, const SheetRecorder& documents) {
    return ShowPrintPreview(parent, printer, documents, factory);
  };
  s.tell = [](QWidget* parent, const Notice& notice) {
    QMessageBox box(notice.level == Notice::Level::Warning ? QMessageBox::Warning : QMessageBox::Information,
                    notice.title, notice.text, QMessageBox::Ok, parent);
    if (!notice.detail.isEmpty()) box.setDetailedText(notice.detail);
    box.exec();
  };
  s.ask = [](QWidget* parent, const Notice& question) {
    QMessageBox box(QMessageBox::Question, question.title, question.text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
  };
  s.sheet_layouts = BuiltSheetLayouts();
  return s;
}

}  // namespace dotdrill
