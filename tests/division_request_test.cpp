// Division requests through the whole chain (count button, generator, print control, division
// printer) on a recording printer: a category that stores nothing under its limits prints
// nothing and leaves no remainder behind for the next category, and every form of every
// division category ends its run with remainder_mode cleared.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/request_chain.h"
#include "platform/recording_canvas.h"
#include "sheet_run.h"

namespace dotdrill {
namespace {

class DivisionRequestTest : public ::testing::Test {
 protected:
  RunRefusal Click(int category, std::int32_t count) {
    recorder = std::make_unique<RecordingCanvas>(4800, 6800);
    const DeviceBinding bound(ctx, *recorder, recorder.get());
    return CountButtonClick(ctx, *FindCategory(category), count, BuiltSheetLayouts());
  }
  int Count(const std::string& prefix) const {
    int n = 0;
    for (const std::string& line : recorder->Lines()) n += test::StartsWith(line, prefix);
    return n;
  }

  RandomSource random{11};
  DrillContext ctx{random};
  std::unique_ptr<RecordingCanvas> recorder;
};

TEST_F(DivisionRequestTest, EmptyCategoryPrintsNothingAndTheNextShowsNoStaleRemainder) {
  ctx.request.answers_on_sheet = true;
  // A whole quotient times a whole divisor is always whole: category 48 under divisor-whole
  // stores no problem.
  ctx.request.limit_divisor_whole = true;
  EXPECT_EQ(Click(48, 6), RunRefusal::NoProblems);
  EXPECT_EQ(recorder->Documents(), 0);
  EXPECT_EQ(ctx.request.remainder_mode, RemainderMode::Hidden);

  ctx.request.limit_divisor_whole = false;
  ASSERT_EQ(Click(47, 6), RunRefusal::None);
  EXPECT_EQ(recorder->Documents(), 1);
  EXPECT_EQ(Count("problem "), 6);
  EXPECT_EQ(Count("draw ellipsis"), 0) << "47's answers carry no remainder";

  // A category that has them shows them, and its run clears the mode again.
  ASSERT_EQ(Click(49, 6), RunRefusal::None);
  EXPECT_EQ(Count("draw ellipsis"), 6);
  EXPECT_EQ(ctx.request.remainder_mode, RemainderMode::Hidden);
}

TEST_F(DivisionRequestTest, PictureClickSetsTheRemainderModeUntilADivisionRunEnds) {
  CategoryClick(ctx, *FindCategory(48));
  EXPECT_EQ(ctx.request.remainder_mode, RemainderMode::Shown);
  CategoryClick(ctx, *FindCategory(1));  // an addition picture does not touch it
  EXPECT_EQ(ctx.request.remainder_mode, RemainderMode::Shown);
  ASSERT_EQ(Click(48, 9), RunRefusal::None);
  EXPECT_EQ(ctx.request.remainder_mode, RemainderMode::Hidden);
}

TEST_F(DivisionRequestTest, MixedAdditionAfterAnEmptyDivisionCategory) {
  ctx.request.limit_divisor_whole = true;
  ASSERT_EQ(Click(48, 6), RunRefusal::NoProblems);
  EXPECT_EQ(ctx.store.count, 0);
  // 総合 builds its store from other categories' first problems; the count of the empty
  // division category does not leak into it.
  ASSERT_EQ(Click(5, 10), RunRefusal::None);
  EXPECT_GT(ctx.store.count, 0);
  EXPECT_EQ(recorder->Documents(), 1);
  EXPECT_EQ(Count("problem "), 10);
  for (const std::string& line : recorder->Lines())
    if (test::StartsWith(line, "problem ")) {
      const std::vector<std::int32_t> v = test::Numbers(line);
      EXPECT_TRUE(v[3] == kAdd || v[3] == kSubtract) << line;
    }
}

TEST_F(DivisionRequestTest, EveryCategoryFormAndCountPrintsItsSheetsAndClearsTheRemainderMode) {
  struct Form {
    const char* name;
    bool column, horizontal, collection;
  };
  const Form forms[] = {{"column", true, false, false}, {"horizontal", false, true, false}, {"collection", false, false, true}};
  ctx.request.answers_on_sheet = true;
  for (int category = 45; category <= 50; ++category) {
    for (const Form& form : forms) {
      for (std::int32_t count : {6, 9, 20}) {
        SCOPED_TRACE("category " + std::to_string(category) + ", " + form.name + ", " + std::to_string(count));
        ctx.request.column_form = form.column;
        ctx.request.horizontal_form = form.horizontal;
        ctx.request.collection_form = form.collection;
        ASSERT_EQ(Click(category, count), RunRefusal::None);
        EXPECT_EQ(recorder->Documents(), 1);
        EXPECT_EQ(Count("problem "), count);
        EXPECT_EQ(Count("text "), 1);
        EXPECT_EQ(Count("draw ellipsis"), category == 48 || category == 49 ? count : 0);
        EXPECT_EQ(ctx.request.remainder_mode, RemainderMode::Hidden);
      }
    }
  }
}

}  // namespace
}  // namespace dotdrill
