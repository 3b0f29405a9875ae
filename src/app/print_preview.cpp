#include "app/print_preview.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/document_recorder.h"

namespace dotdrill {

bool ShowPrintPreview(QWidget* parent, const QPrinter& printer, const DocumentRecorder& documents,
                      const DeviceFactory& make_device) {
  // The preview paints on a printer of its own with the same page and resolution, so the
  // chosen printer keeps its settings and no job reaches it from here.
  QPrinter sheet(QPrinter::HighResolution);
  sheet.setOutputFormat(QPrinter::PdfFormat);
  sheet.setResolution(printer.resolution());
  sheet.setPageLayout(printer.pageLayout());

  QDialog dialog(parent);
  dialog.setWindowTitle(QStringLiteral("印刷前の確認"));
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(new QLabel(QStringLiteral("%1 枚の用紙を印刷します。よければ「印刷」を押してください。")
                                   .arg(documents.Documents()),
                               &dialog));
  auto* view = new QPrintPreviewWidget(&sheet, &dialog);
  view->setObjectName(QStringLiteral("PrintPreview"));
  QObject::connect(view, &QPrintPreviewWidget::paintRequested, &dialog, [&](QPrinter* target) {
    // Every document a page of the preview's one output; the pages are there once it is finished.
    const RunDevice device = make_device(*target, OutputKind::PagesOfOneOutput);
    documents.PlayAll(*device.canvas);
    device.Finish();
  });
  view->fitInView();
  layout->addWidget(view, 1);

  auto* buttons = new QDialogButtonBox(&dialog);
  QPushButton* print = buttons->addButton(QStringLiteral("印刷"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
  print->setDefault(true);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);

  const QRect screen = dialog.screen() ? dialog.screen()->availableGeometry() : QRect(0, 0, 1024, 768);
  dialog.resize(screen.width() * 2 / 3, screen.height() * 9 / 10);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace dotdrill
