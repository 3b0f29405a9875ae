#include "platform/sheet_check.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <tuple>

namespace dotdrill {
namespace {

// A picture with the place of its first drawing, so that an overlap can say which one covers.
// Its top-left corner is kept as one number that orders by top edge, then left edge.
struct Entry {
  // Built in place: the picture and its place straight into the entry, with no copy between.
  Entry(const DrawnPicture& picture, std::uint32_t place)
      : d(picture),
        order(place),
        corner((std::uint64_t{static_cast<std::uint32_t>(picture.top) ^ 0x80000000u} << 32) |
               std::uint64_t{static_cast<std::uint32_t>(picture.left) ^ 0x80000000u}) {}
  DrawnPicture d;
  std::uint32_t order;
  std::uint64_t corner;
};

// The same picture in the same rectangle, the four edges compared as two 64-bit words.
bool SameDrawing(const DrawnPicture& a, const DrawnPicture& b) {
  std::uint64_t a_edges[2], b_edges[2];
  static_assert(offsetof(DrawnPicture, bottom) == 3 * sizeof(std::int32_t));
  std::memcpy(a_edges, &a.left, sizeof a_edges);
  std::memcpy(b_edges, &b.left, sizeof b_edges);
  return ((a_edges[0] ^ b_edges[0]) | (a_edges[1] ^ b_edges[1])) == 0 && a.picture == b.picture;
}

bool IsDigit(Picture p) { return p >= Picture::Digit0 && p <= Picture::Digit9; }

// A number's own decimal point stands between two of its digits on the same top edge.
bool PointBesideDigit(const DrawnPicture& a, const DrawnPicture& b) {
  if (a.top != b.top) return false;
  return (a.picture == Picture::Point && IsDigit(b.picture)) || (b.picture == Picture::Point && IsDigit(a.picture));
}

// Edges as 64-bit values: the lengths of rectangles with extreme 32-bit edges do not fit 32 bits.
std::uint64_t Length(std::int32_t from, std::int32_t to) {
  return static_cast<std::uint64_t>(std::int64_t(to) - std::int64_t(from));
}

std::uint64_t Area(const DrawnPicture& d) { return Length(d.left, d.right) * Length(d.top, d.bottom); }

bool Degenerate(const DrawnPicture& d) { return d.right <= d.left || d.bottom <= d.top; }

bool OffPage(const DrawnPicture& d, std::int32_t page_width, std::int32_t page_height) {
  return d.left < 0 || d.top < 0 || d.right > page_width || d.bottom > page_height;
}

std::string Describe(const DrawnPicture& d) {
  return std::string(PictureName(d.picture)) + " " + std::to_string(d.left) + " " + std::to_string(d.top) + " " +
         std::to_string(d.right) + " " + std::to_string(d.bottom);
}

}  // namespace

std::string_view SheetFaultKindName(SheetFaultKind kind) {
  switch (kind) {
    case SheetFaultKind::Overlap: return "overlap";
    case SheetFaultKind::OffPage: return "off-page";
    case SheetFaultKind::Degenerate: return "degenerate";
  }
  return "unknown";
}

std::string DescribeSheetFault(const SheetFault& fault) {
  std::string line = "document " + std::to_string(fault.document) + ": " + std::string(SheetFaultKindName(fault.kind)) +
                     ": " + Describe(fault.first);
  if (fault.kind == SheetFaultKind::Overlap) line += " under " + Describe(fault.second);
  return line;
}

void FindPictureFaults(std::span<const DrawnPicture> pictures, std::int32_t page_width, std::int32_t page_height,
                       int document, std::vector<SheetFault>& faults, std::size_t limit) {
  if (faults.size() >= limit) return;
  // A glyph is drawn a few times over into its rectangle, one drawing right after the other:
  // only the first of such a row is taken (the sort below drops the later ones anyway, as it
  // drops a picture drawn again after others; this only spares the sort the copies).
  std::vector<Entry> entries;
  entries.reserve(pictures.size());
  for (std::size_t i = 0; i < pictures.size(); ++i)
    if (i == 0 || !SameDrawing(pictures[i], pictures[i - 1])) entries.emplace_back(pictures[i], static_cast<std::uint32_t>(i));

  // Sorted by top edge, then the rest of the rectangle, the picture and the drawing order: a
  // picture drawn again into its rectangle lands right after its first drawing and is dropped.
  // Most pictures differ in top or left edge, which one comparison of the corners settles.
  auto rest = [](const Entry& e) { return std::tie(e.d.bottom, e.d.right, e.d.picture, e.order); };
  std::sort(entries.begin(), entries.end(), [&](const Entry& x, const Entry& y) {
    if (x.corner != y.corner) return x.corner < y.corner;
    return rest(x) < rest(y);
  });
  entries.erase(std::unique(entries.begin(), entries.end(),
                             [](const Entry& x, const Entry& y) { return SameDrawing(x.d, y.d); }),
                entries.end());

  // The faults of single pictures, in drawing order.
  std::vector<Entry> single;
  bool any_degenerate = false;
  for (const Entry& e : entries)
    if (Degenerate(e.d) || OffPage(e.d, page_width, page_height)) {
      single.push_back(e);
      any_degenerate = any_degenerate || Degenerate(e.d);
    }
  std::sort(single.begin(), single.end(), [](const Entry& x, const Entry& y) { return x.order < y.order; });
  for (const Entry& e : single) {
    if (faults.size() >= limit) return;
    const SheetFaultKind kind = Degenerate(e.d) ? SheetFaultKind::Degenerate : SheetFaultKind::OffPage;
    faults.push_back({kind, document, e.d, e.d});
  }

  // A degenerate rectangle covers nothing.
  if (any_degenerate) std::erase_if(entries, [](const Entry& e) { return Degenerate(e.d); });

  // Sweep down the page: every picture is compared only with those whose top edge lies above
  // its bottom edge, as only those can share any of its area.
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const DrawnPicture& a = entries[i].d;
    const std::uint64_t area_a = Area(a);
    for (std::size_t j = i + 1; j < entries.size() && entries[j].d.top < a.bottom; ++j) {
      const DrawnPicture& b = entries[j].d;
      const std::int32_t left = std::max(a.left, b.left);
      const std::int32_t right = std::min(a.right, b.right);
      if (right <= left) continue;
      // b.top >= a.top from the order, and b.top < a.bottom from the loop.
      const std::uint64_t shared = Length(left, right) * Length(b.top, std::min(a.bottom, b.bottom));
      const std::uint64_t smaller = std::min(area_a, Area(b));
      // shared >= smaller / 5, rounded up, without the product's overflow.
      if (shared < smaller / 5 + (smaller % 5 != 0)) continue;
      if (PointBesideDigit(a, b)) continue;
      if (faults.size() >= limit) return;
      const bool a_first = entries[i].order < entries[j].order;
      faults.push_back({SheetFaultKind::Overlap, document, a_first ? a : b, a_first ? b : a});
    }
  }
}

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
  }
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
  Add(Op::Color, (std::int32_t{red} << 16) | (std::int32_t{green} << 8) | std::int32_t{blue});
  if (inner_) inner_->SetColor(red, green, blue);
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
  for (int i = 0; i < Documents() && !target.Error(); ++i) PlayDocument(i, target);
}

void SheetRecorder::Clear() { documents_.clear(); }

std::size_t SheetRecorder::MemoryBytes() const {
  std::size_t bytes = documents_.capacity() * sizeof(Document);
  for (const Document& d : documents_) {
    bytes += d.calls.capacity() * sizeof(Call) + d.pictures.capacity() * sizeof(DrawnPicture) +
             d.texts.capacity() * sizeof(std::string);
    for (const std::string& t : d.texts)
      if (t.capacity() > std::string().capacity()) bytes += t.capacity() + 1;  // beyond the string's own buffer
  }
  return bytes;
}

std::vector<SheetFault> CheckSheets(const SheetRecorder& recording, std::size_t limit) {
  std::vector<SheetFault> faults;
  for (int i = 0; i < recording.Documents() && faults.size() < limit; ++i) {
    const Rect page = recording.Page(i);
    FindPictureFaults(recording.Pictures(i), page.right, page.bottom, i, faults, limit);
  }
  return faults;
}

}  // namespace dotdrill
