#include "store/problem_store.h"

#include <algorithm>
#include <array>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>

namespace dotdrill {

// calloc rather than a value-initialised array: a block this large comes straight from the system
// as zero pages that are only backed by memory once written, where value-initialising it would
// write all 36 MB up front. Problem is an aggregate of int32 fields, so the zero bytes are
// records of zeros.
ProblemRecords::ProblemRecords() : data_(static_cast<Problem*>(std::calloc(kLast + 1, sizeof(Problem)))) {
  if (!data_) throw std::bad_alloc();
}

std::int32_t ProblemRecords::Checked(std::int32_t i) {
  if (i < 0 || i > kLast) throw std::out_of_range("problem record " + std::to_string(i) + " outside 0.." + std::to_string(kLast));
  return i;
}

Problem& ProblemRecords::operator[](std::int32_t i) {
  high_water_ = std::max(high_water_, Checked(i));
  return data_.get()[i];
}

std::span<Problem> ProblemRecords::Writable(std::int32_t first, std::int32_t last) {
  if (first > last) return {};
  Checked(first);
  high_water_ = std::max(high_water_, Checked(last));
  return {data_.get() + first, static_cast<std::size_t>(last - first + 1)};
}

void ProblemRecords::ZeroFrom(std::int32_t first) {
  Checked(first);
  // Records above the mark were never handed out for writing, so they still hold zeros.
  std::ranges::fill(Writable(first, high_water_), Problem{});
}

ProblemStore::ProblemStore(RandomSource& random) : stock(kStockCapacity + 1), random_(random) {}

void ProblemStore::Clear() { problems.ZeroFrom(1); }

void ProblemStore::Shuffle() {
  if (count < 2) return;
  // Both ends of every swap lie in 1..count-1: one check for the whole loop.
  const std::int32_t n = count - 1;
  const std::span<Problem> front = problems.Writable(1, n);
  // Every draw is Random(n) whatever the swaps before it did, so the partners can be drawn a few
  // swaps ahead, in the same order, and their records fetched from memory while earlier swaps
  // run: a large store is otherwise one cache miss per swap.
  constexpr std::int32_t kAhead = 16;
  std::array<std::int32_t, kAhead> partners{};
  const std::int32_t ahead = std::min(kAhead, n);
  for (std::int32_t a = 0; a < ahead; ++a) {
    partners[a] = random_.Random(n);
    __builtin_prefetch(&front[partners[a]]);
  }
  for (std::int32_t k = 0; k < n; ++k) {
    std::int32_t& slot = partners[k % kAhead];
    const std::int32_t j = slot;
    if (k + kAhead < n) {
      slot = random_.Random(n);
      __builtin_prefetch(&front[slot]);
    }
    std::swap(front[k], front[j]);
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
  problems.ZeroFrom(0);
  std::fill(stock.begin(), stock.end(), Problem{});
}

}  // namespace dotdrill
