/*
 * Appends each drawing call to the newest document and forwards it to the inner canvas, if there
 * is one. Playing walks a document's calls in order and takes pictures and texts from their own
 * vectors through running positions. The vectors must therefore stay in step: the counts of the
 * Draw calls add up to the number of pictures, and each text has one Text call. Value marks are
 * index ranges into the pictures and are not forwarded.
 */
#include "platform/sheet_recorder.h"

namespace dotdrill {

SheetRecorder::SheetRecorder(std::int32_t page_width, std::int32_t page_height)
    : page_width_(page_width), page_height_(page_height) {}

SheetRecorder::SheetRecorder(Canvas& inner) : inner_(&inner) {}

std::int32_t SheetRecorder::PageWidth() { return inner_ ? inner_->PageWidth() : page_width_; }
std::int32_t SheetRecorder::PageHeight() { return inner_ ? inner_->PageHeight() : page_height_; }

std::optional<DeviceError> SheetRecorder::Error() const {
  return inner_ ? inner_->Error() : std::nullopt;
}

void SheetRecorder::BeginDoc() {
  const bool first = documents_.empty();
  if (!first) {
    Document& last = documents_.back();
    last.calls.shrink_to_fit();
    last.pictures.shrink_to_fit();
    last.texts.shrink_to_fit();
    last.values.shrink_to_fit();
  }
  // A value left open in the document before would otherwise make the next BeginValue() count as
  // nested and keep a start index that belongs to the old document.
  value_depth_ = 0;
  Document& d = documents_.emplace_back();
  // The first document starts with room for a sheet of a few hundred pictures, so that a
  // one-sheet run seldom grows its vectors. The later ones grow as they are drawn: the allocator
  // then reuses the room that trimming the documents before them gave back.
  if (first) {
    d.calls.reserve(kFirstCalls);
    d.pictures.reserve(kFirstPictures);
  }
  d.page_width = PageWidth();
  d.page_height = PageHeight();
  if (inner_) inner_->BeginDoc();
}

// Records nothing, since PlayDocument() makes the closing call itself.
void SheetRecorder::EndDoc() {
  if (inner_) inner_->EndDoc();
}

// Drawing outside a document has nowhere to go on a real device either; it is not kept.
void SheetRecorder::Add(Op op, std::int32_t a, std::int32_t b) {
  if (!documents_.empty()) documents_.back().calls.push_back({op, a, b});
}

void SheetRecorder::StretchDraw(const Rect& r, Picture picture) {
  if (!documents_.empty()) {
    Document& d = documents_.back();
    // Two pictures, a pen change and a third picture become Draw 2, Pen, Draw 1, so runs are
    // merged without losing their order against other calls.
    if (!d.calls.empty() && d.calls.back().op == Op::Draw)
      ++d.calls.back().a;
    else
      d.calls.push_back({Op::Draw, 1, 0});
    d.pictures.push_back({r.left, r.top, r.right, r.bottom, picture});
  }
  if (inner_) inner_->StretchDraw(r, picture);
}

void SheetRecorder::SetPenWidth(std::int32_t width) {
  Add(Op::Pen, width);
  if (inner_) inner_->SetPenWidth(width);
}

void SheetRecorder::MoveTo(std::int32_t x, std::int32_t y) {
  Add(Op::Move, x, y);
  if (inner_) inner_->MoveTo(x, y);
}

void SheetRecorder::LineTo(std::int32_t x, std::int32_t y) {
  Add(Op::Line, x, y);
  if (inner_) inner_->LineTo(x, y);
}

void SheetRecorder::SetFontHeight(std::int32_t height) {
  Add(Op::Font, height);
  if (inner_) inner_->SetFontHeight(height);
}

void SheetRecorder::TextOut(std::int32_t x, std::int32_t y, std::string_view utf8) {
  if (!documents_.empty()) {
    Add(Op::Text, x, y);
    documents_.back().texts.emplace_back(utf8);
  }
  if (inner_) inner_->TextOut(x, y, utf8);
}

void SheetRecorder::SetColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  // Red 18, green 52 and blue 86 become 0x123456; PlayDocument() gets each back by shifting and
  // keeping the low eight bits.
  Add(Op::Color, (std::int32_t{red} << 16) | (std::int32_t{green} << 8) | std::int32_t{blue});
  if (inner_) inner_->SetColor(red, green, blue);
}

