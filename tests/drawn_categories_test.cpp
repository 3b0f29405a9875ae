// What the three categories drawn at random (pictures 12, 25 and 27) share: the seed alone
// decides the store, and whatever an earlier category left in it changes nothing and is not
// cleared past the last problem written. Their own rules are in the addition, subtraction and
// mixed tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "generator_test_support.h"
#include "generators/addition.h"
#include "generators/mixed_addsub.h"
#include "generators/subtraction.h"

namespace dotdrill {
namespace {

struct DrawnCategory {
  const char* name;
  Generator generate;
};

void PrintTo(const DrawnCategory& c, std::ostream* os) { *os << c.name; }

class DrawnCategoryTest : public ::testing::TestWithParam<DrawnCategory> {};

TEST_P(DrawnCategoryTest, SeedReproducesTheStoreAndAnotherSeedDoesNot) {
  const testing::GeneratedStore first = testing::RunFresh(GetParam().generate, 21);
  EXPECT_EQ(testing::RunFresh(GetParam().generate, 21).problems, first.problems);
  EXPECT_NE(testing::RunFresh(GetParam().generate, 22).problems, first.problems);
}

// Leftovers in slots 1 to 1001, more than any of the three writes.
TEST_P(DrawnCategoryTest, LeftoversChangeNothingAndStayPastTheLastProblem) {
  Problem after_last;
  const testing::GeneratedStore clean = testing::RunFresh(GetParam().generate, 31);
  const testing::GeneratedStore over_leftovers = testing::RunFresh(GetParam().generate, 31, 1001, &after_last);
  EXPECT_EQ(over_leftovers.problems, clean.problems);
  EXPECT_EQ(after_last, testing::kLeftover) << "the store is cleared";
}

INSTANTIATE_TEST_SUITE_P(Categories, DrawnCategoryTest,
                         ::testing::Values(DrawnCategory{"GenerateLargeAdditions", GenerateLargeAdditions},
                                           DrawnCategory{"GenerateLargeSubtractions", GenerateLargeSubtractions},
                                           DrawnCategory{"GenerateLargeAdditionsAndSubtractions",
                                                         GenerateLargeAdditionsAndSubtractions}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dotdrill
