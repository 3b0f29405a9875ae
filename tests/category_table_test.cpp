// The category table: every category picture with its count buttons, as the window shows them.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "context/drill_context.h"
#include "control/category_table.h"
#include "store/random_source.h"

namespace dotdrill {
namespace {

TEST(CategoryTable, EveryPictureOnceWithItsButtons) {
  std::set<int> pictures, buttons;
  for (const Category& c : Categories()) {
    SCOPED_TRACE("Image" + std::to_string(c.number));
    EXPECT_TRUE(pictures.insert(c.number).second) << "listed twice";
    EXPECT_EQ(FindCategory(c.number), &c);
    // The window names a count button by its category and count, so a category offers a count once.
    std::set<std::int32_t> counts;
    for (const CountButton& b : c.buttons) {
      EXPECT_TRUE(buttons.insert(b.number).second) << "button " << b.number;
      EXPECT_TRUE(counts.insert(b.count).second) << "count " << b.count << " twice";
    }
  }
  // Image1-27, Image31-40, Image42, Image43, Image45-50; the headings have no category.
  std::set<int> expected_pictures;
  for (int n = 1; n <= 50; ++n)
    if (n != 28 && n != 29 && n != 30 && n != 41 && n != 44) expected_pictures.insert(n);
  EXPECT_EQ(pictures, expected_pictures);
  for (int heading : {0, 28, 29, 30, 41, 44, 51}) EXPECT_EQ(FindCategory(heading), nullptr) << heading;
  // Every count button number from 2 to 147, except the form selectors 37, 38 and 129 and
  // the number 93, which no button has.
  std::set<int> expected_buttons;
  for (int n = 2; n <= 147; ++n)
    if (n != 37 && n != 38 && n != 93 && n != 129) expected_buttons.insert(n);
  EXPECT_EQ(buttons, expected_buttons);
}

TEST(CategoryTable, CountsColoursAndVisibilityFollowTheRow) {
  for (const Category& c : Categories()) {
    SCOPED_TRACE("Image" + std::to_string(c.number));
    const std::set<std::int32_t> allowed =
        c.row == CategoryRow::Multiplication ? std::set<std::int32_t>{6, 12, 20}
        : c.row == CategoryRow::Division     ? std::set<std::int32_t>{6, 9, 20}
                                             : std::set<std::int32_t>{10, 15, 20, 30};
    for (const CountButton& b : c.buttons) {
      EXPECT_TRUE(allowed.contains(b.count)) << "button " << b.number << " " << b.count;
      const bool division_twenty = b.number == 132 || b.number == 135 || b.number == 138 || b.number == 141 ||
                                   b.number == 144 || b.number == 147;
      EXPECT_EQ(OnlyWithCollection(c, b), division_twenty) << "button " << b.number;
    }
    // Navy captions on the mixed categories 総合.
    const bool mixed = c.number == 5 || c.number == 11 || c.number == 18 || c.number == 24 || c.number == 33 ||
                       c.number == 37;
    EXPECT_EQ(c.navy, mixed);
    EXPECT_EQ(c.shows == "総合", mixed);
    // A click runs the generator without asking whether there is one.
    EXPECT_NE(c.generator, nullptr);
  }
}

// The family the table gives a category is the one its generator sets: the command line checks
// a count against the grids of that family before anything is generated.
TEST(CategoryTable, FamilyIsTheOneTheGeneratorSets) {
  for (const Category& c : Categories()) {
    SCOPED_TRACE("Image" + std::to_string(c.number));
    RandomSource random(7);
    auto ctx = std::make_unique<DrillContext>(random);
    ctx->request.problems_per_sheet = c.buttons.front().count;
    c.Generate(*ctx);
    EXPECT_EQ(FamilyOf(c), ctx->request.family);
    EXPECT_NE(FamilyOf(c), Family::None);
  }
}

}  // namespace
}  // namespace dotdrill
