// The recorded run as the web page replays it: every document's calls as one flat list of
// numbers, with its texts apart, written out as JSON. A picture drawn again into the same
// rectangle in the same ink, with nothing drawn between, is kept once, as the native backend
// paints it once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/canvas.h"

namespace dotdrill::web {

// The operation codes of the compact form; each is followed by its operands:
//   Draw picture left top right bottom   (the picture's number, as in PictureName)
//   Pen width, Move x y, Line x y, Font height, Text x y index (into the document's texts),
//   Color 0xRRGGBB.
enum class CompactOp : std::int32_t { Draw = 0, Pen = 1, Move = 2, Line = 3, Font = 4, Text = 5, Color = 6 };

class CompactCanvas final : public Canvas {
 public:
  CompactCanvas(std::int32_t page_width, std::int32_t page_height) : width_(page_width), height_(page_height) {}

  void BeginDoc() override;
  void EndDoc() override {}
  std::int32_t PageWidth() override { return width_; }
  std::int32_t PageHeight() override { return height_; }
  void StretchDraw(const Rect& r, Picture picture) override;
  void SetPenWidth(std::int32_t width) override;
  void MoveTo(std::int32_t x, std::int32_t y) override;
  void LineTo(std::int32_t x, std::int32_t y) override;
  void SetFontHeight(std::int32_t height) override;
  void TextOut(std::int32_t x, std::int32_t y, std::string_view utf8) override;
  void SetColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) override;

  // The documents as a JSON array: [{"calls":[...],"texts":[...]}, ...].
  void WriteJson(std::string& out) const;

 private:
  struct Document {
    std::vector<std::int32_t> calls;
    std::vector<std::string> texts;
  };
  void Add(CompactOp op, std::initializer_list<std::int32_t> operands);

  std::int32_t width_, height_;
  std::vector<Document> documents_;
  std::int32_t ink_ = 0;
  // The last picture drawn, while nothing else was drawn after it.
  bool have_last_ = false;
  std::pair<Rect, Picture> last_{};
};

// `text` as a JSON string literal, quotes included.
void AppendJsonString(std::string& out, std::string_view text);

}  // namespace dotdrill::web
