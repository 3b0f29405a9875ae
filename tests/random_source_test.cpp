// The random source: the range of Random(n), and reproducible seeding and reseeding.
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

#include "store/random_source.h"

namespace dotdrill {
namespace {

std::vector<std::int32_t> Draws(RandomSource& random, std::int32_t n, int how_many) {
  std::vector<std::int32_t> out;
  for (int i = 0; i < how_many; ++i) out.push_back(random.Random(n));
  return out;
}

TEST(RandomSource, DrawsStayInTheHalfOpenRange) {
  RandomSource random(11);
  constexpr int kDraws = 20000;
  for (std::int32_t n : {1, 2, 3, 4, 89, 899, 40000, 999999, INT32_MAX}) {
    SCOPED_TRACE("n = " + std::to_string(n));
    std::set<std::int32_t> seen;
    for (int i = 0; i < kDraws; ++i) {
      const std::int32_t r = random.Random(n);
      ASSERT_GE(r, 0);
      ASSERT_LT(r, n);
      seen.insert(r);
    }
    // Small ranges are covered completely, large ones at least spread out.
    if (n <= 899) EXPECT_EQ(seen.size(), static_cast<std::size_t>(n));
    else EXPECT_GT(seen.size(), static_cast<std::size_t>(kDraws / 4));
  }
}

TEST(RandomSource, EmptyOrNegativeRangeGivesZero) {
  RandomSource random(11);
  for (std::int32_t n : {0, -1, -100, INT32_MIN}) {
    SCOPED_TRACE("n = " + std::to_string(n));
    for (int i = 0; i < 50; ++i) ASSERT_EQ(random.Random(n), 0);
  }
}

TEST(RandomSource, SameSeedSameDrawsAndSameReseeds) {
  RandomSource a(1234), b(1234);
  EXPECT_TRUE(a.Reproducible());
  EXPECT_EQ(Draws(a, 1000, 50), Draws(b, 1000, 50));
  a.Randomize(7);
  b.Randomize(7);
  EXPECT_EQ(Draws(a, 1000, 50), Draws(b, 1000, 50));
  // A second reseed with the same salt still moves on to a new stream, the same for both.
  const std::vector<std::int32_t> before_second = Draws(a, 1000, 50);
  Draws(b, 1000, 50);  // keep b in step with a
  a.Randomize(7);
  b.Randomize(7);
  const std::vector<std::int32_t> after_second = Draws(a, 1000, 50);
  EXPECT_EQ(after_second, Draws(b, 1000, 50));
  EXPECT_NE(after_second, before_second);
}

TEST(RandomSource, DifferentSeedsOrSaltsGiveDifferentStreams) {
  RandomSource a(1234), b(1235);
  EXPECT_NE(Draws(a, 1000, 50), Draws(b, 1000, 50));

  RandomSource c(99), d(99);
  c.Randomize(1);
  d.Randomize(2);
  EXPECT_NE(Draws(c, 1000, 50), Draws(d, 1000, 50));
}

TEST(RandomSource, ReseedingFromTheSeedDoesNotRepeatTheStart) {
  RandomSource a(5);
  const std::vector<std::int32_t> start = Draws(a, 1000, 50);
  a.Randomize(0);
  EXPECT_NE(Draws(a, 1000, 50), start);
}

TEST(RandomSource, ClockSeededSourceIsNotReproducible) {
  RandomSource a;
  EXPECT_FALSE(a.Reproducible());
  const std::int32_t r = a.Random(10);
  EXPECT_GE(r, 0);
  EXPECT_LT(r, 10);
}

}  // namespace
}  // namespace dotdrill
