/*
 * Shows the recorded documents as pages to leaf through before printing is accepted or cancelled.
 * The constructor connects its handlers first and calls updatePreview() last, because that call
 * emits paintRequested, whose handler plays the documents onto the preview's own printer and keeps
 * a failure in error_. Buttons and keys turn pages through ShowPage(), which bounds the number,
 * and ShowPageNumber() brings the label and buttons into line with the view. ShowPrintPreview()
 * reads error_ before it runs the dialog.
 */
#include "app/print_preview.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "platform/sheet_check.h"

namespace dotdrill {

PrintPreviewDialog::PrintPreviewDialog(const QPrinter& printer, const SheetRecorder& documents,
                                       const DeviceFactory& make_device, QWidget* parent)
    : QDialog(parent) {
  // PDF output ties the sheet to no print queue; the resolution and layout then come from the
  // chosen printer, so the recorded drawing meets the page it was made for.
  sheet_.setOutputFormat(QPrinter::PdfFormat);
  sheet_.setResolution(printer.resolution());
  sheet_.setPageLayout(printer.pageLayout());

  setWindowTitle(QStringLiteral("印刷前の確認"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("%1 枚の用紙を印刷します。よければ「印刷」を押してください。")
                                   .arg(documents.Documents()),
                               this));
  view_ = new QPrintPreviewWidget(&sheet_, this);
  view_->setObjectName(QStringLiteral("PrintPreview"));
  QObject::connect(view_, &QPrintPreviewWidget::paintRequested, this, [this, &documents, &make_device](QPrinter* target) {
    // Every document a page of the preview's one output; the pages are there once it is finished.
    const RunDevice device = make_device(*target, OutputKind::PagesOfOneOutput, {});
    documents.PlayAll(*device.canvas);
    // Finish() comes before Error() is read, so that a fault raised while finishing is seen too.
    // The canvas's own error is preferred as the more exact one; CannotWrite stands in when
    // finishing fails without one.
    const bool finished = device.Finish();
    if (auto failed = device.canvas->Error()) {
      error_ = std::move(failed);
    } else if (!finished) {
      error_ = DeviceError{DeviceFault::CannotWrite, target->printerName().toStdString(), {}};
    }
  });
  view_->setViewMode(QPrintPreviewWidget::SinglePageView);
  view_->fitInView();
  layout->addWidget(view_, 1);

  // The pages: 前のページ  n / N  次のページ, under the preview.
  auto* pages = new QHBoxLayout;
  previous_ = new QPushButton(style()->standardIcon(QStyle::SP_ArrowLeft), QStringLiteral("前のページ"), this);
  previous_->setObjectName(QStringLiteral("previous_page"));
  previous_->setToolTip(QStringLiteral("前の用紙を見ます（PageUp、←）"));
  page_number_ = new QLabel(this);
  page_number_->setObjectName(QStringLiteral("page_number"));
  page_number_->setAlignment(Qt::AlignCenter);
  // Room for three digits on either side plus 16 pixels, so the buttons do not shift when the text
  // grows from "9 / 12" to "10 / 12".
  page_number_->setMinimumWidth(page_number_->fontMetrics().horizontalAdvance(QStringLiteral("000 / 000")) + 16);
  next_ = new QPushButton(style()->standardIcon(QStyle::SP_ArrowRight), QStringLiteral("次のページ"), this);
  next_->setObjectName(QStringLiteral("next_page"));
  next_->setToolTip(QStringLiteral("次の用紙を見ます（PageDown、→）"));
  pages->addStretch(1);
  pages->addWidget(previous_);
  pages->addWidget(page_number_);
  pages->addWidget(next_);
  pages->addStretch(1);
  layout->addLayout(pages);
  QObject::connect(previous_, &QPushButton::clicked, this, [this] { ShowPage(CurrentPage() - 1); });
  QObject::connect(next_, &QPushButton::clicked, this, [this] { ShowPage(CurrentPage() + 1); });
  // The keys turn the pages wherever the focus is in the dialog; the preview itself would only
  // scroll by a screenful.
  const auto turn = [this](Qt::Key key, std::function<int()> page) {
    // `page` is called at each key press, not here: the current page changes, and the page count
    // End needs is still 0 at this point.
    auto* shortcut = new QShortcut(QKeySequence(key), this);
    QObject::connect(shortcut, &QShortcut::activated, this, [this, page = std::move(page)] { ShowPage(page()); });
  };
  turn(Qt::Key_PageDown, [this] { return CurrentPage() + 1; });
  turn(Qt::Key_Right, [this] { return CurrentPage() + 1; });
  turn(Qt::Key_PageUp, [this] { return CurrentPage() - 1; });
  turn(Qt::Key_Left, [this] { return CurrentPage() - 1; });
  turn(Qt::Key_Home, [] { return 1; });
  turn(Qt::Key_End, [this] { return PageCount(); });
  // The page in view changes with the buttons, the keys and the scroll bar alike.
  QObject::connect(view_, &QPrintPreviewWidget::previewChanged, this, [this] { ShowPageNumber(); });

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* print = buttons->addButton(QStringLiteral("印刷"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
  print->setDefault(true);
  QObject::connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);

  // `this->` is needed, as the new variable's name already hides the member function in its own
  // initializer. A 1920x1080 area gives a dialog of 1280x972; multiplying before dividing loses
  // less to whole numbers.
  const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect(0, 0, 1024, 768);
  resize(screen.width() * 2 / 3, screen.height() * 9 / 10);
  // The pages are made now, once, so that the page count is known before the dialog shows.
  view_->updatePreview();
  ShowPageNumber();
}

int PrintPreviewDialog::CurrentPage() const { return view_->currentPage(); }

int PrintPreviewDialog::PageCount() const { return view_->pageCount(); }

void PrintPreviewDialog::ShowPage(int page) {
  // With no pages the bounds below would be 1 and 0, and std::clamp is undefined when the lower
  // exceeds the upper.
  if (PageCount() == 0) return;
  view_->setCurrentPage(std::clamp(page, 1, PageCount()));
  ShowPageNumber();
}

void PrintPreviewDialog::ShowPageNumber() {
  const int count = PageCount();
  // No pages reads "0 / 0" with both buttons off. Of 3 pages, page 1 turns off the previous button
  // and page 3 the next one.
  const int current = count == 0 ? 0 : std::clamp(CurrentPage(), 1, count);
  page_number_->setText(QStringLiteral("%1 / %2").arg(current).arg(count));
  previous_->setEnabled(current > 1);
  next_->setEnabled(current < count);
}

PreviewAnswer ShowPrintPreview(QWidget* parent, const QPrinter& printer, const SheetRecorder& documents,
                               const DeviceFactory& make_device) {
  PrintPreviewDialog dialog(printer, documents, make_device, parent);
  // The constructor has already drawn the pages, so a failure is known here, before exec() would
  // show the dialog.
  if (dialog.Error()) return PreviewAnswer{false, dialog.Error()};
  return PreviewAnswer{dialog.exec() == QDialog::Accepted, std::nullopt};
}

}  // namespace dotdrill
