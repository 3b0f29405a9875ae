// The run's PDF outputs, drawn by the program's own PDF writer (platform/pdf): one PDF file of
// all documents, or one print job per document on a print-service queue, each document a PDF of
// the printer's page streamed from memory through libcups. The writer draws with the program's
// built-in faces and pictures, read from its resources; neither needs a QGuiApplication.
#pragma once

#include <memory>
#include <string>

#include "platform/output_canvas.h"
#include "platform/pdf/pdf_canvas.h"
#include "platform/qt/page_setup.h"
#include "platform/qt/qt_canvas.h"
#include "platform/staged_files.h"

class QPrinter;

namespace dotdrill::qt {

// The program's own faces and the pictures without a glyph, read once for the process; its
// error says what could not be read.
const pdf::PdfArtwork& BuiltInPdfArtwork();

// All documents of the run into one PDF file at `path`, one page per document in order, the
// sheet inside the page's margin. With `staging` the caller commits the file with its others;
// without it, Finish() puts the file in place. `artwork` must outlive the canvas.
std::unique_ptr<OutputCanvas> MakePdfFile(const std::string& path, const PageSetup& page,
                                          StagedFiles* staging = nullptr,
                                          const pdf::PdfArtwork& artwork = BuiltInPdfArtwork());

// One print job per document on the queue `printer.printerName()`, with the printer's page,
// margins and resolution; `copies` copies each, titled by `titles` (unset: the printer's document
// name), carrying the printer's paper, sides, colour mode and chosen options. A refused job is an
// Error() at once and nothing further is sent; the accepted jobs' ids are known as they come.
// The queue is not asked about here: a run checks it once beforehand (CheckPrintQueue).
std::unique_ptr<OutputCanvas> MakePrintQueue(QPrinter& printer, int copies, JobTitles titles = {},
                                             const pdf::PdfArtwork& artwork = BuiltInPdfArtwork());

}  // namespace dotdrill::qt
