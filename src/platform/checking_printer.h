// A printer that draws nothing and checks what a run would draw: every picture must go into a
// rectangle with room in it (right of its left edge, below its top). A run that passes here
// draws no empty or inverted picture on a device of the same page. Single-threaded.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/printer.h"

namespace dotdrill {

class CheckingPrinter final : public Printer {
 public:
  CheckingPrinter(std::int32_t page_width, std::int32_t page_height)
      : page_width_(page_width), page_height_(page_height) {}

  void BeginDoc() override { ++documents_; }
  void EndDoc() override {}
  std::int32_t PageWidth() override { return page_width_; }
  std::int32_t PageHeight() override { return page_height_; }
  void StretchDraw(const Rect& r, Picture picture) override;
  void SetPenWidth(std::int32_t) override {}
  void MoveTo(std::int32_t, std::int32_t) override {}
  void LineTo(std::int32_t, std::int32_t) override {}
  void SetFontHeight(std::int32_t) override {}
  void TextOut(std::int32_t, std::int32_t, std::string_view) override {}

  // The first rectangle without room in it, or nothing when every picture had room.
  const std::optional<Rect>& FirstEmpty() const { return first_empty_; }
  int Documents() const { return documents_; }

 private:
  std::int32_t page_width_;
  std::int32_t page_height_;
  int documents_ = 0;
  std::optional<Rect> first_empty_;
};

}  // namespace dotdrill
