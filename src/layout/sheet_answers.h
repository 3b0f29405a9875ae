// The answers of the sheet being printed: one record per cell, in the order the cells are walked,
// numbered from 1. The worksheet frame empties them at the start of every sheet, records each
// cell's answer and hands them to the answer section of the same sheet. A plain value.
#pragma once

#include <array>
#include <cstdint>

#include "store/checked_index.h"
#include "store/problem.h"

namespace dotdrill {

// One cell's answer: the answer field of its problem, and the remainder that the division
// sheets print after it (0 on the other sheets).
struct AnswerRecord {
  std::int32_t answer = 0;
  std::int32_t remainder = 0;
  friend bool operator==(const AnswerRecord&, const AnswerRecord&) = default;
};

// The record of a sheet without remainders: the problem's answer alone.
constexpr AnswerRecord AnswerOnly(const Problem& problem) { return {problem.answer, 0}; }
// The record of a division sheet: the quotient and the remainder the generator left in `extra`
// (in ten-thousandths).
constexpr AnswerRecord AnswerAndRemainder(const Problem& problem) { return {problem.answer, problem.extra}; }

class SheetAnswers {
 public:
  // Far more than the largest sheet (50 cells).
  static constexpr std::int32_t kCapacity = 100;

  std::int32_t Count() const { return count_; }
  bool Full() const { return count_ == kCapacity; }
  void Clear() { count_ = 0; }
  // Records the answer of the next cell; a full list is a programming error (see CheckedSlot).
  void Append(const AnswerRecord& record) {
    CheckedSlot(records_, count_ + 1, 1, kCapacity, "sheet answers") = record;
    ++count_;
  }
  // Record n, 1 <= n <= Count().
  const AnswerRecord& At(std::int32_t n) const { return CheckedSlot(records_, n, 1, count_, "sheet answers"); }

 private:
  std::array<AnswerRecord, kCapacity + 1> records_{};  // slot 0 unused
  std::int32_t count_ = 0;
};

}  // namespace dotdrill
