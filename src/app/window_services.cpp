#include "app/window_services.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QStringList>

#include "app/print_preview.h"
#include "platform/qt/page_setup.h"
#include "platform/qt/pdf_outputs.h"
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

// While it lives, the controls of Qt's print dialog (and of its properties dialog, made when it is
// opened) that a run of one job per sheet cannot honour are hidden whenever Qt shows them:
// reversed order, the page set (odd or even pages: a job of one page has no even page) and pages
// per sheet. Qt names them in its dialogs' forms.
class UnhonouredControlsHidden final : public QObject {
 public:
  explicit UnhonouredControlsHidden(QDialog& dialog) : dialog_(dialog) { qApp->installEventFilter(this); }
  ~UnhonouredControlsHidden() override { qApp->removeEventFilter(this); }

  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() != QEvent::Show || !object->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(object);
    static const QStringList kHidden = {QStringLiteral("reverse"), QStringLiteral("pageSetLabel"),
                                        QStringLiteral("pageSetCombo"), QStringLiteral("pagesPerSheetButtonGroup")};
    if (kHidden.contains(widget->objectName()) && Within(widget)) {
      // Hidden once Qt has finished showing it.
      QMetaObject::invokeMethod(widget, [widget] { widget->hide(); }, Qt::QueuedConnection);
    }
    return false;
  }

 private:
  // Whether `object` belongs to the dialog, or to a dialog of its own, such as its properties.
  bool Within(const QObject* object) const {
    for (const QObject* o = object; o; o = o->parent())
      if (o == &dialog_) return true;
    return false;
  }

  QDialog& dialog_;
};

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
  return [](QPrinter& target, OutputKind kind, const JobTitles& titles) -> RunDevice {
    std::unique_ptr<OutputCanvas> device;
    switch (kind) {
      case OutputKind::JobPerDocument:
        // The window asked the queue before the run, off its own thread (check_print_service).
        device = qt::MakePrintQueue(target, target.copyCount(), titles);
        break;
      case OutputKind::PagesOfOneOutput:
        device = qt::QtCanvas::ForPrinter(target, qt::PrinterJobs::AllInOne);
        break;
      case OutputKind::PdfFile:
        // Staged beside the file and put in place by Finish(), as every file output is.
        device = qt::MakePdfFile(target.outputFileName().toStdString(), PdfPageOf(target));
        break;
    }
    OutputCanvas* finishing = device.get();
    return RunDevice{std::move(device), [finishing] { return finishing->Finish(); },
                     [finishing] { return finishing->JobIds(); }, [finishing] { return finishing->Files(); }};
  };
}

WindowServices DefaultWindowServices() {
  WindowServices s;
  s.make_device = QtDeviceFactory();
  s.find_printer = [] { return PrinterLookup{std::make_shared<QPrinter>(QPrinter::HighResolution)}; };
  s.recall_printer = RecallPrinter;
  s.choices_file = RememberedChoices::UserFile();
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
    // The page range counts sheets: the window prints the sheets it keeps, each with its answer
    // sheet and red copy. The current page, a selection and collating mean nothing for a run,
    // which sends each sheet as a job of its own: they are not offered.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setMinMax(1, kMaxSheets);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, false);
    // The setup only chooses; the count buttons print. Qt's own 印刷 would say otherwise.
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>())
      if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok)) ok->setText(QStringLiteral("OK"));
    const UnhonouredControlsHidden hidden(dialog);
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
