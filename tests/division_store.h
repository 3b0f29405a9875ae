// Test support for the division sheets: hand-written division records as the division
// categories write them, the stores built from them, and a folding of the trace that keeps the
// number of times each picture was drawn (the bracket and circled numbers four times, the
// ellipsis once).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "generators/fill_steps.h"
#include "sheet_run.h"

namespace dotdrill::test {

// A division record: dividend and remainder in ten-thousandths, divisor and quotient in
// hundredths; digit_count 0 means int_digits + frac_digits.
struct Divide {
  std::int32_t dividend;
  std::int32_t divisor;
  std::int32_t quotient;
  std::int32_t int_digits;
  std::int32_t frac_digits;
  std::int32_t extra = 5;  // the remainder in the remainder categories, 5 elsewhere
  std::int32_t horiz_length = 15;
  std::int32_t digit_count = 0;
};

// Records of every shape the sheets tell apart.
inline constexpr Divide kWorked{120500, 250, 482, 5, 2};                // 12.05 ÷ 2.5 = 4.82
inline constexpr Divide kFourDecimals{124845, 609, 205, 6, 3};          // 12.4845 ÷ 6.09 = 2.05
inline constexpr Divide kHundredsDividend{1295700, 1050, 1234, 6, 3};   // 129.57 ÷ 10.5 = 12.34
inline constexpr Divide kPointTwo{2000, 40, 50, 3, 2};                  // 0.2 ÷ 0.4 = 0.5
inline constexpr Divide kWholeDivisor{48000, 600, 80, 2, 1, 5, 8, 2};   // 4.8 ÷ 6 = 0.8
inline constexpr Divide kRemainder{248000, 350, 700, 3, 2, 3000};       // 24.8 ÷ 3.5 = 7 … 0.3
inline constexpr Divide kRemainderZero{75000, 150, 500, 2, 2, 0};       // 7.5 ÷ 1.5 = 5 … 0
inline constexpr Divide kRemainderThousandths{111920, 260, 430, 5, 2, 120};  // 11.192 ÷ 2.6 = 4.3 … 0.012
inline constexpr Divide kRounded{111587, 230, 490, 5, 2};               // 11.1587 ÷ 2.3 = 4.85… ≈ 4.9

inline Problem DivisionRecord(const Divide& d) {
  Problem p;
  p.operand1 = d.dividend;
  p.operand2 = d.divisor;
  p.op_code = kDivide;
  p.answer = d.quotient;
  p.int_digits = d.int_digits;
  p.frac_digits = d.frac_digits;
  p.digit_count = d.digit_count != 0 ? d.digit_count : d.int_digits + d.frac_digits;
  p.extra = d.extra;
  p.horiz_length = d.horiz_length;
  return p;
}

// Fills the store of `run` with `problems` in this order, unshuffled, as a division category
// leaves the request: division family, six lines per problem, the category's two modes.
inline void FillDivisions(SheetRun& run, const std::vector<Divide>& problems, DivisionMode division_mode,
                          RemainderMode remainder_mode) {
  DrillContext& ctx = run.ctx();
  const GeneratorArgs args(ctx.store, ctx.request);
  BeginFill(args, Family::Divide, 6);
  for (const Divide& d : problems) AddRecord(args, DivisionRecord(d));
  ctx.store.cursor = 0;
  ctx.request.division_mode = division_mode;
  ctx.request.remainder_mode = remainder_mode;
}

// The trace lines with every run of identical "draw" lines folded into one line
// "<picture> <left> <top> <right> <bottom> x<times>"; other lines as they are.
inline std::vector<std::string> Folded(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const FoldedLine& line : FoldDraws(lines))
    out.push_back(line.picture ? line.text + " x" + std::to_string(line.times) : line.text);
  return out;
}

}  // namespace dotdrill::test
