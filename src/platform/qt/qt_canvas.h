// The Qt canvas backend: a dotdrill::Canvas that paints the worksheets with QPainter into a
// directory of PNG previews or a QPrinter (Qt's print preview, or a printer Qt drives). It owns
// its page image; a QPrinter is borrowed. (PDF files and print-service jobs are drawn by the
// program's own PDF writer: pdf_outputs.h.)
//
// Device pixels are those of the target's printable area, origin at its top-left corner: a
// QPrinter is switched to fullPage off, so there it is the area the printer can print on. Glyphs
// and the face of the text come from the artwork built into the program (artwork.h). A picture
// drawn again into the rectangle it was just drawn into, with nothing drawn in between, is drawn
// once: the pictures are opaque, so the repeat would change no pixel.
//
// Failures of the device (file cannot be created, painter cannot begin, printer error) are
// recorded in Error(), the first one winning; after a failure every further call draws nothing.
// Artwork that failed to load is such a failure from construction on, before the first page.
// Output is complete only after Finish(). Single-threaded; use it on the GUI thread.
//
// A page image is painted on a thread of Qt's thread pool (qt_canvas_pool.h): the document's
// calls are kept as they come and played onto the page when it ends, with the GUI thread waiting
// for them; a thread that cannot be had fails the document as a want of memory. Its failures,
// and its count in Documents(), then show from EndDoc() on.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/canvas.h"
#include "platform/output_canvas.h"
#include "platform/staged_files.h"
#include "platform/qt/artwork.h"
#include "platform/qt/page_setup.h"

class QPrinter;

namespace dotdrill::qt {

// How the documents of a run go to a QPrinter.
enum class PrinterJobs {
  OnePerDocument,  // each BeginDoc .. EndDoc is a print job of its own, as the worksheets expect
  AllInOne,        // every document is one page of a single job (what Qt's print preview needs)
};

// The title of each print job of a run, by its document's index in the run (from 0).
using JobTitles = std::function<std::string(int document)>;

class QtCanvas final : public OutputCanvas {
 public:
  // File outputs are written under temporary names (see staged_files.h). Without `staging` the
  // printer puts them in place itself in Finish(); with it, Finish() only completes them and the
  // caller commits `staging`, which must outlive the printer, together with its other files.
  // On a failure, or when no document was printed, nothing is put in place.
  // Every printer draws with `artwork`, which must outlive it: the program's own unless a test
  // gives another.

  // One PNG per document in `directory` (made when missing, appearing with the commit):
  // page-001.png, page-002.png ..., `width` x `height` pixels, white background, 8-bit grey,
  // each saying it holds `dpi` pixels per inch (1 to 2400). The pages of an earlier run in the directory that this run does not replace are removed when it
  // is committed, so the directory holds exactly this run's pages; one that cannot be removed is
  // an error of Finish().
  static std::unique_ptr<QtCanvas> ForPngDirectory(const std::string& directory, std::int32_t width,
                                                    std::int32_t height, std::int32_t dpi,
                                                    StagedFiles* staging = nullptr,
                                                    const Artwork& artwork = BuiltInArtwork());
  // The same for the pages of `page`: each PNG is the whole paper, and the canvas's page is the
  // paper less the margin, whose top-left corner is the canvas's origin.
  static std::unique_ptr<QtCanvas> ForPngPages(const std::string& directory, const PageSetup& page,
                                               StagedFiles* staging = nullptr,
                                               const Artwork& artwork = BuiltInArtwork());

  // The documents go to `printer`, which must outlive the returned object; its page size,
  // resolution and destination are whatever the caller or the print dialog set. Sets fullPage off.
  static std::unique_ptr<QtCanvas> ForPrinter(QPrinter& printer, PrinterJobs jobs,
                                               const Artwork& artwork = BuiltInArtwork());

  // Without Finish(), unfinished pages are discarded and an open print job is ended.
  ~QtCanvas() override;

  void BeginDoc() override;
  void EndDoc() override;
  std::int32_t PageWidth() override;
  std::int32_t PageHeight() override;
  void StretchDraw(const Rect& r, Picture picture) override;
  void SetPenWidth(std::int32_t width) override;
  void MoveTo(std::int32_t x, std::int32_t y) override;
  void LineTo(std::int32_t x, std::int32_t y) override;
  void SetFontHeight(std::int32_t height) override;
  void TextOut(std::int32_t x, std::int32_t y, std::string_view utf8) override;
  void SetColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) override;
  std::optional<DeviceError> Error() const override;

  // Ends the output: ends an open document, completes the files (and puts them in place when
  // the printer stages them itself), ends a one-job print.
  // Returns true when everything was written (no Error()). Later calls return the same.
  bool Finish() override;

  // Documents begun so far.
  int Documents() const override;
  // The final paths of the files written so far: the PNG pages.
  std::vector<std::string> Files() const override;

 private:
  struct State;  // the painter, the output's target and the canvas's settings
  explicit QtCanvas(std::unique_ptr<State> state);
  void Fail(const DeviceError& error);
  bool Drawing() const;
  bool Recording() const;
  void PlayPending();
  void ApplyPen();
  void PreparePainter();
  void ApplyFont();

  std::unique_ptr<State> state_;
};

}  // namespace dotdrill::qt
