// Owns the problem store: the 1,000,000 records of `problems` (index 0 unused), the count and the
// cursor, and the staging area of the mixed categories; with the store's own operations (clear, shuffle, length computation, read step).
// Single-threaded; the random source is borrowed and must outlive the store.
#pragma once

#include <cstdint>
#include <vector>

#include "store/checked_index.h"
#include "store/problem.h"
#include "store/random_source.h"

namespace dotdrill {

class ProblemStore {
 public:
  static constexpr std::int32_t kCapacity = 1000000;
  static constexpr std::int32_t kStockCapacity = 1000;

  explicit ProblemStore(RandomSource& random);

  // problems[1..kCapacity]; problems[0] exists only so that indexes read as written.
  std::vector<Problem> problems;
  std::int32_t count = 0;
  std::int32_t cursor = 0;
  std::int32_t stock_index = 0;

  Problem& Current() { return problems[cursor]; }
  // Slot i of the staging area of a mixed build, 1 <= i <= kStockCapacity; any other i is
  // refused (see CheckedSlot).
  Problem& Stock(std::int32_t i) { return CheckedSlot(stock, i, 1, kStockCapacity, "stock"); }

  // "mondai配列クリア": zeroes all nine fields of every record, all 1,000,000 of them.
  // The count and cursors are left as they are.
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
