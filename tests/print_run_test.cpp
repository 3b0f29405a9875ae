// One print run: laid out once, checked, then played onto the device. The device sees exactly
// what a direct run draws, a refused run sends nothing, and a failing or stopped device says how
// many documents went before.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "control/print_run.h"
#include "failing_canvas.h"
#include "platform/recording_canvas.h"
#include "sheets/sheet_layouts.h"

namespace dotdrill {
namespace {

// Drives PrintRun, LayOutRun and PlayRun with recording or failing canvases in place of a printer,
// then compares the recorded lines, document counts and outcome fields. A test sets the request on
// a Click, picks a category and a problem count, and hands over the built sheet layouts with a
// page size. Expected drawings are not written out: they come from a second run or playback, so
// the comparisons hold only while both sides start from the same seed and the same request.
constexpr RunPage kA4{4961, 7016};

// A fresh context with a seeded random source and the request of a count-button click.
struct Click {
  // Members are initialised in declaration order, so random has to stay declared above ctx, whose
  // constructor takes it. The fixed default seed gives two Clicks the same draws, which the tests
  // comparing two runs depend on.
  explicit Click(std::uint64_t seed = 11) : random(seed), ctx(random) {}
  RandomSource random;
  DrillContext ctx;
};

std::vector<std::string> DrawingLines(const std::vector<std::string>& trace) {
  // The device records only the drawing calls; the trace also has the run's events.
  static const char* const kEvents[] = {"run ", "record ", "count ", "shuffle", "problem "};
  // Kept lines stay in their original order, so the result can be compared whole with a device's
  // Lines().
  std::vector<std::string> drawing;
  for (const std::string& line : trace) {
    bool event = false;
    // rfind with position 0 can match only at the start of the line, which makes it a prefix test:
    // an event word further along does not drop a drawing line. "shuffle" has no trailing space,
    // so it also matches a line that is just that word.
    for (const char* e : kEvents) event = event || line.rfind(e, 0) == 0;
    if (!event) drawing.push_back(line);
  }
  return drawing;
}

TEST(PrintRunTest, DeviceAndTraceSeeWhatADirectRunDraws) {
  struct Case {
    const char* what;
    int category;
    std::int32_t count;
    // Collection and horizontal are the two stored choices; the column form is derived when both
    // are false, as in the first and third cases.
    bool collection, answers, answer_sheet;
    std::int32_t sheets;
    bool horizontal = false;
  };
  const Case cases[] = {
      {"column additions, answers, 2 sheets", 1, 10, false, true, false, 2},
      {"multiplication collection, answers", 43, 10, true, true, false, 1},
      {"division column, both answers", 45, 6, false, true, true, 2},
      {"horizontal multiplication, answer sheets", 33, 12, false, false, true, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both contexts go through this one lambda, so the direct run and the print run cannot drift
    // apart in their requests.
    auto set_up = [&](DrillContext& ctx) {
      ctx.request.column_form = !c.collection && !c.horizontal;
      ctx.request.horizontal_form = c.horizontal;
      ctx.request.collection_form = c.collection;
      ctx.request.answers_on_sheet = c.answers;
      ctx.request.separate_answer_sheet = c.answer_sheet;
      ctx.request.sheets = c.sheets;
    };
    Click direct;
    set_up(direct.ctx);
    RecordingCanvas direct_trace(kA4.width, kA4.height);
    {
      // The same canvas is bound as the drawing target and as the trace, so drawing calls and run
      // events land interleaved in one log. The inner block ends the binding before that log is
      // compared.
      const DeviceBinding bound(direct.ctx, direct_trace, &direct_trace);
      ASSERT_EQ(CountButtonClick(direct.ctx, *FindCategory(c.category), c.count, BuiltSheetLayouts()),
                RunRefusal::None);
    }

    Click run;
    set_up(run.ctx);
    RecordingCanvas device(kA4.width, kA4.height);
    std::ostringstream trace;
    const RunOutcome outcome =
        PrintRun(run.ctx, *FindCategory(c.category), c.count, BuiltSheetLayouts(), kA4, &device, &trace);
    EXPECT_EQ(outcome.status, RunStatus::Printed);
    EXPECT_EQ(outcome.documents, direct_trace.Documents());
    EXPECT_EQ(outcome.sent, outcome.documents);
    EXPECT_EQ(trace.str(), direct_trace.Text());  // one generator run, one layout: the same trace
    // Here the device was passed only as a canvas, so the event lines are filtered out of the
    // direct log before comparing.
    EXPECT_EQ(device.Lines(), DrawingLines(direct_trace.Lines()));
  }
}

// Laid out first and played later (a preview between), the device gets what a run straight
// through gives it; a refused layout keeps no documents to play.
TEST(PrintRunTest, LaidOutRunPlaysLaterWhatARunStraightThroughPlays) {
  Click straight;
  straight.ctx.request.sheets = 3;
  RecordingCanvas straight_device(kA4.width, kA4.height);
  ASSERT_EQ(PrintRun(straight.ctx, *FindCategory(2), 10, BuiltSheetLayouts(), kA4, &straight_device).status,
            RunStatus::Printed);

  // A second Click with the default seed and the same sheet count, so its layout must match the
  // straight run's, line for line.
  Click later;
  later.ctx.request.sheets = 3;
  const LaidOutRun run = LayOutRun(later.ctx, *FindCategory(2), 10, BuiltSheetLayouts(), kA4);
  ASSERT_TRUE(run.Accepted());
  // Asserted rather than expected, because the recording is dereferenced below.
  ASSERT_TRUE(run.recording);
  EXPECT_EQ(run.outcome.documents, 3);
  EXPECT_EQ(run.outcome.sent, 0);
  RecordingCanvas preview(kA4.width, kA4.height);
  run.recording->PlayAll(preview);  // looking at the documents sends nothing
  RecordingCanvas device(kA4.width, kA4.height);
  // The preview has already played the same recording once, so this also shows that a playback
  // does not use the recording up.
  const RunOutcome outcome = PlayRun(run, device);
  EXPECT_EQ(outcome.status, RunStatus::Printed);
  EXPECT_EQ(outcome.sent, 3);
  EXPECT_EQ(device.Lines(), straight_device.Lines());
  EXPECT_EQ(preview.Lines(), straight_device.Lines());

  Click refused;
  // The A4 sides swapped: 7016 wide and 4961 high, refused for its orientation.
  const LaidOutRun landscape = LayOutRun(refused.ctx, *FindCategory(2), 10, BuiltSheetLayouts(), {7016, 4961});
  EXPECT_FALSE(landscape.Accepted());
  EXPECT_EQ(landscape.outcome.refusal, RunRefusal::NeedsPortrait);
  RecordingCanvas untouched(kA4.width, kA4.height);
  EXPECT_EQ(PlayRun(landscape, untouched).status, RunStatus::Refused);
  EXPECT_EQ(untouched.Documents(), 0);
}

// A selection plays only the documents it keeps, in order, and the outcome and the progress
// count those: the other documents reach the device not at all.
TEST(PrintRunTest, PlaysOnlyTheSelectedDocuments) {
  Click click;
  click.ctx.request.sheets = 4;
  const LaidOutRun run = LayOutRun(click.ctx, *FindCategory(2), 10, BuiltSheetLayouts(), kA4);
  ASSERT_TRUE(run.Accepted());
  RecordingCanvas expected(kA4.width, kA4.height);
  // The expected log is built by playing the two documents singly, using the same document numbers
  // the selection is asked about.
  run.recording->PlayDocument(1, expected);
  run.recording->PlayDocument(3, expected);
  RecordingCanvas device(kA4.width, kA4.height);
  std::vector<int> totals;
  // Progress returns true to go on. It is called once per played document, and its total is the
  // kept count, so four laid-out documents with two kept give the totals 2 and 2.
  const RunOutcome outcome = PlayRun(
      run, device, [&totals](int, int total) { totals.push_back(total); return true; },
      [](int document) { return document == 1 || document == 3; });
  EXPECT_EQ(outcome.status, RunStatus::Printed);
  EXPECT_EQ(outcome.documents, 2);
  EXPECT_EQ(outcome.sent, 2);
  EXPECT_EQ(totals, (std::vector<int>{2, 2}));
  EXPECT_EQ(device.Lines(), expected.Lines());
  EXPECT_EQ(device.Documents(), 2);

  RecordingCanvas nothing(kA4.width, kA4.height);
  // Keeping no document is neither a refusal nor a failure: the run ends as Printed with a count
  // of 0. The empty braces leave the progress callback out.
  const RunOutcome none = PlayRun(run, nothing, {}, [](int) { return false; });
  EXPECT_EQ(none.status, RunStatus::Printed);
  EXPECT_EQ(none.documents, 0);
  EXPECT_EQ(nothing.Documents(), 0);
}

// A sheet layout that draws two digits half over each other.
void CrowdedSheet(DrillContext& ctx) {
  Canvas& p = *ctx.canvas;
  p.BeginDoc();
  p.StretchDraw(Rect{100, 100, 200, 240}, Picture::Digit1);
  // The first picture spans 100 to 200 across and this one 150 to 250 at the same height, so they
  // share the strip from 150 to 200.
  p.StretchDraw(Rect{150, 100, 250, 240}, Picture::Digit2);
  p.EndDoc();
}

TEST(PrintRunTest, RefusedRunsSendNothing) {
  // A copy of the table with one entry replaced, leaving the built layouts untouched. The cases
  // keep a pointer to it, so it must outlive them.
  SheetLayoutTable crowded = BuiltSheetLayouts();
  crowded[static_cast<int>(SheetLayoutId::AddSubColumn)] = CrowdedSheet;
  struct Case {
    const char* what;
    RunPage page;
    const SheetLayoutTable* layouts;
    RunRefusal refusal;
    // The orientation refusal comes with an empty fault list, while the other two refusals must
    // list at least one fault.
    bool with_faults;
  };
  const Case cases[] = {
      {"addition column sheet on landscape paper", {7016, 4961}, &BuiltSheetLayouts(), RunRefusal::NeedsPortrait, false},
      {"a page too small for the sheet", {40, 60}, &BuiltSheetLayouts(), RunRefusal::PageTooSmall, true},
      {"pictures over each other", kA4, &crowded, RunRefusal::Unsound, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Click click;
    RecordingCanvas device(c.page.width, c.page.height);
    const RunOutcome outcome = PrintRun(click.ctx, *FindCategory(1), 10, *c.layouts, c.page, &device);
    EXPECT_EQ(outcome.status, RunStatus::Refused);
    EXPECT_EQ(outcome.refusal, c.refusal);
    EXPECT_EQ(outcome.sent, 0);
    EXPECT_EQ(device.Documents(), 0);
    EXPECT_EQ(!outcome.faults.empty(), c.with_faults);
  }
}

TEST(PrintRunTest, DivisionCategoryWithoutProblemsIsRefused) {
  Click click;
  click.ctx.request.limit_divisor_whole = true;  // 48 then keeps no problem
  RecordingCanvas device(kA4.width, kA4.height);
  const RunOutcome outcome = PrintRun(click.ctx, *FindCategory(48), 9, BuiltSheetLayouts(), kA4, &device);
  EXPECT_EQ(outcome.status, RunStatus::Refused);
  EXPECT_EQ(outcome.refusal, RunRefusal::NoProblems);
  EXPECT_EQ(device.Documents(), 0);
}

const DeviceError kQueueStopped{DeviceFault::JobRefused, "queue", "stopped"};

TEST(PrintRunTest, FailedDeviceStopsAndCountsWhatWent) {
  Click click;
  click.ctx.request.sheets = 4;
  // The device fails at its third document: that one is begun but not counted as sent, hence begun
  // 3 and sent 2 out of 4 documents.
  testing::FailingCanvas device(kA4.width, kA4.height, kQueueStopped, 3);
  const RunOutcome outcome = PrintRun(click.ctx, *FindCategory(1), 10, BuiltSheetLayouts(), kA4, &device);
  EXPECT_EQ(outcome.status, RunStatus::Failed);
  ASSERT_TRUE(outcome.error);
  EXPECT_EQ(outcome.error->fault, DeviceFault::JobRefused);
  EXPECT_EQ(outcome.documents, 4);
  EXPECT_EQ(outcome.sent, 2);
  EXPECT_EQ(device.begun, 3);  // nothing more after the failure
}

// The device is opened only for a run that was accepted, once, before its first document; an
// opening that fails, or a device failing before its first document, sends nothing.
TEST(PrintRunTest, DeviceIsOpenedOnlyOnceTheRunIsAccepted) {
  // Holds the document count passed to each opening, so its size is also the number of openings.
  // It and the device are shared by the blocks below and carry their contents from one to the
  // next.
  std::vector<int> opened;
  RecordingCanvas device(kA4.width, kA4.height);
  auto open_device = [&](std::optional<DeviceError> error) {
    // The error is captured by value because open_device's parameter is gone by the time the run
    // calls this; opened and device outlive the run and are captured by reference.
    return DeviceOnAcceptance{[&opened, &device, error](int documents) {
      opened.push_back(documents);
      return OpenedDevice{error ? nullptr : &device, error};
    }};
  };
  {
    SCOPED_TRACE("refused: landscape paper for an addition column sheet");
    Click click;
    const RunOutcome outcome = PrintRun(click.ctx, *FindCategory(1), 10, BuiltSheetLayouts(), {7016, 4961},
                                        open_device(std::nullopt));
    EXPECT_EQ(outcome.refusal, RunRefusal::NeedsPortrait);
    EXPECT_TRUE(opened.empty());
  }
  {
    SCOPED_TRACE("accepted");
    Click click;
    click.ctx.request.sheets = 3;
    const RunOutcome outcome =
        PrintRun(click.ctx, *FindCategory(1), 10, BuiltSheetLayouts(), kA4, open_device(std::nullopt));
    EXPECT_EQ(outcome.status, RunStatus::Printed);
    EXPECT_EQ(opened, std::vector<int>{3});
    EXPECT_EQ(device.Documents(), 3);
  }
  {
    SCOPED_TRACE("the opening fails");
    // Drops the 3 left by the accepted run, so the {1} expected below can come only from this
    // attempt. The device is not reset, which is why it still reports 3 documents.
    opened.clear();
    Click click;
    const RunOutcome outcome = PrintRun(click.ctx, *FindCategory(1), 10, BuiltSheetLayouts(), kA4,
                                        open_device(DeviceError{DeviceFault::NoSpace, "trace", "full"}));
    EXPECT_EQ(outcome.status, RunStatus::Failed);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->fault, DeviceFault::NoSpace);
    EXPECT_EQ(outcome.sent, 0);
    EXPECT_EQ(opened, std::vector<int>{1});
    EXPECT_EQ(device.Documents(), 3) << "nothing more was played";
  }
  {
    SCOPED_TRACE("the opened device has failed already");
    // With 0 the canvas fails before any document, so begun stays 0, unlike the earlier test where
    // two went through first.
    testing::FailingCanvas broken(kA4.width, kA4.height, kQueueStopped, 0);
    Click click;
    const RunOutcome outcome = PrintRun(click.ctx, *FindCategory(1), 10, BuiltSheetLayouts(), kA4, &broken);
    EXPECT_EQ(outcome.status, RunStatus::Failed);
    EXPECT_EQ(outcome.sent, 0);
    EXPECT_EQ(broken.begun, 0);
  }
}

TEST(PrintRunTest, ProgressCanStopTheRunBetweenDocuments) {
  Click click;
  click.ctx.request.sheets = 5;
  RecordingCanvas device(kA4.width, kA4.height);
  std::vector<int> seen;
  const RunOutcome outcome = PrintRun(click.ctx, *FindCategory(1), 10, BuiltSheetLayouts(), kA4, &device, nullptr,
                                      [&](int sent, int total) {
                                        seen.push_back(sent);
                                        EXPECT_EQ(total, 5);
                                        // After the first document 1 < 2 lets the run go on; after
                                        // the second 2 < 2 is false and stops it. The second
                                        // document still counts as sent, and the other three are
                                        // never played.
                                        return sent < 2;
                                      });
  EXPECT_EQ(outcome.status, RunStatus::Cancelled);
  EXPECT_EQ(outcome.sent, 2);
  EXPECT_EQ(device.Documents(), 2);
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace dotdrill
