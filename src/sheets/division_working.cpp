/*
 * Draws an already worked-out long division under a printed dividend, line by line. DividendColumn
 * turns a place number into an x, and digits, points, rules and the dividend's arc all take theirs
 * from it, so they stay aligned. The writer does not check for room: the column sheet first
 * measures with DivisionWorkingBottom and DividendColumn, and writes only if the result fits.
 */
#include "sheets/division_working.h"

#include <algorithm>

#include "layout/glyph_drawing.h"
#include "sheets/decimal_places.h"
#include "sheets/working_marks.h"

namespace dotdrill {
namespace {

// A small arc under a number, from `from` to `to` on its foot at `y`: a point moving right.
void PointArc(DrillContext& ctx, std::int32_t from, std::int32_t to, std::int32_t y, std::int32_t depth,
              std::int32_t pen) {
  Canvas& canvas = *ctx.canvas;
  canvas.SetPenWidth(pen);
  canvas.MoveTo(from, y);
  canvas.LineTo(from + (to - from) / 4, y + depth);
  canvas.LineTo(to - (to - from) / 4, y + depth);
  canvas.LineTo(to, y);
}

void Digit(DrillContext& ctx, const DivisionWorkingPlaces& at, int pos, std::int32_t y, std::int32_t d) {
  DrawGlyph3(ctx, PictureRect(DividendColumn(at, pos), y, at.digit.width, at.digit.height), ctx.glyphs.Glyph(d));
}

// The dividend's point, at its place after the units.
Rect PointRect(const DivisionWorkingPlaces& at, std::int32_t y) {
  return PictureRect(DividendColumn(at, 0) + at.pitch, y, at.point_width, at.digit.height);
}

}  // namespace

// The extra third of a pitch after the units holds the point. With dividend_x 100, two integer
// places and pitch 30, place -1 is at 100, 0 at 130 and 1 at 170, the point at 160.
std::int32_t DividendColumn(const DivisionWorkingPlaces& at, int pos) {
  if (pos <= 0) return at.dividend_x + (at.integer_places - 1 + pos) * at.pitch;
  return at.dividend_x + at.integer_places * at.pitch + at.pitch / 3 + (pos - 1) * at.pitch;
}

std::int32_t DivisionLineStep(GlyphSize digit) { return digit.height + digit.height / 3; }

// Must match the stepping in WriteDivisionWorking, where the first line already stands one step
// below the dividend.
std::int32_t DivisionWorkingBottom(const DivisionWorkingPlaces& at, const LongDivision& work) {
  return at.dividend_y + static_cast<std::int32_t>(work.lines.size()) * DivisionLineStep(at.digit) + at.digit.height;
}

std::int32_t DividendEnd(const DivisionWorkingPlaces& at, const LongDivision& work, std::int32_t printed_end) {
  // An appended_from beyond appended_to means that no zeros were added.
  if (work.appended_from > work.appended_to) return printed_end;
  return std::max(printed_end, DividendColumn(at, work.appended_to) + at.pitch);
}

void WriteDivisionWorking(DrillContext& ctx, const DivisionWorkingPlaces& at, const LongDivision& work,
                          bool remainder) {
  const std::int32_t foot = at.dividend_y + at.digit.height;
  const std::int32_t depth = at.digit.height / 5;
  if (work.shift > 0) {
    PointArc(ctx, at.divisor_point_x, at.divisor_end_x, foot, depth, at.pen);
    PointArc(ctx, DividendColumn(at, 0) + at.pitch, DividendColumn(at, work.shift) + at.digit.width, foot, depth,
             at.pen);
  }
  // The zeros the dividend is taken to have, and its point when it had none.
  if (work.appended_from <= work.appended_to) {
    if (work.appended_from == 1) DrawGlyph3(ctx, PointRect(at, at.dividend_y), ctx.glyphs.Glyph(kPointSlot));
    for (int pos = std::max(work.appended_from, 1); pos <= work.appended_to; ++pos) Digit(ctx, at, pos, at.dividend_y, 0);
  }

  const std::int32_t step = DivisionLineStep(at.digit);
  std::int32_t y = at.dividend_y;
  for (std::size_t i = 0; i < work.lines.size(); ++i) {
    const DivisionLine& line = work.lines[i];
    y += step;
    const bool last = i + 1 == work.lines.size();
    int first = line.last;
    {
      const ValueScope value(ctx);
      int pos = line.last;
      // Digits go from right to left, ending at line.last: 125 ending at place 2 fills places 2, 1
      // and 0. The test follows the drawing, so a value of 0 still gets one digit.
      for (std::int64_t v = line.value;; v /= 10, --pos) {
        Digit(ctx, at, pos, y, static_cast<std::int32_t>(v % 10));
        first = pos;
        if (v < 10) break;
      }
      // A remainder reads as a number of the dividend's places: zeros up to its units, and its
      // point where the dividend's stood.
      if (last && remainder && line.last > 0 && line.value != 0) {
        // pos is still the leftmost digit's place here. A 5 at place 2 gets zeros at 1 and 0 and
        // reads 0.05; a value already reaching the units gets only the point.
        for (--pos; pos >= 0; --pos) {
          Digit(ctx, at, pos, y, 0);
          first = pos;
        }
        DrawGlyph3(ctx, PointRect(at, y), ctx.glyphs.Glyph(kPointSlot));
      }
    }
    if (line.product) {
      Canvas& canvas = *ctx.canvas;
      // Halfway down the gap between two lines: digits 30 high give a step of 40 and a rule 5
      // below them.
      const std::int32_t rule_y = y + at.digit.height + (step - at.digit.height) / 2;
      canvas.SetPenWidth(at.pen);
      canvas.MoveTo(DividendColumn(at, first), rule_y);
      canvas.LineTo(DividendColumn(at, line.last) + at.digit.width, rule_y);
    }
  }
}

}  // namespace dotdrill
