// A device of a fixed printable area that takes every call and draws nothing. What it is for:
// measuring a run without the cost of a real device (the benchmarks), and standing in for a
// device that only watches one kind of call or fails (a derived class overrides just that).
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/canvas.h"

namespace dotdrill {

class NullCanvas : public Canvas {
 public:
  NullCanvas(std::int32_t page_width, std::int32_t page_height)
      : page_width_(page_width), page_height_(page_height) {}

  void BeginDoc() override {}
  void EndDoc() override {}
  std::int32_t PageWidth() override { return page_width_; }
  std::int32_t PageHeight() override { return page_height_; }
  void StretchDraw(const Rect&, Picture) override {}
  void SetPenWidth(std::int32_t) override {}
  void MoveTo(std::int32_t, std::int32_t) override {}
  void LineTo(std::int32_t, std::int32_t) override {}
  void SetFontHeight(std::int32_t) override {}
  void TextOut(std::int32_t, std::int32_t, std::string_view) override {}

 private:
  std::int32_t page_width_;
  std::int32_t page_height_;
};

}  // namespace dotdrill
