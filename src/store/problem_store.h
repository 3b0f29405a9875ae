// Owns the problem store: the 1,000,000 records of `problems` (index 0 unused), the count and the
// cursor, and the staging area of the mixed categories; with the store's own operations (clear, shuffle, length computation, read step).
// Single-threaded; the random source is borrowed and must outlive the store.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "store/checked_index.h"
#include "store/problem.h"
#include "store/random_source.h"

namespace dotdrill {

// The records 0..kLast of the store, in memory the system hands out already zeroed: a record
// nobody wrote costs nothing and reads as zero. Every way to write a record goes through
// operator[] or Writable(), which check the index and raise the high-water mark, so that a clear
// zeroes only the records that may have been written. An index outside 0..kLast throws
// std::out_of_range. Move-only.
class ProblemRecords {
 public:
  static constexpr std::int32_t kLast = 1000000;

  ProblemRecords();

  Problem& operator[](std::int32_t i);
  const Problem& operator[](std::int32_t i) const { return data_.get()[Checked(i)]; }
  // Records first..last for writing, e.g. to fill them in one go.
  std::span<Problem> Writable(std::int32_t first, std::int32_t last);
  // All records, read-only: [begin, end) is 0..kLast.
  const Problem* begin() const { return data_.get(); }
  const Problem* end() const { return data_.get() + kLast + 1; }

  // Zeroes records first..kLast; only those up to the high-water mark need writing.
  void ZeroFrom(std::int32_t first);
  // The highest index ever handed out for writing, -1 before the first.
  std::int32_t HighWater() const { return high_water_; }

 private:
  struct FreeMemory {
    void operator()(Problem* p) const { std::free(p); }
  };
  static std::int32_t Checked(std::int32_t i);

  std::unique_ptr<Problem, FreeMemory> data_;
  std::int32_t high_water_ = -1;
};

class ProblemStore {
 public:
  static constexpr std::int32_t kCapacity = ProblemRecords::kLast;
  static constexpr std::int32_t kStockCapacity = 1000;

  explicit ProblemStore(RandomSource& random);

  // problems[1..kCapacity]; problems[0] exists only so that indexes read as written.
  ProblemRecords problems;
  std::int32_t count = 0;
  std::int32_t cursor = 0;
  std::int32_t stock_index = 0;

  Problem& Current() { return problems[cursor]; }
  // Slot i of the staging area of a mixed build, 1 <= i <= kStockCapacity; any other i is
  // refused (see CheckedSlot).
  Problem& Stock(std::int32_t i) { return CheckedSlot(stock, i, 1, kStockCapacity, "stock"); }

  // "mondai配列クリア": zeroes all nine fields of every record, all 1,000,000 of them (writing only
  // those that were ever written). The count and cursors are left as they are.
  void Clear();
  // "問題撹拌": shuffles problems[1..count-1]; the record at count never moves.
  void Shuffle();
  // "問題長さ等計算": the length computation for problems[cursor].
  void ComputeLengthsAtCursor();
  // The read step of the printers: advances the cursor, and when it passes count starts
  // over at 1 on a fresh shuffle. Returns true when it reshuffled.
  bool NextProblem();
  // Zeroes problems and stock, in that order (at window creation).
  void ZeroAll();

  RandomSource& Random() { return random_; }

 private:
  // stock[1..kStockCapacity], reached through Stock().
  std::vector<Problem> stock;
  RandomSource& random_;
};

// The length computation on its own: fills int_digits, frac_digits, digit_count and horiz_length of
// `m` from its operands. int_digits is left untouched for operands of 1,000,000 or more.
void ComputeLengths(Problem& m);

}  // namespace dotdrill
