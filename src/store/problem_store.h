// Owns the problem store: the 1,000,000 records of `mondai` (index 0 unused), the count and the
// cursor, the staging area of the mixed categories and the answers of the sheet being printed;
// with the store's own operations (clear, shuffle, length computation, read step).
// Single-threaded; the random source is borrowed and must outlive the store.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "store/problem.h"
#include "store/random_source.h"

namespace dotdrill {

class ProblemStore {
 public:
  static constexpr std::int32_t kCapacity = 1000000;
  static constexpr std::int32_t kStockCapacity = 1000;
  static constexpr std::int32_t kSheetAnswerCapacity = 100;

  explicit ProblemStore(RandomSource& random);

  // mondai[1..kCapacity]; mondai[0] exists only so that indexes read as written.
  std::vector<TMondai> mondai;
  std::int32_t MondaiCount = 0;
  std::int32_t MondaiIndex = 0;
  // MondaiStock[1..kStockCapacity], the staging area of a mixed build.
  std::vector<TMondai> MondaiStock;
  std::int32_t StockIndex = 0;
  // SheetAnswers[1..kSheetAnswerCapacity], the answers of the sheet being printed.
  std::array<std::int32_t, kSheetAnswerCapacity + 1> SheetAnswers{};

  TMondai& Current() { return mondai[MondaiIndex]; }

  // "mondai配列クリア": zeroes all nine fields of every record, all 1,000,000 of them.
  // The count and cursors are left as they are.
  void Button9Click();
  // "問題撹拌": shuffles mondai[1..MondaiCount-1]; the record at MondaiCount never moves.
  void Button10Click();
  // "問題長さ等計算": the length computation for mondai[MondaiIndex].
  void Button11Click();
  // The read step of the printers: advances the cursor, and when it passes MondaiCount starts
  // over at 1 on a fresh shuffle. Returns true when it reshuffled.
  bool NextProblem();
  // Zeroes mondai, MondaiStock and SheetAnswers, in that order (at window creation).
  void ZeroAll();

  RandomSource& Random() { return random_; }

 private:
  RandomSource& random_;
};

// The length computation on its own: fills IntDigits, FracDigits, DigitCount and HorizLength of
// `m` from its operands. IntDigits is left untouched for operands of 1,000,000 or more.
void ComputeLengths(TMondai& m);

}  // namespace dotdrill
