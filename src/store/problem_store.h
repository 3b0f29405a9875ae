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
// operator[] or Writable(), which check the index. An index outside 0..kLast throws
// std::out_of_range. Move-only.
//
// Two steps cost only what is read afterwards:
// - A clear only marks the records from its first one on as zeros; the memory of those that
//   were written is zeroed when one is handed out again, or when all records are read as one
//   block (begin()). A category writes its records from 1 upwards, so the memory above its
//   last record, left over from a larger category, is never touched again.
// - A shuffle permutes 32-bit indexes, not records, and leaves the order pending: a record is
//   reached through it, and the records are moved into their places only for access to a range
//   of them (Writable(), begin()). A mixed build that reads 36 records of a category of 720,000
//   and then clears it, or a sheet that takes 20 of them, never moves the others. A reference to
//   a record is to the record, not to its place: a later shuffle moves it without changing it.
class ProblemRecords {
 public:
  static constexpr std::int32_t kLast = 1000000;

  ProblemRecords();

  Problem& operator[](std::int32_t i) {
    Checked(i);
    if (i >= 1 && i <= Pending()) return data_.get()[order_[static_cast<std::size_t>(i)]];
    if (i >= zero_from_) Reveal(i);
    return data_.get()[i];
  }
  const Problem& operator[](std::int32_t i) const {
    Checked(i);
    if (i >= 1 && i <= Pending()) return data_.get()[order_[static_cast<std::size_t>(i)]];
    if (i >= zero_from_) return kZero;
    return data_.get()[i];
  }
  // Records first..last for writing, e.g. to fill them in one go.
  std::span<Problem> Writable(std::int32_t first, std::int32_t last);
  // All records, read-only: [begin, end) is 0..kLast. Puts every record in its place first.
  const Problem* begin() const;
  const Problem* end() const { return begin() + kLast + 1; }

  // Zeroes records first..kLast.
  void ZeroFrom(std::int32_t first);
  // Shuffles records 1..n (0 <= n <= kLast) by n swaps: the k-th (k = 1..n) swaps record k
  // with record 1 + random.Random(n), drawn in that order.
  void Shuffle(std::int32_t n, RandomSource& random);
  // The highest index that may hold a record other than zeros, -1 when there is none.
  std::int32_t HighWater() const { return zero_from_ - 1; }

 private:
  struct FreeMemory {
    void operator()(Problem* p) const { std::free(p); }
  };
  struct UnmapRecords {
    void operator()(Problem* p) const;
  };
  static constexpr Problem kZero{};
  static std::int32_t Checked(std::int32_t i);
  // The number of records a pending shuffle covers (1..n), 0 when none is pending.
  std::int32_t Pending() const { return order_.empty() ? 0 : static_cast<std::int32_t>(order_.size()) - 1; }
  // Makes records ..last real: zeroes the memory of those the clear only marked.
  void Reveal(std::int32_t last);
  // Moves the records of a pending shuffle into their places.
  void Settle() const;

  std::unique_ptr<Problem, UnmapRecords> data_;
  // Records zero_from_..kLast are zeros whatever their memory holds; written memory ends at
  // dirty_ (-1: none).
  std::int32_t zero_from_ = 0;
  mutable std::int32_t dirty_ = -1;
  // A pending shuffle: record i (1..Pending()) is data_[order_[i]]; empty when none is.
  mutable std::vector<std::int32_t> order_;
  // Where Settle() gathers the records in their new order, kept between shuffles.
  mutable std::unique_ptr<Problem, FreeMemory> gathered_;
  mutable std::int32_t gathered_size_ = 0;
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

  // "mondai配列クリア": zeroes all nine fields of every record, all 1,000,000 of them (the
  // records only read as zeros from here on; see ProblemRecords). The count and cursors are left
  // as they are.
  void Clear();
  // "問題撹拌": shuffles problems[1..count-1]; the record at count never moves.
  void Shuffle();
  // "問題長さ等計算": the length computation for problems[cursor].
  void ComputeLengthsAtCursor();
  // The read step of the sheet layouts: advances the cursor, and when it passes count starts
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
