#include "platform/sheet_check.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <tuple>

#include "platform/picture_overlap.h"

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
bool IsCircledNumber(Picture p) { return p >= Picture::Circled1 && p <= Picture::Circled30; }

// A number's own decimal point stands between two of its digits on the same top edge.
bool PointBesideDigit(const DrawnPicture& a, const DrawnPicture& b) {
  if (a.top != b.top) return false;
  return (a.picture == Picture::Point && IsDigit(b.picture)) || (b.picture == Picture::Point && IsDigit(a.picture));
}

bool Degenerate(const DrawnPicture& d) { return d.right <= d.left || d.bottom <= d.top; }

// Every different drawing of a document once, at the place of its first drawing, sorted by top
// edge, then the rest of the rectangle, the picture and the drawing order.
std::vector<Entry> UniqueDrawings(std::span<const DrawnPicture> pictures) {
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

  return entries;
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
    case SheetFaultKind::CoveredInk: return "covered-ink";
    case SheetFaultKind::RunTogether: return "run-together";
  }
  return "unknown";
}

std::string DescribeSheetFault(const SheetFault& fault) {
  std::string line = "document " + std::to_string(fault.document) + ": " + std::string(SheetFaultKindName(fault.kind)) +
                     ": " + Describe(fault.first);
  if (fault.kind == SheetFaultKind::Overlap || fault.kind == SheetFaultKind::CoveredInk)
    line += " under " + Describe(fault.second);
  else if (fault.kind == SheetFaultKind::RunTogether)
    line += " next to " + Describe(fault.second);
  return line;
}

void FindPictureFaults(std::span<const DrawnPicture> pictures, std::int32_t page_width, std::int32_t page_height,
                       int document, std::vector<SheetFault>& faults, std::size_t limit) {
  if (faults.size() >= limit) return;
  std::vector<Entry> entries = UniqueDrawings(pictures);

  // The faults of single pictures, in drawing order.
  std::vector<Entry> single;
  bool any_degenerate = false;
  for (const Entry& e : entries)
    if (Degenerate(e.d) || !OnPage(e.d.Bounds(), page_width, page_height)) {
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
    for (std::size_t j = i + 1; j < entries.size() && entries[j].d.top < a.bottom; ++j) {
      const DrawnPicture& b = entries[j].d;
      // Most pairs of the sweep lie side by side without meeting: one comparison settles them.
      if (std::min(a.right, b.right) <= std::max(a.left, b.left)) continue;
      if (!RunInto(a.Bounds(), b.Bounds())) continue;
      if (PointBesideDigit(a, b)) continue;
      if (faults.size() >= limit) return;
      const bool a_first = entries[i].order < entries[j].order;
      faults.push_back({SheetFaultKind::Overlap, document, a_first ? a : b, a_first ? b : a});
    }
  }
}

void FindCoveredInk(std::span<const DrawnPicture> pictures, int document, std::vector<SheetFault>& faults,
                    std::size_t limit) {
  if (faults.size() >= limit) return;
  std::vector<Entry> entries = UniqueDrawings(pictures);
  std::erase_if(entries, [](const Entry& e) { return Degenerate(e.d); });

  // The same sweep as for the overlaps: only pictures whose rectangles meet can cover ink.
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const DrawnPicture& a = entries[i].d;
    for (std::size_t j = i + 1; j < entries.size() && entries[j].d.top < a.bottom; ++j) {
      const DrawnPicture& b = entries[j].d;
      if (std::min(a.right, b.right) <= std::max(a.left, b.left)) continue;
      const bool a_first = entries[i].order < entries[j].order;
      const DrawnPicture& earlier = a_first ? a : b;
      if (!CoversInk(a_first ? b.Bounds() : a.Bounds(), earlier.Bounds(), earlier.picture)) continue;
      if (faults.size() >= limit) return;
      faults.push_back({SheetFaultKind::CoveredInk, document, a_first ? a : b, a_first ? b : a});
    }
  }
}

