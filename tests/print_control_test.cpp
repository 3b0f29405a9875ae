// The print control: the grid of every family, form and count, the printer each family and form
// routes to, and the cases where the grid stays or nothing is printed.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "control/print_control.h"
#include "platform/recording_canvas.h"

namespace dotdrill {
namespace {

// The order of the values matters: GridCaseName casts them to int to index its own array of names,
// so a value inserted or moved here must be matched there.
enum class Form { Column, Horizontal, Collection };

// Short names of the families for the tables below.
constexpr Family A = Family::AddSub, M = Family::Multiply, D = Family::Divide;

// The grids of the worksheet rules, rows × columns, by family and count.
const std::map<std::pair<Family, int>, Grid> kFormGrids = {
    {{A, 10}, {5, 2}}, {{A, 15}, {5, 3}}, {{A, 20}, {5, 4}}, {{A, 30}, {6, 5}}, {{A, 40}, {8, 5}},
    {{A, 50}, {10, 5}}, {{M, 6}, {3, 2}}, {{M, 9}, {3, 3}}, {{M, 12}, {4, 3}}, {{M, 20}, {5, 4}},
    {{D, 6}, {3, 2}},  {{D, 9}, {3, 3}},  {{D, 20}, {5, 4}},
};
// One column up to 15 problems, two columns from 20 on. Some counts appear here but not in
// kFormGrids for the same family, such as multiplication with 10, and others only there, such as
// addition/subtraction with 40.
const std::map<std::pair<Family, int>, Grid> kCollectionGrids = {
    {{A, 6}, {6, 1}},   {{A, 10}, {10, 1}}, {{A, 12}, {12, 1}}, {{A, 15}, {15, 1}}, {{A, 20}, {10, 2}},
    {{A, 30}, {15, 2}}, {{M, 6}, {6, 1}},   {{M, 9}, {9, 1}},   {{M, 10}, {10, 1}}, {{M, 12}, {12, 1}},
    {{M, 15}, {15, 1}}, {{M, 20}, {10, 2}}, {{M, 30}, {15, 2}}, {{D, 6}, {6, 1}},   {{D, 9}, {9, 1}},
    {{D, 12}, {12, 1}}, {{D, 15}, {15, 1}}, {{D, 20}, {10, 2}}, {{D, 30}, {15, 2}},
};
// The printer of each family and form.
const std::map<std::pair<Family, Form>, SheetLayoutId> kRoutes = {
    {{A, Form::Column}, SheetLayoutId::AddSubColumn},   {{A, Form::Horizontal}, SheetLayoutId::AddSubHorizontal},
    {{A, Form::Collection}, SheetLayoutId::Collection}, {{M, Form::Column}, SheetLayoutId::MultiplyColumn},
    {{M, Form::Horizontal}, SheetLayoutId::MultiplyHorizontal}, {{M, Form::Collection}, SheetLayoutId::Collection},
    {{D, Form::Column}, SheetLayoutId::DivideColumn},  {{D, Form::Horizontal}, SheetLayoutId::DivideHorizontal},
    {{D, Form::Collection}, SheetLayoutId::DivideCollection},
};
// Neither 7 rows nor 9 columns occurs in a table above, so a grid that was left alone cannot be
// mistaken for one that was set.
constexpr Grid kPreviousGrid{7, 9};  // what an earlier print left in rows and columns

// The defaulted comparison covers the printer and both grid numbers, so comparing two vectors of
// calls checks which printers ran, in what order and with what grid.
struct Call {
  SheetLayoutId printer;
  std::int32_t rows, columns;
  friend bool operator==(const Call&, const Call&) = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe a Call when a
// comparison fails.
void PrintTo(const Call& c, std::ostream* os) {
  *os << "printer " << static_cast<int>(c.printer) << " saw " << c.rows << "x" << c.columns;
}

class PrintControlTest : public ::testing::Test {
 protected:
  // Printers that only note that they ran and the grid they were given.
  SheetLayoutTable Recording() {
    SheetLayoutTable table;
    // Each slot gets its own closure. It holds `i` by value, so the slot reports its own index as
    // its printer id, and it holds `this`, so the table must not be used after the fixture is
    // gone.
    for (int i = 0; i < kSheetLayoutCount; ++i)
      table[i] = [this, i](DrillContext& c) {
        // The grid is copied at the moment of the call. When one run sets a second grid later, the
        // first entry still shows what the first printer saw.
        calls.push_back({static_cast<SheetLayoutId>(i), c.request.rows, c.request.columns});
      };
    return table;
  }
  // Also puts the grid back to kPreviousGrid, so a pass in a loop does not inherit the grid of the
  // pass before. It does not empty `calls`; a test that prints more than once has to do that
  // itself.
  void Request(Family family, std::int32_t count, bool column, bool horizontal, bool collection) {
    ctx.request.family = family;
    ctx.request.problems_per_sheet = count;
    ctx.request.column_form = column;
    ctx.request.horizontal_form = horizontal;
    ctx.request.collection_form = collection;
    ctx.request.rows = kPreviousGrid.rows;
    ctx.request.columns = kPreviousGrid.columns;
  }

