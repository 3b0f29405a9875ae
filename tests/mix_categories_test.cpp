// The mixed build, through the two mixed addition categories: 36 problems from each listed
// category, taken from the front of its shuffled store, copied back and shuffled together.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "addition_shapes.h"
#include "context/drill_context.h"
#include "generators/addition.h"

namespace dotdrill {
namespace {

struct MixCase {
  const char* name;
  Generator mixed;
  std::vector<std::pair<int, Generator>> sources;  // category number and generator, in list order
};

// Failure messages name the case instead of dumping its bytes.
void PrintTo(const MixCase& c, std::ostream* os) { *os << c.name; }

bool ByFields(const Problem& x, const Problem& y) { return x.Fields() < y.Fields(); }

class MixedCategory : public ::testing::TestWithParam<MixCase> {};

TEST_P(MixedCategory, TakesTheFirstThirtySixOfEachSource) {
  const MixCase& c = GetParam();
  constexpr std::uint64_t kSeed = 31;
  const std::int32_t expected_count = 36 * static_cast<std::int32_t>(c.sources.size());

  RandomSource random(1);
  DrillContext ctx(random);
  GenerateTenthsPlusTenthsToWhole({ctx.store, ctx.request});  // leaves 900 problems, more than the mixed category keeps
  random = RandomSource(kSeed);
  c.mixed({ctx.store, ctx.request});

  const ProblemStore& s = ctx.store;
  ASSERT_EQ(s.count, expected_count);
  EXPECT_EQ(s.stock_index, 0);
  EXPECT_EQ(s.cursor, 37);
  EXPECT_EQ(ctx.request.family, Family::AddSub);
  EXPECT_EQ(ctx.request.lines_per_problem, 4);

  // The sources run again with the same draws: their first 36 problems are the mixed category.
  RandomSource replay_random(kSeed);
  DrillContext replay(replay_random);
  std::vector<Problem> staged;
  for (const auto& [number, generate] : c.sources) {
    generate({replay.store, replay.request});
    staged.insert(staged.end(), replay.store.problems.begin() + 1, replay.store.problems.begin() + 37);
  }
  std::vector<Problem> stored(s.problems.begin() + 1, s.problems.begin() + 1 + expected_count);
  // The last staged problem stays last through the final shuffle.
  EXPECT_EQ(stored.back(), staged.back());
  std::vector<Problem> stored_sorted = stored;
  std::sort(stored_sorted.begin(), stored_sorted.end(), ByFields);
  std::sort(staged.begin(), staged.end(), ByFields);
  EXPECT_EQ(stored_sorted, staged);

  // 36 from each source, recognised by the source's shape, with the layout fields it computed.
  std::map<int, int> per_source;
  std::vector<int> source_order;
  for (const Problem& m : stored) {
    const int shape = test::AdditionShape(m.operand1, m.operand2);
    ++per_source[shape];
    source_order.push_back(shape);
    Problem recomputed = m;
    ComputeLengths(recomputed);
    EXPECT_EQ(recomputed, m);
  }
  std::map<int, int> expected_per_source;
  for (const auto& [number, generate] : c.sources) expected_per_source[number] = 36;
  EXPECT_EQ(per_source, expected_per_source);
  // Staged source by source, but shuffled together afterwards.
  EXPECT_FALSE(std::is_sorted(source_order.begin(), source_order.end() - 1));

  // The store was cleared before the copy: nothing of the earlier 900 problems is left.
  const Problem zero{};
  for (std::int32_t k = expected_count + 1; k <= 1000; ++k) ASSERT_EQ(s.problems[k], zero) << "record " << k;
}

INSTANTIATE_TEST_SUITE_P(Categories, MixedCategory,
                         ::testing::Values(MixCase{"GenerateMixedTenthsAdditions",
                                                   GenerateMixedTenthsAdditions,
                                                   {{1, GenerateTenthsPlusTenths},
                                                    {2, GenerateTenthsPlusTenthsAcrossOne},
                                                    {3, GenerateTenthsPlusWhole},
                                                    {4, GenerateTenthsPlusTenthsToWhole}}},
                                           MixCase{"GenerateMixedAdditions",
                                                   GenerateMixedAdditions,
                                                   {{1, GenerateTenthsPlusTenths},
                                                    {2, GenerateTenthsPlusTenthsAcrossOne},
                                                    {3, GenerateTenthsPlusWhole},
                                                    {4, GenerateTenthsPlusTenthsToWhole},
                                                    {6, GenerateHundredthsPlusHundredths},
                                                    {7, GenerateHundredthsPlusTenths},
                                                    {8, GenerateHundredthsPlusWhole},
                                                    {9, GenerateHundredthsPlusHundredthsToTenths},
                                                    {10, GenerateHundredthsPlusHundredthsToWhole}}}),
                         [](const ::testing::TestParamInfo<MixCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dotdrill
