#include "store/problem_store.h"

#include <algorithm>
#include <utility>

namespace dotdrill {

ProblemStore::ProblemStore(RandomSource& random)
    : mondai(kCapacity + 1), MondaiStock(kStockCapacity + 1), random_(random) {}

void ProblemStore::Button9Click() { std::fill(mondai.begin() + 1, mondai.end(), TMondai{}); }

void ProblemStore::Button10Click() {
  if (MondaiCount < 2) return;
  for (std::int32_t k = 1; k <= MondaiCount - 1; ++k) {
    const std::int32_t j = 1 + random_.Random(MondaiCount - 1);
    std::swap(mondai[k], mondai[j]);
  }
}

void ComputeLengths(TMondai& m) {
  const std::int32_t a = m.Operand1;
  const std::int32_t b = m.Operand2;
  if (a < 1000 && b < 1000) m.IntDigits = 1;
  if (a < 10000 && b < 10000 && (a > 999 || b > 999)) m.IntDigits = 2;
  if (a < 100000 && b < 100000 && (a > 9999 || b > 9999)) m.IntDigits = 3;
  // Values of 1000.00 and more get a size class of their own, so no digit is lost.
  if (a < 1000000 && b < 1000000 && (a > 99999 || b > 99999)) m.IntDigits = 4;

  if (a % 10 != 0 || b % 10 != 0) m.FracDigits = 2;
  if (a % 10 == 0 && b % 10 == 0) m.FracDigits = 1;
  if (a % 100 == 0 && b % 100 == 0) m.FracDigits = 0;

  m.DigitCount = m.IntDigits + m.FracDigits;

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
  m.HorizLength = 3 + w(a) + 9 + w(b) + 2;
}

void ProblemStore::Button11Click() { ComputeLengths(mondai[MondaiIndex]); }

bool ProblemStore::NextProblem() {
  ++MondaiIndex;
  if (MondaiIndex > MondaiCount) {
    MondaiIndex = 1;
    Button10Click();
    return true;
  }
  return false;
}

void ProblemStore::ZeroAll() {
  std::fill(mondai.begin(), mondai.end(), TMondai{});
  std::fill(MondaiStock.begin(), MondaiStock.end(), TMondai{});
  SheetAnswers.fill(0);
}

}  // namespace dotdrill
