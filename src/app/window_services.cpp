#include "app/window_services.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "app/interim_qt_printer.h"
#include "app/print_preview.h"

namespace dotdrill {

DeviceFactory QtDeviceFactory() {
  // Swap point for the Qt canvas backend (src/platform/qt/qt_printer.h) once it is on this
  // branch: the interim device below draws the same operations with plain Qt text glyphs.
  return [](QPrinter& target, OutputKind kind) -> std::unique_ptr<Printer> {
    return std::make_unique<InterimQtPrinter>(target, kind == OutputKind::JobPerDocument
                                                          ? InterimQtPrinter::Mode::JobPerDocument
                                                          : InterimQtPrinter::Mode::PagesOfOneOutput);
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