void SheetRecorder::BeginValue() {
  // Nested marks merge into the outermost: with 5 pictures drawn before it and 5 inside, at
  // whatever depth, one span {5, 10} results.
  if (value_depth_++ == 0)
    value_first_ = documents_.empty() ? 0 : static_cast<std::uint32_t>(documents_.back().pictures.size());
}

void SheetRecorder::EndValue() {
  // The zero test comes before the decrement, so an EndValue() without a begin cannot take the
  // depth below zero.
  if (value_depth_ == 0 || --value_depth_ > 0 || documents_.empty()) return;
  Document& d = documents_.back();
  const auto last = static_cast<std::uint32_t>(d.pictures.size());
  if (last > value_first_) d.values.push_back({value_first_, last});
}

std::span<const ValueSpan> SheetRecorder::Values(int index) const {
  // A negative index converts to a huge one, so at() throws for it too. The span views the
  // document's own vector: further marks there, the trimming in BeginDoc() or Clear() can
  // invalidate it.
  return documents_.at(static_cast<std::size_t>(index)).values;
}

std::span<const DrawnPicture> SheetRecorder::Pictures(int index) const {
  return documents_.at(static_cast<std::size_t>(index)).pictures;
}

Rect SheetRecorder::Page(int index) const {
  const Document& d = documents_.at(static_cast<std::size_t>(index));
  return Rect{0, 0, d.page_width, d.page_height};
}

void SheetRecorder::PlayDocument(int index, Canvas& target) const {
  const Document& d = documents_.at(static_cast<std::size_t>(index));
  // Calls hold counts, not indices, so both positions run on across the whole loop: after a Draw
  // of 2, the next Draw starts at picture 2.
  std::size_t picture = 0;
  std::size_t text = 0;
  target.BeginDoc();
  for (const Call& call : d.calls) {
    switch (call.op) {
      case Op::Draw:
        for (std::int32_t n = 0; n < call.a; ++n) {
          const DrawnPicture& p = d.pictures[picture++];
          target.StretchDraw(p.Bounds(), p.picture);
        }
        break;
      case Op::Pen: target.SetPenWidth(call.a); break;
      case Op::Move: target.MoveTo(call.a, call.b); break;
      case Op::Line: target.LineTo(call.a, call.b); break;
      case Op::Font: target.SetFontHeight(call.a); break;
      case Op::Text: target.TextOut(call.a, call.b, d.texts[text++]); break;
      case Op::Color:
        target.SetColor(static_cast<std::uint8_t>(call.a >> 16), static_cast<std::uint8_t>(call.a >> 8),
                        static_cast<std::uint8_t>(call.a));
        break;
    }
  }
  target.EndDoc();
}

void SheetRecorder::PlayAll(Canvas& target) const {
  // The error is checked between documents only: one that has been started is played to its end.
  for (int i = 0; i < Documents() && !target.Error(); ++i) PlayDocument(i, target);
}

void SheetRecorder::Clear() {
  documents_.clear();
  value_depth_ = 0;
}

std::size_t SheetRecorder::MemoryBytes() const {
  // Capacities are counted rather than sizes, so reserved but unused room is included.
  std::size_t bytes = documents_.capacity() * sizeof(Document);
  for (const Document& d : documents_) {
    bytes += d.calls.capacity() * sizeof(Call) + d.pictures.capacity() * sizeof(DrawnPicture) +
             d.texts.capacity() * sizeof(std::string) + d.values.capacity() * sizeof(ValueSpan);
    for (const std::string& t : d.texts)
      if (t.capacity() > std::string().capacity()) bytes += t.capacity() + 1;  // beyond the string's own buffer
  }
  return bytes;
}

}  // namespace dotdrill
