// Helpers shared by the generator tests: a snapshot of what a generator left in the store, and
// the expected content of a mixed build, found by running its sources one after another on a
// store seeded like the one that ran the build.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <ostream>
#include <tuple>
#include <vector>

#include "context/drill_context.h"
#include "generators/mix_categories.h"

namespace dotdrill {

// Lets a failing expectation show a problem as its nine fields.
inline void PrintTo(const Problem& m, std::ostream* os) {
  *os << "{" << m.operand1 << ", " << m.operand2 << ", op " << m.op_code << ", = " << m.answer << ", int "
      << m.int_digits << ", frac " << m.frac_digits << ", digits " << m.digit_count << ", extra " << m.extra
      << ", horiz " << m.horiz_length << "}";
}

}  // namespace dotdrill

namespace dotdrill::testing {

// The problems 1..count and the cursors and request values a generator left behind.
struct GeneratedStore {
  std::vector<Problem> problems;
  std::int32_t cursor = 0;
  std::int32_t stock_index = 0;
  Family family = Family::None;
  std::int32_t lines_per_problem = 0;
};

inline GeneratedStore Snapshot(DrillContext& ctx) {
  const ProblemStore& s = ctx.store;
  GeneratedStore g;
  g.problems.assign(s.problems.begin() + 1, s.problems.begin() + 1 + s.count);
  g.cursor = s.cursor;
  g.stock_index = s.stock_index;
  g.family = ctx.request.family;
  g.lines_per_problem = ctx.request.lines_per_problem;
  return g;
}

// Runs `generate` once per test program on one shared, seeded context and keeps the result,
// so that the tests of a large category share one enumeration.
inline const GeneratedStore& Generated(Generator generate) {
  static RandomSource random(20240601);
  static auto ctx = std::make_unique<DrillContext>(random);
  static std::map<Generator, GeneratedStore> cache;
  auto it = cache.find(generate);
  if (it == cache.end()) {
    generate({ctx->store, ctx->request});
    it = cache.emplace(generate, Snapshot(*ctx)).first;
  }
  return it->second;
}

// Fills the first `slots` records with a problem no category writes, as an earlier category
// could have left them, so that a test sees whether a generator reads or keeps any of it.
inline const Problem kLeftover{123457, 7, kDivide, 9, 9, 9, 9, 55, 99};
inline void FillWithLeftovers(DrillContext& ctx, std::int32_t slots) {
  std::ranges::fill(ctx.store.problems.Writable(1, slots), kLeftover);
}

// Runs `generate` on a fresh store seeded with `seed`, after filling its first `leftover_slots`
// records with leftovers; `after_last`, when given, receives the record after the last problem.
inline GeneratedStore RunFresh(Generator generate, std::uint64_t seed, std::int32_t leftover_slots = 0,
                               Problem* after_last = nullptr) {
  RandomSource random(seed);
  auto ctx = std::make_unique<DrillContext>(random);
  FillWithLeftovers(*ctx, leftover_slots);
  generate({ctx->store, ctx->request});
  if (after_last != nullptr) *after_last = ctx->store.problems[ctx->store.count + 1];
  return Snapshot(*ctx);
}

// The layout fields the length computation gives a problem with these operands.
inline Problem WithComputedLengths(Problem m) {
  m.int_digits = m.frac_digits = m.digit_count = m.horiz_length = 0;
  ComputeLengths(m);
  return m;
}

inline auto Key(const Problem& m) { return std::make_tuple(m.operand1, m.operand2, m.op_code); }

inline std::vector<std::tuple<std::int32_t, std::int32_t, std::int32_t>> SortedKeys(const std::vector<Problem>& v) {
  std::vector<std::tuple<std::int32_t, std::int32_t, std::int32_t>> keys;
  for (const Problem& m : v) keys.push_back(Key(m));
  std::sort(keys.begin(), keys.end());
  return keys;
}

// Checks a mixed build made with `seed`: it holds exactly the first 36 problems of each source
// as that source leaves them shuffled, all of them shuffled together, with the cursors the
// build leaves behind.
inline void ExpectMixedBuild(Generator mixed, std::initializer_list<Generator> sources, std::uint64_t seed,
                             std::int32_t additions, std::int32_t subtractions) {
  RandomSource built_random(seed);
  auto built_ctx = std::make_unique<DrillContext>(built_random);
  mixed({built_ctx->store, built_ctx->request});
  const GeneratedStore built = Snapshot(*built_ctx);
  built_ctx.reset();

  RandomSource replay_random(seed);
  auto replay_ctx = std::make_unique<DrillContext>(replay_random);
  std::vector<Problem> expected;
  for (Generator source : sources) {
    source({replay_ctx->store, replay_ctx->request});
    ASSERT_GE(replay_ctx->store.count, kMixPerCategory);
    const auto first = replay_ctx->store.problems.begin() + 1;
    expected.insert(expected.end(), first, first + kMixPerCategory);
  }

  const std::int32_t sources_count = static_cast<std::int32_t>(sources.size());
  ASSERT_EQ(built.problems.size(), static_cast<std::size_t>(kMixPerCategory * sources_count));
  EXPECT_EQ(built.cursor, 37);
  EXPECT_EQ(built.stock_index, 0);
  EXPECT_EQ(built.family, Family::AddSub);
  EXPECT_EQ(built.lines_per_problem, 4);

  // The same problems, each kept with the layout fields its own category gave it.
  std::vector<Problem> sorted_built = built.problems;
  std::vector<Problem> sorted_expected = expected;
  auto by_fields = [](const Problem& x, const Problem& y) { return x.Fields() < y.Fields(); };
  std::sort(sorted_built.begin(), sorted_built.end(), by_fields);
  std::sort(sorted_expected.begin(), sorted_expected.end(), by_fields);
  EXPECT_EQ(sorted_built, sorted_expected);
  EXPECT_NE(built.problems, expected) << "the sources' problems were not shuffled together";

  std::int32_t adds = 0, subs = 0;
  for (const Problem& m : built.problems) {
    if (m.op_code == kAdd) ++adds;
    if (m.op_code == kSubtract) {
      ++subs;
      EXPECT_GE(m.answer, 0);
    }
    EXPECT_EQ(m, WithComputedLengths(m));
  }
  EXPECT_EQ(adds, additions);
  EXPECT_EQ(subs, subtractions);
}

}  // namespace dotdrill::testing
