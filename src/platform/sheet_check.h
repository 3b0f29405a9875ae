// The soundness check of a print run: a compact recording of every document's calls, and the
// search for pictures that a sheet cannot show as drawn.
//
// Every picture is opaque, so a picture drawn partly over another one erases what it covers;
// a sheet where that happens, or where a picture leaves the page or has no room at all, cannot
// be used. SheetRecorder keeps each document's calls (pictures as 20-byte records, a run of
// drawings as one call, no strings but the few texts), so a run can be recorded once, checked
// with CheckSheets and then played onto the real device unchanged. Single-threaded.
#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/canvas.h"

namespace dotdrill {

// One StretchDraw: the rectangle's edges (right and bottom exclusive) and the picture.
struct DrawnPicture {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  Picture picture = Picture::None;

  Rect Bounds() const { return Rect{left, top, right, bottom}; }
  friend bool operator==(const DrawnPicture&, const DrawnPicture&) = default;
};

enum class SheetFaultKind : std::uint8_t {
  Overlap,     // two different pictures share at least a fifth of the smaller one's area
  OffPage,     // a picture not wholly inside the page
  Degenerate,  // an empty or inverted rectangle: the picture gets no room
};

struct SheetFault {
  SheetFaultKind kind = SheetFaultKind::Overlap;
  int document = 0;       // from 0, in the order the documents were begun
  DrawnPicture first;     // the picture at fault; of an overlap, the one drawn first (covered)
  DrawnPicture second;    // of an overlap, the one drawn later over it; otherwise equal to first
};

// "overlap", "off-page", "degenerate".
std::string_view SheetFaultKindName(SheetFaultKind kind);
// One line: "document 1: overlap: circled3 100 200 171 300 under digit4 150 200 221 300".
std::string DescribeSheetFault(const SheetFault& fault);

// Appends to `faults` every fault among the pictures of one document on a page of
// page_width x page_height, at most until `faults` holds `limit` entries:
// - each empty or inverted rectangle (Degenerate), and each other rectangle not wholly inside
//   0..page_width x 0..page_height (OffPage), in drawing order;
// - each pair of pictures that differ in picture or rectangle and whose rectangles share at
//   least a fifth of the smaller rectangle's area (Overlap). The same picture drawn again into
//   the same rectangle counts once. A decimal point beside a digit with the same top edge is
//   how a number is written (the point stands in the gap of its own line) and is not a fault.
// Pairs are found by a sweep over the pictures sorted by their top edge, not by comparing all.
void FindPictureFaults(std::span<const DrawnPicture> pictures, std::int32_t page_width, std::int32_t page_height,
                       int document, std::vector<SheetFault>& faults,
                       std::size_t limit = std::numeric_limits<std::size_t>::max());

// A canvas that records every call of a run, document by document, and can play it onto
// another canvas. It stands alone with a fixed printable area, or in front of an inner canvas
// that it forwards every call to (the page size and the error are then the inner canvas's).
class SheetRecorder final : public Canvas {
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

  // Documents begun so far.
  int Documents() const { return static_cast<int>(documents_.size()); }
  // The pictures of document `index` (from 0), in drawing order.
  std::span<const DrawnPicture> Pictures(int index) const;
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
};

// Every fault of every document of a recording, each on the page it was drawn on; at most
// `limit` of them.
std::vector<SheetFault> CheckSheets(const SheetRecorder& recording,
                                    std::size_t limit = std::numeric_limits<std::size_t>::max());

}  // namespace dotdrill
