// Pages at the ends of what the command line accepts (each side 1 to 40000 pixels): wide and
// short, one pixel high, one pixel wide, the largest square. The layout arithmetic has to stay
// inside 32 bits on every one of them (the sanitizer build stops at the first overflow), and a
// sheet that such a page leaves no proper room for must not pass for a usable one: the run is
// refused, or the sheet check finds its faults.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "control/category_table.h"
#include "control/request_chain.h"
#include "platform/sheet_check.h"

namespace dotdrill {
namespace {

enum class Form { Column, Horizontal, Collection };

struct ExtremeCase {
  const char* name;
  int category;
  std::int32_t count;
  Form form;
  bool answers_on_sheet;
  bool separate_answer_sheet;
  std::int32_t width, height;
  std::int32_t sheets;
  HeaderKind header = HeaderKind::Name;
};

void PrintTo(const ExtremeCase& c, std::ostream* os) { *os << c.name; }

struct Outcome {
  RunRefusal chain;
  std::vector<SheetFault> faults;
};

Outcome PrintOn(const ExtremeCase& c) {
  RandomSource random(2709);
  auto ctx = std::make_unique<DrillContext>(random);
  RequestState& r = ctx->request;
  r.column_form = c.form == Form::Column;
  r.horizontal_form = c.form == Form::Horizontal;
  r.collection_form = c.form == Form::Collection;
  r.answers_on_sheet = c.answers_on_sheet;
  r.separate_answer_sheet = c.separate_answer_sheet;
  r.sheets = c.sheets;
  r.header = c.header;
  SheetRecorder recorder(c.width, c.height);
  Outcome out;
  {
    const DeviceBinding bound(*ctx, recorder);
    out.chain = CountButtonClick(*ctx, *FindCategory(c.category), c.count, BuiltSheetLayouts());
  }
  out.faults = CheckSheets(recorder);
  return out;
}

class ExtremePageTest : public ::testing::TestWithParam<ExtremeCase> {};

TEST_P(ExtremePageTest, IsRefusedOrItsFaultsAreFound) {
  const Outcome out = PrintOn(GetParam());
  EXPECT_TRUE(out.chain != RunRefusal::None || !out.faults.empty())
      << "a sheet without room passed for a sound one";
}

INSTANTIATE_TEST_SUITE_P(
    Table, ExtremePageTest,
    ::testing::Values(
        // Too short for its margins: the lines had a negative height, and each problem's glyph
        // caps multiplied the negative glyph width until the sums left 32 bits.
        ExtremeCase{"addition_collection_7000x1000", 1, 30, Form::Collection, false, false, 7000, 1000, 2},
        ExtremeCase{"addition_collection_answers_7000x1000", 1, 30, Form::Collection, true, true, 7000, 1000, 3},
        ExtremeCase{"multiplication_collection_7000x1000", 43, 30, Form::Collection, true, false, 7000, 1000, 2},
        ExtremeCase{"division_collection_1654x300", 47, 20, Form::Collection, false, false, 1654, 300, 1},
        ExtremeCase{"division_collection_answers_1654x300", 49, 30, Form::Collection, true, false, 1654, 300, 2},
        ExtremeCase{"addition_collection_40000x1", 1, 30, Form::Collection, true, true, 40000, 1, 2},
        ExtremeCase{"multiplication_column_40000x1", 43, 20, Form::Column, true, true, 40000, 1, 2},
        ExtremeCase{"multiplication_horizontal_40000x1", 31, 20, Form::Horizontal, true, false, 40000, 1, 2},
        ExtremeCase{"division_collection_40000x1", 47, 20, Form::Collection, true, true, 40000, 1, 2},
        ExtremeCase{"division_column_40000x1", 48, 20, Form::Column, true, false, 40000, 1, 2},
        ExtremeCase{"division_horizontal_40000x1", 50, 20, Form::Horizontal, false, true, 40000, 1, 2},
        ExtremeCase{"addition_column_1x40000", 1, 50, Form::Column, true, true, 1, 40000, 2},
        ExtremeCase{"addition_horizontal_1x40000", 12, 50, Form::Horizontal, true, false, 1, 40000, 2},
        ExtremeCase{"multiplication_collection_1x40000", 43, 30, Form::Collection, true, true, 1, 40000, 2},
        ExtremeCase{"division_collection_1x40000", 49, 30, Form::Collection, true, true, 1, 40000, 2},
        // The full header's places on the widest and the narrowest page.
        ExtremeCase{"division_column_full_header_40000x1", 48, 20, Form::Column, true, false, 40000, 1, 2,
                    HeaderKind::Full},
        ExtremeCase{"addition_collection_full_header_1x40000", 1, 30, Form::Collection, true, true, 1, 40000, 2,
                    HeaderKind::Full}),
    [](const auto& info) { return std::string(info.param.name); });

// The overflow case runs many sheets too: nothing may grow from sheet to sheet either.
TEST(ExtremePage, ManySheetsOfAWideShortCollection) {
  const Outcome out = PrintOn({"many_sheets", 1, 30, Form::Collection, true, true, 7000, 1000, 200});
  ASSERT_EQ(out.chain, RunRefusal::None);
  EXPECT_FALSE(out.faults.empty());
}

}  // namespace
}  // namespace dotdrill
