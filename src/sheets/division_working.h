// The working of a long division in the red copy (途中の式): where the divisor has decimals, a
// small arc under each number from its point to where the point moves; the zeros written after
// the dividend as the division goes on; and under the dividend, line by line, each step's
// product (ruled off) and its difference with the digit brought down, to the last difference,
// which is the remainder, its point where the dividend's point stood before it moved.
#pragma once

#include <cstdint>
#include <optional>

#include "context/drill_context.h"
#include "sheets/column_working.h"
#include "sheets/problem_line.h"
#include "store/problem.h"

namespace dotdrill {

// Where the working goes, as the column sheet drew the problem. x values are left edges of
// pictures, y values tops.
struct DivisionWorkingPlaces {
  std::int32_t dividend_x = 0;     // the dividend's first digit
  int integer_places = 1;          // the dividend's integer places
  std::int32_t pitch = 0;
  GlyphSize digit;                 // the problem's digits, which the working keeps
  std::int32_t point_width = 0;    // of the dividend's point
  std::int32_t dividend_y = 0;
  std::int32_t divisor_point_x = 0;  // the left edge of the divisor's point (when it has one)
  std::int32_t divisor_end_x = 0;    // the divisor's last digit's right edge
  std::int32_t pen = 0;              // the rules' and arcs' width
};

// The left edge of dividend place `pos` (as DivisionLine counts places).
std::int32_t DividendColumn(const DivisionWorkingPlaces& at, int pos);

// The distance from one line of the working to the next: a digit and a third.
std::int32_t DivisionLineStep(GlyphSize digit);

// The bottom of the working's last line; the dividend's bottom when it has no lines.
std::int32_t DivisionWorkingBottom(const DivisionWorkingPlaces& at, const LongDivision& work);

// The right edge of the dividend as the working leaves it, its appended zeros included.
std::int32_t DividendEnd(const DivisionWorkingPlaces& at, const LongDivision& work, std::int32_t printed_end);

// Writes the working; `remainder` says whether the last difference is written as a remainder
// (its point where the dividend's stood, zeros up to its units).
void WriteDivisionWorking(DrillContext& ctx, const DivisionWorkingPlaces& at, const LongDivision& work,
                          bool remainder);

}  // namespace dotdrill
