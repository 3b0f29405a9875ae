// The printable area of an output in device pixels, known before any output is opened: the page
// of a PDF file or PNG page, or the page of a print queue less the queue's margins. Nothing here
// creates a file, connects to a printer or starts a job, so a run can be laid out and checked
// on the right page before anything is written or sent.
#pragma once

#include <QSize>

#include "platform/qt/page_setup.h"

class QPrinter;

namespace dotdrill::qt {

// The area of `page` a PDF file or PNG page lays the sheet out on: the whole page less its margin.
QSize PrintableArea(const PageSetup& page);

// The area `printer` prints on at its resolution: its paper in its orientation less the margins
// Qt's page layout gives for its queue (what a QtCanvas for that queue reports as its page).
// Reads `printer` only.
QSize PrintableArea(const QPrinter& printer);

}  // namespace dotdrill::qt
