#include "store/problem_store.h"

#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <new>
#include <numeric>
#include <stdexcept>
#include <string>
#include <utility>

namespace dotdrill {

namespace {

constexpr std::size_t kRecordBytes = (ProblemRecords::kLast + 1) * sizeof(Problem);

}  // namespace

// Anonymous memory straight from the system rather than a value-initialised array: it comes as
// zero pages that are only backed by memory once written, where value-initialising it would
// write all 36 MB up front. Problem is an aggregate of int32 fields, so the zero bytes are
// records of zeros. The largest category writes 26 MB of it at once: asked for in huge pages,
// that is a dozen page faults instead of thousands (only advice: without it the pages are small).
ProblemRecords::ProblemRecords() {
  void* block = ::mmap(nullptr, kRecordBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) throw std::bad_alloc();
  ::madvise(block, kRecordBytes, MADV_HUGEPAGE);
  data_.reset(static_cast<Problem*>(block));
}

void ProblemRecords::UnmapRecords::operator()(Problem* p) const { ::munmap(p, kRecordBytes); }

std::int32_t ProblemRecords::Checked(std::int32_t i) {
  if (i < 0 || i > kLast) throw std::out_of_range("problem record " + std::to_string(i) + " outside 0.." + std::to_string(kLast));
  return i;
}

void ProblemRecords::Reveal(std::int32_t last) {
  // Records zero_from_..last leave the cleared part; those of them whose memory was written
  // before the clear get their zeros now.
  const std::int32_t written = std::min(last, dirty_);
  if (written >= zero_from_) std::fill(data_.get() + zero_from_, data_.get() + written + 1, Problem{});
  zero_from_ = last + 1;
  dirty_ = std::max(dirty_, last);
}

std::span<Problem> ProblemRecords::Writable(std::int32_t first, std::int32_t last) {
  if (first > last) return {};
  Checked(first);
  Checked(last);
  if (!order_.empty()) Settle();
  if (last >= zero_from_) Reveal(last);
  return {data_.get() + first, static_cast<std::size_t>(last - first + 1)};
}

const Problem* ProblemRecords::begin() const {
  if (!order_.empty()) Settle();
  if (dirty_ >= zero_from_) {
    std::fill(data_.get() + zero_from_, data_.get() + dirty_ + 1, Problem{});
    dirty_ = zero_from_ - 1;
  }
  return data_.get();
}

void ProblemRecords::ZeroFrom(std::int32_t first) {
  Checked(first);
  // Record 0 never takes part in a shuffle: a clear from 0 or 1 drops a pending one unread.
  if (first <= 1)
    order_.clear();
  else if (!order_.empty())
    Settle();
  zero_from_ = std::min(zero_from_, first);
}

void ProblemRecords::Shuffle(std::int32_t n, RandomSource& random) {
  Checked(n);
  if (n < 1) return;
  // Records already under a pending shuffle stay where it put them; the rest join it in place.
  const std::int32_t had = Pending();
  if (n > had) {
    if (n >= zero_from_) Reveal(n);
    order_.resize(static_cast<std::size_t>(n) + 1);
    std::iota(order_.begin() + had + 1, order_.end(), had + 1);
  }
  std::int32_t* const front = order_.data() + 1;
  // Every draw is Random(n) whatever the swaps before it did, so the partners can be drawn a few
  // swaps ahead, in the same order, and their indexes fetched from memory while earlier swaps run.
  constexpr std::int32_t kAhead = 16;
  std::array<std::int32_t, kAhead> partners{};
  const std::int32_t ahead = std::min(kAhead, n);
  for (std::int32_t a = 0; a < ahead; ++a) {
    partners[a] = random.Random(n);
    __builtin_prefetch(&front[partners[a]]);
  }
  for (std::int32_t k = 0; k < n; ++k) {
    std::int32_t& slot = partners[k % kAhead];
    const std::int32_t j = slot;
    if (k + kAhead < n) {
      slot = random.Random(n);
      __builtin_prefetch(&front[slot]);
    }
    std::swap(front[k], front[j]);
  }
}

void ProblemRecords::Settle() const {
  const std::int32_t n = Pending();
  if (gathered_size_ < n) {
    gathered_.reset(static_cast<Problem*>(std::malloc(sizeof(Problem) * static_cast<std::size_t>(n))));
    gathered_size_ = gathered_ ? n : 0;
    if (!gathered_) throw std::bad_alloc();
  }
  // Gathered in the new order, the reads independent of each other and fetched ahead, then
  // copied back in one sweep.
  Problem* const records = data_.get();
  Problem* const to = gathered_.get();
  const std::int32_t* const order = order_.data() + 1;
  constexpr std::int32_t kAhead = 16;
  for (std::int32_t k = 0; k < n; ++k) {
    if (k + kAhead < n) __builtin_prefetch(&records[order[k + kAhead]]);
    to[k] = records[order[k]];
  }
  std::copy(to, to + n, records + 1);
  order_.clear();
}

ProblemStore::ProblemStore(RandomSource& random) : stock(kStockCapacity + 1), random_(random) {}

void ProblemStore::Clear() { problems.ZeroFrom(1); }

void ProblemStore::Shuffle() {
  if (count < 2) return;
  // Both ends of every swap lie in 1..count-1.
  problems.Shuffle(count - 1, random_);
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