  // `ctx` is constructed from `random`, and members are initialised in the order of declaration,
  // so `random` has to stay first.
  RandomSource random{1};
  DrillContext ctx{random};
  std::vector<Call> calls;
};

// ---- Every family, form and count ---------------------------------------------------------------

class PrintControlGrid : public PrintControlTest,
                         public ::testing::WithParamInterface<std::tuple<Family, Form, int>> {};

TEST_P(PrintControlGrid, CallsTheFormsPrinterWithItsGrid) {
  const auto [family, form, count] = GetParam();
  Request(family, count, form == Form::Column, form == Form::Horizontal, form == Form::Collection);

  // The column and horizontal grid is set first; the collection sets its own over it. A count
  // with no entry keeps the grid there was.
  Grid expected = kPreviousGrid;
  // Addition/subtraction with 20 gives 5x4, and as a collection 10x2. With 40 as a collection it
  // stays 8x5, because only this table has the count. Division with 10 is in neither table and
  // keeps 7x9, yet its printer is still expected to run.
  if (auto it = kFormGrids.find({family, count}); it != kFormGrids.end()) expected = it->second;
  if (form == Form::Collection)
    if (auto it = kCollectionGrids.find({family, count}); it != kCollectionGrids.end()) expected = it->second;

  EXPECT_EQ(PrintSheets(ctx, Recording()), RunRefusal::None);
  const std::vector<Call> expected_calls = {{kRoutes.at({family, form}), expected.rows, expected.columns}};
  EXPECT_EQ(calls, expected_calls);
  EXPECT_EQ(ctx.request.rows, expected.rows);
  EXPECT_EQ(ctx.request.columns, expected.columns);
}

// Test names must be unique and free of spaces, hence names such as Divide_Collection_20. The
// empty first family name fills index 0, as the families count from 1.
std::string GridCaseName(const ::testing::TestParamInfo<std::tuple<Family, Form, int>>& info) {
  const char* families[] = {"", "AddSub", "Multiply", "Divide"};
  const char* forms[] = {"Column", "Horizontal", "Collection"};
  return std::string(families[FamilyNumber(std::get<0>(info.param))]) + "_" + forms[static_cast<int>(std::get<1>(info.param))] + "_" +
         std::to_string(std::get<2>(info.param));
}

// All 81 combinations run. The counts are those that occur in either table, so each family also
// meets counts it has no entry for.
INSTANTIATE_TEST_SUITE_P(
    AllEntries, PrintControlGrid,
    ::testing::Combine(::testing::Values(A, M, D), ::testing::Values(Form::Column, Form::Horizontal, Form::Collection),
                       ::testing::Values(6, 9, 10, 12, 15, 20, 30, 40, 50)),
    GridCaseName);

TEST(PrintControlTables, LookupsMatchTheRulesAndHaveNoOtherEntries) {
  // The numbers run one past the three families on both sides, and the counts run past 50, the
  // largest in the tables, so a surplus entry in that range is found as well as a missing one.
  for (int number = 0; number <= 4; ++number) {
    const auto family = static_cast<Family>(number);
    for (int count = 0; count <= 60; ++count) {
      SCOPED_TRACE("family " + std::to_string(number) + ", count " + std::to_string(count));
      const std::pair<std::optional<Grid>, const std::map<std::pair<Family, int>, Grid>*> lookups[] = {
          {FormGrid(family, count), &kFormGrids}, {CollectionGrid(family, count), &kCollectionGrids}};
      for (const auto& [grid, rules] : lookups) {
        const auto rule = rules->find({family, count});
        // Has to be an ASSERT: it ends the test on a mismatch, so `rule` is not dereferenced below
        // when it is the end iterator.
        ASSERT_EQ(grid.has_value(), rule != rules->end());
        if (!grid) continue;
        EXPECT_EQ(grid->rows, rule->second.rows);
        EXPECT_EQ(grid->columns, rule->second.columns);
        EXPECT_EQ(grid->rows * grid->columns, count);  // every grid holds exactly the count
      }
    }
  }
}

// ---- The other cases -----------------------------------------------------------------------------

TEST_F(PrintControlTest, WithoutAFamilyNothingHappens) {
  // The count and the checked forms would print for a real family, so the family alone accounts
  // for the refusal.
  for (const Family family : {Family::None, static_cast<Family>(4), static_cast<Family>(-1)}) {
    SCOPED_TRACE("family " + std::to_string(FamilyNumber(family)));
    Request(family, 30, true, false, true);
    EXPECT_EQ(PrintSheets(ctx, Recording()), RunRefusal::NothingRouted);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(ctx.request.rows, kPreviousGrid.rows);
    EXPECT_EQ(ctx.request.columns, kPreviousGrid.columns);
  }
}

TEST_F(PrintControlTest, ColumnAndCollectionBothCheckedSeeTheirOwnGrids) {
  // For 30 problems the form grid is 6x5 and the collection grid 15x2. The collection's grid is
  // set after the column printer has run, and it is the one left in the request.
  Request(Family::AddSub, 30, true, false, true);
  EXPECT_EQ(PrintSheets(ctx, Recording()), RunRefusal::None);
  const std::vector<Call> expected = {{SheetLayoutId::AddSubColumn, 6, 5}, {SheetLayoutId::Collection, 15, 2}};
  EXPECT_EQ(calls, expected);
  EXPECT_EQ(ctx.request.rows, 15);
  EXPECT_EQ(ctx.request.columns, 2);
}

TEST_F(PrintControlTest, ColumnPrintsBeforeHorizontal) {
  Request(Family::Multiply, 12, true, true, false);
  EXPECT_EQ(PrintSheets(ctx, Recording()), RunRefusal::None);
  const std::vector<Call> expected = {{SheetLayoutId::MultiplyColumn, 4, 3}, {SheetLayoutId::MultiplyHorizontal, 4, 3}};
  EXPECT_EQ(calls, expected);
}

TEST_F(PrintControlTest, NoFormCheckedSetsTheGridButPrintsNothing) {
  Request(Family::Divide, 9, false, false, false);
  // The collection grid for 9 would be 9x1, so the 3x3 expected below can only be the column and
  // horizontal grid.
  PrintSheets(ctx, Recording());
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(ctx.request.rows, 3);
  EXPECT_EQ(ctx.request.columns, 3);
}

// On a page wider than high only the addition/subtraction column and horizontal sheets are
// refused, before any printer runs; multiplication, division and the collections keep landscape.
TEST_F(PrintControlTest, OnlyThePortraitOnlySheetsAreRefusedOnLandscape) {
  RecordingCanvas landscape(2800, 2000), portrait(2000, 2800);
  for (const auto& [key, printer] : kRoutes) {
    const auto [family, form] = key;
    const bool portrait_only = family == Family::AddSub && form != Form::Collection;
    SCOPED_TRACE("printer " + std::to_string(static_cast<int>(printer)));
    EXPECT_EQ(PortraitOnly(printer), portrait_only);
    for (RecordingCanvas* device : {&landscape, &portrait}) {
      calls.clear();
      // Every family has an entry for 20 in both tables, so the page shape is the only thing that
      // differs between the two devices.
      Request(family, 20, form == Form::Column, form == Form::Horizontal, form == Form::Collection);
      // Named so that it lives through the PrintSheets call; an unnamed temporary would be
      // destroyed at the end of its own statement.
      const DeviceBinding bound(ctx, *device);
      const bool refused = portrait_only && device == &landscape;
      EXPECT_EQ(PrintSheets(ctx, Recording()), refused ? RunRefusal::NeedsPortrait : RunRefusal::None);
      EXPECT_EQ(calls.size(), refused ? 0u : 1u);
    }
  }
}

}  // namespace
}  // namespace dotdrill
