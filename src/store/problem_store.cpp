#include "store/problem_store.h"

#include <algorithm>
#include <utility>

namespace dotdrill {

ProblemStore::ProblemStore(RandomSource& random)
    : problems(kCapacity + 1), stock(kStockCapacity + 1), random_(random) {}

void ProblemStore::Clear() { std::fill(problems.begin() + 1, problems.end(), Problem{}); }

void ProblemStore::Shuffle() {
  if (count < 2) return;
  for (std::int32_t k = 1; k <= count - 1; ++k) {
    const std::int32_t j = 1 + random_.Random(count - 1);
    std::swap(problems[k], problems[j]);
  }
}

void ComputeLengths(Problem& m) {
  const std::int32_t a = m.operand1;
  const std::int32_t b = m.operand2;
  if (a < 1000 && b < 1000) m.int_digits = 1;
  if (a < 10000 && b < 10000 && (a > 999 || b > 999)) m.int_digits = 2;
  if (a < 100000 && b < 100000 && (a > 9999 || b > 9999)) m.int_digits = 3;
  // Values of 1000.00 and more get a size class of their own, so no digit is lost.
  if (a < 1000000 && b < 1000000 && (a > 99999 || b > 99999)) m.int_digits = 4;

  if (a % 10 != 0 || b % 10 != 0) m.frac_digits = 2;
  if (a % 10 == 0 && b % 10 == 0) m.frac_digits = 1;
  if (a % 100 == 0 && b % 100 == 0) m.frac_digits = 0;

  m.digit_count = m.int_digits + m.frac_digits;

  // Thirds of a digit's width: a digit is 3, the point with its tenths digit 4.
  auto w = [](std::int32_t x) {
    std::int32_t units = 0;
    if (x > 999) units += 3;
    if (x > 9999) units += 3;
    if (x > 99999) units += 3;
    if (x % 100 != 0) units += 4;
    if (x % 10 != 0) units += 3;
    return units;
  };
  m.horiz_length = 3 + w(a) + 9 + w(b) + 2;
}

void ProblemStore::ComputeLengthsAtCursor() { ComputeLengths(problems[cursor]); }

bool ProblemStore::NextProblem() {
  ++cursor;
  if (cursor > count) {
    cursor = 1;
    Shuffle();
    return true;
  }
  return false;
}

void ProblemStore::ZeroAll() {
  std::fill(problems.begin(), problems.end(), Problem{});
  std::fill(stock.begin(), stock.end(), Problem{});
}

}  // namespace dotdrill
