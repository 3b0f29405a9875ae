// The print preview of a run: Qt's print preview of the recorded documents, one page per
// document, with 印刷 and キャンセル. It prints nothing itself: the window hands the documents to
// the printer afterwards, one print job per document, exactly as without the preview.
#pragma once

#include <QDialog>
#include <QPrinter>
#include <optional>

#include "app/window_services.h"

class QLabel;
class QPrintPreviewWidget;
class QPushButton;
class QWidget;

namespace dotdrill {

class SheetRecorder;

// The preview dialog, one page in view at a time: "n / N" says which, 前のページ and 次のページ
// turn the pages, and so do PageUp/PageDown, Left/Right and Home/End. `documents` and
// `make_device` outlive the dialog; `printer` gives the page and resolution the documents were
// recorded for and is not changed.
class PrintPreviewDialog final : public QDialog {
 public:
  PrintPreviewDialog(const QPrinter& printer, const SheetRecorder& documents, const DeviceFactory& make_device,
                     QWidget* parent = nullptr);

  // The failure of the device the pages were drawn on, when they could not be drawn.
  const std::optional<DeviceError>& Error() const { return error_; }
  int CurrentPage() const;  // from 1
  int PageCount() const;
  // Shows page `page`, kept within the first and the last.
  void ShowPage(int page);

 private:
  void ShowPageNumber();

  // The preview paints on a printer of its own with the same page and resolution, so the chosen
  // printer keeps its settings and no job reaches it from here.
  QPrinter sheet_{QPrinter::HighResolution};
  QPrintPreviewWidget* view_ = nullptr;
  QLabel* page_number_ = nullptr;
  QPushButton* previous_ = nullptr;
  QPushButton* next_ = nullptr;
  std::optional<DeviceError> error_;
};

// Modal. The pages are drawn first; when that fails the dialog is not shown and the answer
// carries the failure.
PreviewAnswer ShowPrintPreview(QWidget* parent, const QPrinter& printer, const SheetRecorder& documents,
                               const DeviceFactory& make_device);

}  // namespace dotdrill
