#include "platform/qt/printable_area.h"

#include <QPageLayout>
#include <QPrinter>

namespace dotdrill::qt {

QSize PrintableArea(const PageSetup& page) { return page.PrintableSize(); }

QSize PrintableArea(const QPrinter& printer) {
  // The painter's origin on a printer is the top-left corner inside the margins, whatever the
  // printer's full-page setting: the sheets are laid out on the area the printer can reach.
  QPageLayout layout = printer.pageLayout();
  layout.setMode(QPageLayout::StandardMode);
  return layout.paintRectPixels(printer.resolution()).size();
}

}  // namespace dotdrill::qt
