// The PDF backend of the canvas, written by the program itself: each document a page whose
// content says each glyph in a few bytes (the handwritten glyphs as text of the embedded glyph
// face, placed by a text matrix each), the faces embedded once per file as subsets of the glyphs
// used, and the one picture the face cannot write (the cup) as an image embedded once per ink.
// Either the whole run is one file, or each document is a file of its own (one print job each);
// a sink takes each finished file. Plain C++; single-threaded.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/canvas.h"
#include "platform/output_canvas.h"
#include "platform/pdf/true_type_font.h"

namespace dotdrill::pdf {

// A picture the glyph face does not write, as 8-bit grey pixels, row by row from the top.
struct GreyPicture {
  std::int32_t width = 0, height = 0;
  std::string pixels;
};

// What the pages are drawn with: the glyph face (the handwritten glyphs), the text face (the
// canvas's text), and the pixels of the pictures without a glyph. Read-only while pages are made.
struct PdfArtwork {
  std::optional<TrueTypeFont> glyph_face;
  std::optional<TrueTypeFont> text_face;
  std::map<Picture, GreyPicture> pictures;
  // Why the artwork cannot draw every sheet (a face missing or unreadable), or nothing.
  std::optional<DeviceError> error;
};

// The paper and where the canvas lies on it.
struct PdfPage {
  double width_pt = 0, height_pt = 0;   // the paper, in points
  std::int32_t dpi = 600;                // device pixels per inch
  std::int32_t left = 0, top = 0;        // the canvas's origin on the paper, in device pixels
  std::int32_t width = 0, height = 0;    // the canvas (the printable area), in device pixels
};

// Takes each finished PDF; its failures become the canvas's.
class PdfSink {
 public:
  virtual ~PdfSink() = default;
  // A failure found while setting the sink up (a file that cannot be made), or nothing: the
  // canvas's error from the start, before the first page.
  virtual std::optional<DeviceError> SetupError() const { return std::nullopt; }
  // A file is finished: `pdf` holds it whole. False, with `error` set, when it cannot be taken.
  virtual bool Take(std::string pdf, DeviceError& error) = 0;
  // After the last file (after Take of the last one; with no file at all when nothing was
  // printed).
  virtual bool Finish(DeviceError& /*error*/) { return true; }
  // The output is dropped after a failure or without Finish(): leave nothing half-written.
  virtual void Abandon() {}
  virtual std::vector<std::string> Files() const { return {}; }
  virtual std::vector<int> JobIds() const { return {}; }
};

enum class PdfFiles {
  OneForTheRun,     // every document a page of one file, taken at Finish()
  OnePerDocument,   // every document a file of its own, taken at its EndDoc()
};

class PdfCanvas final : public OutputCanvas {
 public:
  // `artwork` must outlive the canvas. `title` (ASCII; other bytes are kept as escapes) goes into
  // each file's document information.
  PdfCanvas(const PdfArtwork& artwork, const PdfPage& page, PdfFiles files, std::unique_ptr<PdfSink> sink,
            std::string title);
  ~PdfCanvas() override;

  void BeginDoc() override;
  void EndDoc() override;
  std::int32_t PageWidth() override { return page_.width; }
  std::int32_t PageHeight() override { return page_.height; }
  void StretchDraw(const Rect& r, Picture picture) override;
  void SetPenWidth(std::int32_t width) override;
  void MoveTo(std::int32_t x, std::int32_t y) override;
  void LineTo(std::int32_t x, std::int32_t y) override;
  void SetFontHeight(std::int32_t height) override;
  void TextOut(std::int32_t x, std::int32_t y, std::string_view utf8) override;
  void SetColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) override;
  std::optional<DeviceError> Error() const override { return error_; }

  bool Finish() override;
  int Documents() const override { return documents_; }
  std::vector<std::string> Files() const override { return sink_->Files(); }
  std::vector<int> JobIds() const override { return sink_->JobIds(); }

 private:
  struct Face;       // an embedded face: the glyphs used so far and their numbers in the subset
  struct PageState;  // the content of the open page and what it has drawn where
  void Fail(const DeviceError& error);
  bool Drawing() const { return in_document_ && !error_; }
  void BeginText(const Face& face);
  void EndText();
  void UseFill(std::uint32_t rgb);
  void UseStroke(std::uint32_t rgb);
  void Ground(double left, double top, double right, double bottom);
  void DrawGlyph(const Rect& r, Picture picture);
  void DrawPicture(const Rect& r, Picture picture);
  std::optional<std::string> FileOf(const std::vector<std::string>& pages);

  const PdfArtwork& artwork_;
  PdfPage page_;
  PdfFiles files_;
  std::unique_ptr<PdfSink> sink_;
  std::string title_;
  std::optional<DeviceError> error_;
  bool in_document_ = false;
  bool finished_ = false;
  int documents_ = 0;
  // The canvas's settings outlive a document, as the pen and font of one canvas do.
  std::int32_t pen_width_ = 1;
  std::int32_t font_height_ = 0;
  std::int32_t x_ = 0, y_ = 0;
  std::uint32_t ink_ = 0;  // 0xRRGGBB
  std::unique_ptr<Face> glyph_face_, text_face_;
  std::unique_ptr<PageState> page_state_;
  std::vector<std::string> pages_;  // the finished pages' deflated contents, for one file of the run
  // The pictures without a glyph, by picture and ink, as the images they are in the file.
  std::map<std::pair<Picture, std::uint32_t>, int> images_;
};

}  // namespace dotdrill::pdf
