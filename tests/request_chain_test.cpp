// The clicks of a category: a count button sets the problems per sheet, runs the generator and
// then the print control; a picture runs the generator alone; a category without a generator
// changes nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/request_chain.h"

namespace dotdrill {
namespace {

// What a printer saw when it ran.
struct Seen {
  SheetLayoutId printer;
  std::int32_t sheet_size, rows, columns, problems;
  Family family;
};

class RequestChainTest : public ::testing::Test {
 protected:
  SheetLayoutTable Recording() {
    SheetLayoutTable table;
    for (int i = 0; i < kSheetLayoutCount; ++i)
      table[i] = [this, i](DrillContext& c) {
        seen.push_back({static_cast<SheetLayoutId>(i), c.request.problems_per_sheet, c.request.rows, c.request.columns,
                        c.store.count, c.request.family});
      };
    return table;
  }

  RandomSource random{9};
  DrillContext ctx{random};
  std::vector<Seen> seen;
};

TEST_F(RequestChainTest, CountButtonGeneratesThenPrints) {
  struct Click {
    const char* what;  // the count button's object name and its category's picture
    int category;
    std::int32_t count;
    bool collection;
    SheetLayoutId printer;
    std::int32_t rows, columns, problems;
  };
  const Click clicks[] = {
      {"count_2_10: 0.□ + 0.□ = 1.□", 2, 10, false, SheetLayoutId::AddSubColumn, 5, 2, 36},
      {"count_5_30: 総合", 5, 30, false, SheetLayoutId::AddSubColumn, 6, 5, 144},
      {"count_12_20: 含整数部分大, collection form", 12, 20, true, SheetLayoutId::Collection, 10, 2, 100},
      {"count_4_15: 0.□ + 0.□ = □", 4, 15, false, SheetLayoutId::AddSubColumn, 5, 3, 900},
  };
  for (const Click& click : clicks) {
    SCOPED_TRACE(click.what);
    seen.clear();
    ctx.request.column_form = !click.collection;
    ctx.request.collection_form = click.collection;
    EXPECT_EQ(CountButtonClick(ctx, *FindCategory(click.category), click.count, Recording()), RunRefusal::None);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].printer, click.printer);
    // The printer runs after the generator, on the count the button asked for.
    EXPECT_EQ(seen[0].sheet_size, click.count);
    EXPECT_EQ(seen[0].problems, click.problems);
    EXPECT_EQ(seen[0].family, Family::AddSub);
    EXPECT_EQ(seen[0].rows, click.rows);
    EXPECT_EQ(seen[0].columns, click.columns);
    EXPECT_EQ(ctx.request.problems_per_sheet, click.count);
  }
}

TEST_F(RequestChainTest, PictureClickRunsTheGeneratorAlone) {
  ctx.request.problems_per_sheet = 15;
  CategoryClick(ctx, *FindCategory(2));
  EXPECT_EQ(ctx.store.count, 36);
  EXPECT_EQ(ctx.request.family, Family::AddSub);
  EXPECT_EQ(ctx.request.problems_per_sheet, 15);
  EXPECT_EQ(ctx.request.rows, 5);  // the print control did not run
  EXPECT_EQ(ctx.request.columns, 4);
}

TEST_F(RequestChainTest, DivisionCategoryWithoutProblemsPrintsNothing) {
  ASSERT_EQ(CountButtonClick(ctx, *FindCategory(47), 6, Recording()), RunRefusal::None);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].printer, SheetLayoutId::DivideColumn);
  seen.clear();

  // A whole divisor times a whole quotient is a whole dividend: 48 keeps no problem.
  ctx.request.limit_divisor_whole = true;
  EXPECT_EQ(CountButtonClick(ctx, *FindCategory(48), 9, Recording()), RunRefusal::NoProblems);
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(ctx.store.count, 0);
  EXPECT_EQ(ctx.request.family, Family::Divide);
  EXPECT_EQ(ctx.request.division_mode, DivisionMode::WholeWithRemainder);
  // As after a division print run: the next sheet shows no remainders unless its category has them.
  EXPECT_EQ(ctx.request.remainder_mode, RemainderMode::Hidden);

  // A picture click runs the generator alone and leaves the category's remainder mode.
  CategoryClick(ctx, *FindCategory(48));
  EXPECT_EQ(ctx.store.count, 0);
  EXPECT_EQ(ctx.request.remainder_mode, RemainderMode::Shown);
}

}  // namespace
}  // namespace dotdrill
