// A printer that keeps the documents of a run as lists of drawing operations, so that a run can
// be shown first (a print preview) and handed to the real device afterwards, unchanged. The
// printable area is fixed when the recorder is made: use the size of the device the documents
// are meant for. Single-threaded.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/printer.h"

namespace dotdrill {

class DocumentRecorder final : public Printer {
 public:
  DocumentRecorder(std::int32_t page_width, std::int32_t page_height);

  void BeginDoc() override;
  void EndDoc() override;
  std::int32_t PageWidth() override { return page_width_; }
  std::int32_t PageHeight() override { return page_height_; }
  void StretchDraw(const Rect& r, Picture picture) override;
  void SetPenWidth(std::int32_t width) override;
  void MoveTo(std::int32_t x, std::int32_t y) override;
  void LineTo(std::int32_t x, std::int32_t y) override;
  void SetFontHeight(std::int32_t height) override;
  void TextOut(std::int32_t x, std::int32_t y, std::string_view utf8) override;
  void SetColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) override;

  // Documents begun so far.
  int Documents() const { return static_cast<int>(documents_.size()); }

  // Plays document `index` (0-based) onto `target`, between its own BeginDoc and EndDoc.
  void PlayDocument(int index, Printer& target) const;
  // Plays every document in order; stops early once `target` reports an error.
  void PlayAll(Printer& target) const;

 private:
  struct Draw { Rect rect; Picture picture = Picture::None; };
  struct Pen { std::int32_t width = 0; };
  struct Move { std::int32_t x = 0, y = 0; };
  struct Line { std::int32_t x = 0, y = 0; };
  struct Font { std::int32_t height = 0; };
  struct Text { std::int32_t x = 0, y = 0; std::string utf8; };
  struct Color { std::uint8_t red = 0, green = 0, blue = 0; };
  using Operation = std::variant<Draw, Pen, Move, Line, Font, Text, Color>;

  // Drawing outside a document has nowhere to go on a real device either; it is dropped.
  template <class Op>
  void Add(Op op) {
    if (!documents_.empty()) documents_.back().emplace_back(std::in_place_type<Op>, std::move(op));
  }

  std::int32_t page_width_;
  std::int32_t page_height_;
  std::vector<std::vector<Operation>> documents_;
};

}  // namespace dotdrill