void FindValuesRunTogether(std::span<const DrawnPicture> pictures, std::span<const ValueSpan> values, int document,
                           std::vector<SheetFault>& faults, std::size_t limit) {
  if (faults.size() >= limit || values.size() < 2) return;

  // Each value's ink, with the drawings of its leftmost and rightmost ink to name in a fault.
  struct Value {
    ValueInk ink;
    std::int32_t left = 0, right = 0;
    DrawnPicture first, last;
  };
  std::vector<Value> inked;
  inked.reserve(values.size());
  std::vector<bool> in_value(pictures.size(), false);
  for (const ValueSpan& span : values) {
    Value v;
    for (std::uint32_t i = span.first; i < span.last && i < pictures.size(); ++i) {
      in_value[i] = true;
      const DrawnPicture& d = pictures[i];
      if (i > span.first && SameDrawing(d, pictures[i - 1])) continue;
      const Rect ink = InkRect(d.Bounds(), d.picture);
      if (ink.right <= ink.left || ink.bottom <= ink.top) continue;
      if (v.ink.glyphs.empty() || ink.left < v.left) v.first = d;
      if (v.ink.glyphs.empty() || ink.right > v.right) v.last = d;
      v.left = v.ink.glyphs.empty() ? ink.left : std::min(v.left, ink.left);
      v.right = v.ink.glyphs.empty() ? ink.right : std::max(v.right, ink.right);
      AddGlyphInk(v.ink, d.Bounds(), d.picture);
    }
    if (v.ink.glyphs.empty() || v.ink.bottom <= v.ink.top) continue;  // nothing but a point
    inked.push_back(std::move(v));
  }
  std::sort(inked.begin(), inked.end(), [](const Value& a, const Value& b) { return a.left < b.left; });

  // The ink of every other picture, by left edge, and the widest of it.
  std::vector<Rect> others;
  std::int32_t widest = 0;
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    if (in_value[i] || (i > 0 && SameDrawing(pictures[i], pictures[i - 1]))) continue;
    const Rect ink = InkRect(pictures[i].Bounds(), pictures[i].picture);
    if (ink.right <= ink.left || ink.bottom <= ink.top) continue;
    others.push_back(ink);
    widest = std::max(widest, ink.right - ink.left);
  }
  std::sort(others.begin(), others.end(), [](const Rect& a, const Rect& b) { return a.left < b.left; });

  auto separated = [&](const Value& a, const Value& b) {
    auto it = std::lower_bound(others.begin(), others.end(), std::int64_t(a.right) - widest,
                               [](const Rect& r, std::int64_t x) { return r.left < x; });
    for (; it != others.end() && it->left < b.left; ++it)
      if (it->right > a.right && OnOneLine(a.ink.top, a.ink.bottom, it->top, it->bottom)) return true;
    return false;
  };

  for (std::size_t i = 0; i < inked.size(); ++i) {
    const Value& a = inked[i];
    // A problem's circled number opens its problem: what follows it on its line is the
    // problem's own first value, which the number is not kept apart from.
    if (IsCircledNumber(a.last.picture)) continue;
    // The nearest value to the right on a's line: the first after it by left edge that is on it.
    for (std::size_t j = i + 1; j < inked.size(); ++j) {
      const Value& b = inked[j];
      if (b.left <= a.left || !OnOneLine(a.ink.top, a.ink.bottom, b.ink.top, b.ink.bottom)) continue;
      if (!separated(a, b) && !ValuesStandApart(a.ink, b.ink)) {
        if (faults.size() >= limit) return;
        faults.push_back({SheetFaultKind::RunTogether, document, a.last, b.first});
      }
      break;
    }
  }
}

std::vector<SheetFault> CheckSheets(const SheetRecorder& recording, std::size_t limit) {
  std::vector<SheetFault> faults;
  for (int i = 0; i < recording.Documents() && faults.size() < limit; ++i) {
    const Rect page = recording.Page(i);
    FindPictureFaults(recording.Pictures(i), page.right, page.bottom, i, faults, limit);
    FindCoveredInk(recording.Pictures(i), i, faults, limit);
    FindValuesRunTogether(recording.Pictures(i), recording.Values(i), i, faults, limit);
  }
  return faults;
}

}  // namespace dotdrill
