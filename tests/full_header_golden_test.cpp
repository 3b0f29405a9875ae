// Whole-run traces of one sheet with the full header (the date, 名前 and the score box) for each of
// the three sheet geometries, from a count button click with a fixed seed, compared with the
// files in tests/golden/. After an intended change, refresh them with
//   make rebaseline
// and review the difference in version control; never edit the files by hand.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "control/category_table.h"
#include "control/print_control.h"
#include "control/request_chain.h"
#include "golden_trace.h"
#include "platform/recording_canvas.h"

namespace dotdrill {
namespace {

struct GoldenCase {
  const char* name;
  int category;
  std::int32_t count;
  bool collection;
};

void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

class FullHeaderGoldenTest : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(FullHeaderGoldenTest, OneSheetMatchesTheGoldenTrace) {
  const GoldenCase& c = GetParam();
  RandomSource random(4411);
  auto ctx = std::make_unique<DrillContext>(random);
  RequestState& r = ctx->request;
  r.column_form = !c.collection;
  r.collection_form = c.collection;
  r.answers_on_sheet = true;
  r.header = HeaderKind::Full;
  RecordingCanvas printer(4961, 7016);  // A4 at 600 dpi
  const DeviceBinding bound(*ctx, printer, &printer);
  ASSERT_EQ(CountButtonClick(*ctx, *FindCategory(c.category), c.count, BuiltSheetLayouts()), RunRefusal::None);
  test::ExpectGoldenTrace(printer, std::string("full_header_") + c.name + ".trace");
}

// One sheet of each geometry: addition/subtraction, multiplication/division (a division sheet,
// whose header starts lower under its instruction sentence), problem collection.
INSTANTIATE_TEST_SUITE_P(Table, FullHeaderGoldenTest,
                         ::testing::Values(GoldenCase{"addsub_column", 6, 20, false},
                                           GoldenCase{"divide_column_remainders", 48, 9, false},
                                           GoldenCase{"multiply_collection", 33, 20, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dotdrill
