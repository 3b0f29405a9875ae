// The recording of a print run: every document's calls kept compactly (pictures as 20-byte
// records, a run of drawings as one call, no strings but the few texts), so that a run can be
// recorded once, checked and then played onto the real device unchanged. Single-threaded.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/canvas.h"
#include "platform/value_marks.h"

namespace dotdrill {

// The pictures of one written value: drawings first to last - 1 of its document.
struct ValueSpan {
  std::uint32_t first = 0, last = 0;
  friend bool operator==(const ValueSpan&, const ValueSpan&) = default;
};

// One StretchDraw: the rectangle's edges (right and bottom exclusive) and the picture.
struct DrawnPicture {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  Picture picture = Picture::None;

  Rect Bounds() const { return Rect{left, top, right, bottom}; }
  friend bool operator==(const DrawnPicture&, const DrawnPicture&) = default;
};

// A canvas that records every call of a run, document by document, and can play it onto
// another canvas. It stands alone with a fixed printable area, or in front of an inner canvas
// that it forwards every call to (the page size and the error are then the inner canvas's). It
// also keeps the values the layouts mark, for the check; they are not played.
class SheetRecorder final : public Canvas, public ValueMarks {
 public:
  SheetRecorder(std::int32_t page_width, std::int32_t page_height);
  // `inner` must outlive the recorder.
  explicit SheetRecorder(Canvas& inner);
  SheetRecorder(const SheetRecorder&) = delete;
  SheetRecorder& operator=(const SheetRecorder&) = delete;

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
  void BeginValue() override;
  void EndValue() override;

  // Documents begun so far.
  int Documents() const { return static_cast<int>(documents_.size()); }
  // The pictures of document `index` (from 0), in drawing order.
  std::span<const DrawnPicture> Pictures(int index) const;
  // The values marked in document `index`, in the order they were begun; a value that drew
  // nothing is not kept.
  std::span<const ValueSpan> Values(int index) const;
  // The printable area document `index` was drawn on: the recorder's own, or the inner
  // canvas's when the document was begun.
  Rect Page(int index) const;

  // Plays document `index` onto `target` between its own BeginDoc and EndDoc.
  void PlayDocument(int index, Canvas& target) const;
  // Plays every document in order; stops early once `target` reports an error.
  void PlayAll(Canvas& target) const;
  // Forgets every document, keeping the page for the next run.
  void Clear();

  // The heap memory the recording holds now, in bytes (its records as allocated, with the
  // texts).
  std::size_t MemoryBytes() const;

 private:
  // A Color keeps red, green and blue as one 0xRRGGBB value in `a`.
  enum class Op : std::uint8_t { Draw, Pen, Move, Line, Font, Text, Color };
  // One call, or a run of drawings: a Draw stands for the next `a` pictures of its document in
  // order, a Text for the next of its texts.
  struct Call {
    Op op;
    std::int32_t a = 0, b = 0;
  };
  // A document's calls, each kept in a vector of its own that is trimmed to size when the next
  // document begins, so that a long run holds its records and little more.
  struct Document {
    std::vector<Call> calls;
    std::vector<DrawnPicture> pictures;
    std::vector<std::string> texts;
    std::vector<ValueSpan> values;
    std::int32_t page_width = 0, page_height = 0;
  };
  void Add(Op op, std::int32_t a = 0, std::int32_t b = 0);

  // The room a run's first document starts with.
  static constexpr std::size_t kFirstCalls = 64;
  static constexpr std::size_t kFirstPictures = 512;

  Canvas* inner_ = nullptr;
  std::int32_t page_width_ = 0;
  std::int32_t page_height_ = 0;
  std::vector<Document> documents_;
  int value_depth_ = 0;             // values begun and not yet ended
  std::uint32_t value_first_ = 0;   // the first drawing of the outermost open value
};

}  // namespace dotdrill
