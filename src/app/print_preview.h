// The print preview of a run: Qt's print preview of the recorded documents, one page per
// document, with 印刷 and キャンセル. It prints nothing itself: the window hands the documents to
// the printer afterwards, one print job per document, exactly as without the preview.
#pragma once

#include "app/window_services.h"

class QPrinter;
class QWidget;

namespace dotdrill {

class DocumentRecorder;

// Modal. `printer` gives the page and resolution the documents were recorded for; it is not
// changed. Returns true when the user chose 印刷.
bool ShowPrintPreview(QWidget* parent, const QPrinter& printer, const DocumentRecorder& documents,
                      const DeviceFactory& make_device);

}  // namespace dotdrill
