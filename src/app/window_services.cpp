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
#include "platform/qt/qt_printer.h"

namespace dotdrill {
namespace {

// The page of the PDF file that stands in for `printer`: its paper and orientation where the
// file can name them, otherwise its exact size, at its resolution. The file has no margins, so
// the sheets may use the whole page.
qt::PageSetup PdfPageOf(const QPrinter& printer) {
  const QPageLayout layout = printer.pageLayout();
  qt::PageSetup page;
  page.dpi = printer.resolution();
  page.landscape = layout.orientation() == QPageLayout::Landscape;
  for (qt::Paper paper : {qt::Paper::A4, qt::Paper::B5, qt::Paper::B4, qt::Paper::A3, qt::Paper::Letter}) {
    page.paper = paper;
    if (page.Layout().pageSize().isEquivalentTo(layout.pageSize())) return page;
  }
  page.pixels = layout.fullRectPixels(page.dpi).size();
  return page;
}

}  // namespace

DeviceFactory QtDeviceFactory() {
  return [](QPrinter& target, OutputKind kind) -> RunDevice {
    std::unique_ptr<qt::QtPrinter> device;
    switch (kind) {
      case OutputKind::JobPerDocument:
        if (target.outputFormat() == QPrinter::NativeFormat) {
          device = qt::QtPrinter::ForPrintQueue(target, target.copyCount());
        } else {  // a file named in the printer setup
          device = qt::QtPrinter::ForPrinter(target, qt::PrinterJobs::OnePerDocument);
        }
        break;
      case OutputKind::PagesOfOneOutput:
        device = qt::QtPrinter::ForPrinter(target, qt::PrinterJobs::AllInOne);
        break;
      case OutputKind::PdfFile:
        device = qt::QtPrinter::ForPdfFile(target.outputFileName().toStdString(), PdfPageOf(target));
        break;
    }
    qt::QtPrinter* finishing = device.get();
    return RunDevice{std::move(device), [finishing] { return finishing->Finish(); },
                     [finishing] { return finishing->JobIds(); }};
  };
}

WindowServices DefaultWindowServices() {
  WindowServices s;
  s.make_device = QtDeviceFactory();
  s.printers_installed = [] { return !QPrinterInfo::availablePrinters().isEmpty(); };
  s.choose_pdf_file = [](QWidget* parent, const QString& suggested) {
    return QFileDialog::getSaveFileName(parent, QStringLiteral("PDFファイルに保存"), suggested,
                                        QStringLiteral("PDFファイル (*.pdf)"));
  };
  s.setup_printer = [](QWidget* parent, QPrinter& printer) {
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("プリンタ設定"));
    dialog.exec();
  };
  s.preview = [factory = s.make_device](QWidget* parent, QPrinter& printer, const DocumentRecorder& documents) {
    return ShowPrintPreview(parent, printer, documents, factory);
  };
  s.tell = [](QWidget* parent, const Notice& notice) {
    QMessageBox box(notice.level == Notice::Level::Warning ? QMessageBox::Warning : QMessageBox::Information,
                    notice.title, notice.text, QMessageBox::Ok, parent);
    box.exec();
  };
  s.sheet_printers = BuiltSheetPrinters();
  return s;
}

}  // namespace dotdrill
