// Which sheet, and which of its documents, each document of a run is: laid out for real, the run
// prints as many documents as the sheets and their answer sheets and red copies make, and the
// documents said to be red copies are exactly those drawn in red ink.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/category_table.h"
#include "control/request_chain.h"
#include "control/run_documents.h"
#include "platform/null_canvas.h"
#include "sheets/sheet_layouts.h"

namespace dotdrill {
namespace {

// Notes, for each document, whether anything in it was drawn in a colour other than black.
class InkCanvas final : public NullCanvas {
 public:
  InkCanvas() : NullCanvas(4961, 7016) {}
  void BeginDoc() override { coloured.push_back(false); }
  void SetColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) override {
    if (!coloured.empty() && (red | green | blue) != 0) coloured.back() = true;
  }
  std::vector<bool> coloured;
};

struct DocumentsRow {
  const char* name;
  bool answer_sheet, red_copy;
  std::int32_t sheets;
  bool two_forms;
  std::vector<DocumentKind> first_sheet;  // the kinds of one sheet's documents, in order
};

class RunDocuments : public testing::TestWithParam<DocumentsRow> {};

TEST_P(RunDocuments, NameEachDocumentOfALaidOutRun) {
  const DocumentsRow& row = GetParam();
  RandomSource random(5);
  DrillContext ctx(random);
  ctx.request.separate_answer_sheet = row.answer_sheet;
  ctx.request.red_answers = row.red_copy;
  ctx.request.sheets = row.sheets;
  ctx.request.horizontal_form = row.two_forms;
  InkCanvas canvas;
  {
    const DeviceBinding bound(ctx, canvas);
    ASSERT_EQ(CountButtonClick(ctx, *FindCategory(33), 12, BuiltSheetLayouts()), RunRefusal::None);
  }
  const std::int32_t per_sheet = static_cast<std::int32_t>(row.first_sheet.size());
  ASSERT_EQ(DocumentsPerSheet(ctx.request), per_sheet);
  const std::int32_t forms = row.two_forms ? 2 : 1;
  ASSERT_EQ(static_cast<std::int32_t>(canvas.coloured.size()), forms * row.sheets * per_sheet);
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(canvas.coloured.size()); ++i) {
    SCOPED_TRACE("document " + std::to_string(i));
    const RunDocument document = DocumentOfRun(ctx.request, i);
    EXPECT_EQ(document.sheets, row.sheets);
    EXPECT_EQ(document.sheet, (i / per_sheet) % row.sheets + 1);
    EXPECT_EQ(document.kind, row.first_sheet[i % per_sheet]);
    EXPECT_EQ(document.kind == DocumentKind::RedCopy, canvas.coloured[i]) << "red ink only on the red copy";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Requests, RunDocuments,
    testing::Values(
        DocumentsRow{"SheetsAlone", false, false, 3, false, {DocumentKind::Problems}},
        DocumentsRow{"AnswerSheets", true, false, 2, false, {DocumentKind::Problems, DocumentKind::Answers}},
        DocumentsRow{"RedCopies", false, true, 2, false, {DocumentKind::Problems, DocumentKind::RedCopy}},
        DocumentsRow{"Both",
                     true,
                     true,
                     3,
                     false,
                     {DocumentKind::Problems, DocumentKind::Answers, DocumentKind::RedCopy}},
        DocumentsRow{"TwoFormsRepeatTheSheets", true, false, 2, true, {DocumentKind::Problems, DocumentKind::Answers}}),
    [](const testing::TestParamInfo<DocumentsRow>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dotdrill
