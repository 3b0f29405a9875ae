// The window's wording of a run: each device fault, refusal and outcome in its own words, with
// the printer, the file, the counts and the job numbers where the message names them.
#include "wording/window_messages.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "control/category_table.h"

namespace dotdrill {
namespace {

// Compares bytes, so the Japanese texts match as UTF-8 without any decoding. An empty part is
// found in every text, so a check that something is absent means something only when the part is
// not empty.
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// One fault and what its message must show. The name becomes the end of the test's name, so it has
// to be unique in the table and made of letters, digits and underscores, as GoogleTest requires.
struct FaultRow {
  const char* name;
  DeviceFault fault;
  bool names_target;  // the message shows the file or printer
};

// Only the TEST_P below uses this fixture. The plain TEST of the same name runs on testing::Test,
// so it has no GetParam() and goes through the rows itself.
class DeviceErrorWording : public testing::TestWithParam<FaultRow> {};

// Every fault says what happened in words of its own, and names the file or printer it concerns
// where that helps the user; the system's reason is never part of the text.
TEST_P(DeviceErrorWording, SaysWhatHappenedAndWhere) {
  const FaultRow& row = GetParam();
  // The target and the reason are both filled in and share no words, so the two searches below
  // cannot be satisfied by each other's text.
  const DeviceError error{row.fault, "/home/t/プリント.pdf", "No space left on device"};
  const std::string text = DescribeDeviceError(error);
  // The whole text is compared, so a message may still open with this general sentence as long as
  // it goes on to say more.
  EXPECT_NE(text, "印刷できませんでした。") << "the fault has words of its own";
  EXPECT_EQ(Contains(text, error.target), row.names_target) << text;
  EXPECT_FALSE(Contains(text, error.reason)) << text;
}

// Both fault tests run from this table, so a new DeviceFault is tested only once it has a row
// here. A row whose words match another's changes the count that the distinctness test expects.
const FaultRow kFaultRows[] = {
    {"CannotCreate", DeviceFault::CannotCreate, true},
    {"CannotWrite", DeviceFault::CannotWrite, true},
    {"NoSpace", DeviceFault::NoSpace, true},
    {"NoMemory", DeviceFault::NoMemory, false},
    {"JobRefused", DeviceFault::JobRefused, true},
    {"ServiceNotRunning", DeviceFault::ServiceNotRunning, false},
    {"NoSuchPrinter", DeviceFault::NoSuchPrinter, true},
    {"Cancelled", DeviceFault::Cancelled, true},
    {"UnusableTarget", DeviceFault::UnusableTarget, true},
    {"CannotRemove", DeviceFault::CannotRemove, true},
    {"BrokenArtwork", DeviceFault::BrokenArtwork, true},
};
INSTANTIATE_TEST_SUITE_P(EveryFault, DeviceErrorWording, testing::ValuesIn(kFaultRows),
                         [](const testing::TestParamInfo<FaultRow>& info) { return std::string(info.param.name); });

// The set keeps one copy of equal texts, so the 11 rows must leave 10. The count also fails if the
// two write faults come to differ (11), or if another pair comes to share its words (9).
TEST(DeviceErrorWording, NoTwoFaultsShareTheirWordsButTheTwoWriteFaults) {
  std::set<std::string> texts;
  // Each fault gets the same target and an empty reason, so a difference between two texts can
  // come only from the fault itself.
  for (const FaultRow& row : kFaultRows) texts.insert(DescribeDeviceError(DeviceError{row.fault, "Q", {}}));
  // CannotCreate and CannotWrite mean the same to the user.
  EXPECT_EQ(texts.size(), std::size(kFaultRows) - 1);
}

// One finished run and the exact message for it. The text is compared whole, line breaks included,
// so a change of wording has to be made here as well. The jobs are the accepted job numbers in
// order, or empty when none are known or the run went to a file.
struct OutcomeRow {
  const char* name;
  RunDestination destination;
  RunOutcome outcome;
  std::vector<int> jobs;
  MessageLevel level;
  std::string text;
};

class OutcomeWording : public testing::TestWithParam<OutcomeRow> {};

TEST_P(OutcomeWording, SaysWhatWentWhere) {
  const OutcomeRow& row = GetParam();
  const std::optional<Message> message = OutcomeMessage(row.destination, row.outcome, row.jobs);
  // The message is optional, and a refused run has none. The assertion ends the test before the
  // two lines below would read an empty one.
  ASSERT_TRUE(message.has_value());
  EXPECT_EQ(message->level, row.level);
  EXPECT_EQ(message->text, row.text);
}

// The documents are those the run was to make, the sent ones those that went: 5 and 2 read as "5
// 枚のうち 2 枚". The refusal and the sheet faults keep their defaults, and the refusal tests set them
// afterwards where they need them.
RunOutcome Outcome(RunStatus status, int documents, int sent, std::optional<DeviceError> error = std::nullopt) {
  RunOutcome outcome;
  outcome.status = status;
  outcome.documents = documents;
  outcome.sent = sent;
  outcome.error = std::move(error);
  return outcome;
}

// The two destinations have to stay above kOutcomeRows. Globals of one source file are initialized
// in the order they are defined, and the table copies these while it is being built.
const RunDestination kPrinter{false, "教室", {}};
const RunDestination kFile{true, {}, "/home/t/dotdrill.pdf"};

// The printer destination with jobs waiting: `jobs` out of `of` are affected, so 1 and 3 give "1
// 件のジョブが保留されています" after three jobs were sent. It works on a copy and leaves kPrinter without
// anything waiting for the other rows.
RunDestination Waiting(JobsWaiting::Why why, int jobs, int of, std::string message = {}) {
  RunDestination d = kPrinter;
  d.waiting = JobsWaiting{why, jobs, of, std::move(message)};
  return d;
}

// Several job numbers are shown as first and last, {7, 8, 9} as "7〜9", and a single one alone.
// Without numbers the printer's message counts sheets instead of jobs. CancelledIntoFile has 2
// documents sent and still says that nothing was saved, because a file, unlike a printer, keeps
// nothing of a run that was broken off.
const OutcomeRow kOutcomeRows[] = {
    {"PrintedOneJob", kPrinter, Outcome(RunStatus::Printed, 1, 1), {584}, MessageLevel::Status,
     "1 件の印刷ジョブでプリンタ「教室」に送りました（ジョブ番号 584）。"},
    {"PrintedJobsNumberedFirstToLast", kPrinter, Outcome(RunStatus::Printed, 3, 3), {7, 8, 9}, MessageLevel::Status,
     "3 件の印刷ジョブでプリンタ「教室」に送りました（ジョブ番号 7〜9）。"},
    {"PrintedOnAStoppedPrinter", Waiting(JobsWaiting::Why::PrinterStopped, 2, 2, "紙づまり"),
     Outcome(RunStatus::Printed, 2, 2), {584, 585}, MessageLevel::Warning,
     "2 件の印刷ジョブでプリンタ「教室」に送りました（ジョブ番号 584〜585）が、プリンタが止まっています。\n"
     "プリンタが動きだすと印刷されます。"},
    {"SomeJobsHeld", Waiting(JobsWaiting::Why::JobsHeld, 1, 3), Outcome(RunStatus::Printed, 3, 3), {4, 5, 6},
     MessageLevel::Warning,
     "3 件の印刷ジョブでプリンタ「教室」に送りました（ジョブ番号 4〜6）が、1 件のジョブが保留されています。\n"
     "保留を解くと印刷されます。"},
    {"JobsStoppedByTheService", Waiting(JobsWaiting::Why::JobsStopped, 1, 1), Outcome(RunStatus::Printed, 1, 1), {9},
     MessageLevel::Warning,
     "1 件の印刷ジョブでプリンタ「教室」に送りました（ジョブ番号 9）が、1 件のジョブは印刷サービスが止めたので、"
     "印刷されていません。\nプリンタの状態を確かめてください。"},
    {"PrintedWithoutJobIds", kPrinter, Outcome(RunStatus::Printed, 4, 4), {}, MessageLevel::Status,
     "4 枚、プリンタに送りました。"},
    {"SavedFile", kFile, Outcome(RunStatus::Printed, 2, 2), {}, MessageLevel::Information,
     "2 枚、PDFファイルに保存しました。\n/home/t/dotdrill.pdf"},
    {"CancelledOnPrinter", kPrinter, Outcome(RunStatus::Cancelled, 5, 2), {11, 12}, MessageLevel::Information,
     "印刷を取りやめました。\n5 枚のうち 2 枚をプリンタ「教室」に送りました（ジョブ番号 11〜12）。残りは送っていません。"},
    {"CancelledIntoFile", kFile, Outcome(RunStatus::Cancelled, 5, 2), {}, MessageLevel::Information,
     "印刷を取りやめました。ファイルには何も保存していません。"},
    {"FailedAfterTwoJobs", kPrinter,
     Outcome(RunStatus::Failed, 5, 2, DeviceError{DeviceFault::NoSuchPrinter, "教室", "not found"}), {3, 4},
     MessageLevel::Warning,
     "印刷できませんでした。\nプリンタ「教室」が見つかりません。\n「プリンタ設定」でプリンタを選び直してください。"
     "\n\nそれまでの 2 枚はプリンタ「教室」に送りました。残りは送っていません。"},
    {"FailedBeforeAnything", kPrinter,
     Outcome(RunStatus::Failed, 5, 0, DeviceError{DeviceFault::ServiceNotRunning, "教室", {}}), {},
     MessageLevel::Warning,
     "印刷できませんでした。\n印刷サービス（CUPS）が動いていません。\n印刷サービスを起動してから、もう一度押してください。"
     "\n\nプリンタには何も送っていません。"},
    {"FailedIntoFile", kFile,
     Outcome(RunStatus::Failed, 5, 0, DeviceError{DeviceFault::NoSpace, "/home/t/dotdrill.pdf", {}}), {},
     MessageLevel::Warning,
     "印刷できませんでした。\n保存先の空き容量が足りないので、書き込めませんでした。\n/home/t/dotdrill.pdf"
     "\n\nファイルには何も保存していません。"},
};
INSTANTIATE_TEST_SUITE_P(EveryStatus, OutcomeWording, testing::ValuesIn(kOutcomeRows),
                         [](const testing::TestParamInfo<OutcomeRow>& info) { return std::string(info.param.name); });

// The queue's own reason (cupsdisable -r) goes with the message as its detail.
TEST(OutcomeWording, AStoppedPrinterCarriesTheQueuesReason) {
  const std::optional<Message> m =
      OutcomeMessage(Waiting(JobsWaiting::Why::PrinterStopped, 1, 1, "紙づまり"), Outcome(RunStatus::Printed, 1, 1), {7});
  ASSERT_TRUE(m.has_value());
  // The table above compares only level and text, so the detail is checked here.
  EXPECT_EQ(m->detail, "紙づまり");
}

// The status line says what went: the click's category and problems per sheet, then where.
TEST(OutcomeWording, SaysWhatTheClickPrinted) {
  const Category* category = FindCategory(2);
  ASSERT_NE(category, nullptr);
  RunDestination printer = kPrinter;
  printer.what = ClickName(*category, 10);
  // The expected text is built with CategoryShows, so this fixes the brackets and the count around
  // the picture but not the picture itself.
  EXPECT_EQ(printer.what, "「" + CategoryShows(*category) + "」10 問");
  const std::optional<Message> m = OutcomeMessage(printer, Outcome(RunStatus::Printed, 2, 2), {31, 32});
  ASSERT_TRUE(m.has_value());
  // With `what` set, the sentence of the table's rows gets it and the particle を in front. Those
  // rows leave it empty, and their sentences start at the count.
  EXPECT_EQ(m->text, printer.what + "を 2 件の印刷ジョブでプリンタ「教室」に送りました（ジョブ番号 31〜32）。");
}

// Counts are written with their thousands separated; job numbers are not counts.
TEST(OutcomeWording, CountsHaveThousandsSeparated) {
  const Category* category = FindCategory(2);
  ASSERT_NE(category, nullptr);
  EXPECT_EQ(ProblemsMadeText(*category, 999682), "「" + CategoryShows(*category) + "」の問題を 999,682 問つくりました。");
  EXPECT_EQ(ProblemsMadeText(*category, 36), "「" + CategoryShows(*category) + "」の問題を 36 問つくりました。");
  const std::optional<Message> m = OutcomeMessage(kPrinter, Outcome(RunStatus::Printed, 1, 1), {12345});
  ASSERT_TRUE(m.has_value());
  EXPECT_NE(m->text.find("ジョブ番号 12345"), std::string::npos) << m->text;
  // The last argument chooses between the words for saving a file and those for printing.
  EXPECT_EQ(PrintingProgressText(3, 7, true), "保存しています（3 / 7 枚）…");
  EXPECT_EQ(PrintingProgressText(3, 7, false), "印刷しています（3 / 7 枚）…");
}

TEST(OutcomeWording, ARefusedRunIsLeftToTheRefusal) {
  // RefusalMessage words this case, and in turn gives nothing for a printed run.
  EXPECT_FALSE(OutcomeMessage(kPrinter, Outcome(RunStatus::Refused, 0, 0), {}).has_value());
}

// The job ids, when known, count what went: the sent count may lag behind the accepted jobs.
TEST(OutcomeWording, AFaultCountsTheAcceptedJobsOverTheSentDocuments) {
  // One document is counted as sent but three job numbers are known, so the text says 3.
  const Message m = FaultMessage(kPrinter, DeviceError{DeviceFault::JobRefused, "教室", "busy"}, 1, {20, 21, 22});
  EXPECT_TRUE(Contains(m.text, "それまでの 3 枚")) << m.text;
  EXPECT_EQ(m.detail, "busy") << "the service's reason goes apart, as the detail";
}

const Category& CategoryOfRow(CategoryRow row) {
  for (const Category& c : Categories())
    if (c.row == row) return c;
  // FAIL() returns without a value and cannot be used in a function that returns one. ADD_FAILURE
  // marks the test as failed and lets it go on with the first category, so the list must not be
  // empty.
  ADD_FAILURE() << "no category in the row";
  return Categories().front();
}

TEST(RefusalWording, NoProblemsBlamesTheLimitsOnlyForDivision) {
  RunOutcome outcome = Outcome(RunStatus::Refused, 0, 0);
  outcome.refusal = RunRefusal::NoProblems;
  const Category& division = CategoryOfRow(CategoryRow::Division);
  const Category& addition = CategoryOfRow(CategoryRow::Addition);
  // Both calls get the same outcome, so only the category can make the texts differ.
  const std::optional<Message> d = RefusalMessage(division, outcome, {});
  const std::optional<Message> a = RefusalMessage(addition, outcome, {});
  ASSERT_TRUE(d && a);
  EXPECT_EQ(d->level, MessageLevel::Information);
  EXPECT_TRUE(Contains(d->text, "「" + CategoryShows(division) + "」")) << d->text;
  EXPECT_TRUE(Contains(d->text, "制限を減らして")) << d->text;
  EXPECT_FALSE(Contains(a->text, "制限")) << a->text;
}

TEST(RefusalWording, APageTooSmallNamesItsSizeAndListsTheFaults) {
  RunOutcome outcome = Outcome(RunStatus::Refused, 0, 0);
  outcome.refusal = RunRefusal::PageTooSmall;
  SheetFault degenerate;
  degenerate.kind = SheetFaultKind::Degenerate;
  SheetFault off_page;
  off_page.kind = SheetFaultKind::OffPage;
  off_page.document = 1;
  outcome.faults = {degenerate, off_page};
  const std::optional<Message> m = RefusalMessage(CategoryOfRow(CategoryRow::Addition), outcome, RunPage{120, 90});
  ASSERT_TRUE(m.has_value());
  EXPECT_EQ(m->level, MessageLevel::Warning);
  EXPECT_TRUE(Contains(m->text, "（120×90 ドット）")) << m->text;
  // The descriptions come from DescribeSheetFault itself, so this checks their order and the
  // single line break between them, with none at the end, and not their wording.
  EXPECT_EQ(m->detail, DescribeSheetFault(degenerate) + "\n" + DescribeSheetFault(off_page));
}

TEST(RefusalWording, NoRoomForTheWorkingAsksForFewerProblems) {
  RunOutcome outcome = Outcome(RunStatus::Refused, 0, 0);
  outcome.refusal = RunRefusal::NoRoomForWorking;
  const std::optional<Message> m = RefusalMessage(CategoryOfRow(CategoryRow::Addition), outcome, {});
  ASSERT_TRUE(m.has_value());
  EXPECT_EQ(m->level, MessageLevel::Warning);
  // Searching backwards from position 0 can match only at the start, so this asks whether the text
  // begins with these words. More may follow them.
  EXPECT_EQ(m->text.rfind("途中の式を書く場所が足りません。1枚の問題数を減らすか、途中の式なしで印刷してください", 0), 0u) << m->text;
}

TEST(RefusalWording, NothingRefusedIsNoMessage) {
  EXPECT_FALSE(RefusalMessage(CategoryOfRow(CategoryRow::Addition), Outcome(RunStatus::Printed, 1, 0), {}).has_value());
}

// A click's title names its category by its picture, with the category's number only where
// another category's picture shows the same, so that no two count buttons share a title.
TEST(CategoryWording, ClickTitlesTellEveryCountButtonApart) {
  std::set<std::string> titles;
  std::size_t buttons = 0;
  for (const Category& c : Categories())
    for (const CountButton& b : c.buttons) {
      ++buttons;
      const std::string title = ClickTitle(c, b.count);
      EXPECT_EQ(title.rfind(CategoryShows(c), 0), 0u) << title;
      EXPECT_NE(title.find(std::to_string(b.count) + "問"), std::string::npos) << title;
      titles.insert(title);
    }
  // Every button is counted, but equal titles fall together in the set, so the two numbers agree
  // only if no title occurs twice, within a category or between two.
  EXPECT_EQ(titles.size(), buttons) << "two count buttons share a title";
  const Category* own = FindCategory(2);
  const Category* white_zeros = FindCategory(42);  // shows 0.□ × 0.□ as another category does
  ASSERT_TRUE(own && white_zeros);
  EXPECT_EQ(ClickTitle(*own, 10), CategoryShows(*own) + " 10問") << "a picture of its own has no number";
  EXPECT_EQ(ClickTitle(*white_zeros, 6), "0.□ × 0.□（42）6問");
}

// A job's title is the click's title, the sheet's number in the run, and what the document is.
TEST(CategoryWording, JobTitlesSayTheSheetAndWhatTheDocumentIs) {
  const Category* own = FindCategory(2);
  const Category* white_zeros = FindCategory(42);
  ASSERT_TRUE(own && white_zeros);
  const std::string click = ClickTitle(*own, 10);
  // The document gives sheet 2 of 3 and its kind. Problems add no word after the numbers, while
  // the other two kinds do.
  EXPECT_EQ(JobTitle(*own, 10, RunDocument{2, 3, DocumentKind::Problems}), click + " 2/3");
  EXPECT_EQ(JobTitle(*own, 10, RunDocument{2, 3, DocumentKind::Answers}), click + " 2/3 答え");
  EXPECT_EQ(JobTitle(*own, 10, RunDocument{3, 3, DocumentKind::RedCopy}), click + " 3/3 赤字");
  EXPECT_EQ(JobTitle(*white_zeros, 6, RunDocument{1, 120, DocumentKind::Problems}), "0.□ × 0.□（42）6問 1/120");
}

TEST(CategoryWording, APictureShowsItsShapeWithoutTheRemark) {
  for (const Category& c : Categories()) {
    const std::string shows = CategoryShows(c);
    EXPECT_FALSE(Contains(shows, " (")) << shows;
    // The shape has to be the beginning of the category's full text, so a remark may be cut off
    // the end but nothing reworded.
    EXPECT_EQ(std::string(c.shows).rfind(shows, 0), 0u) << "a prefix of " << c.shows;
  }
  // The loop only compares each shape with its own source, so one category is also checked against
  // a written-out text.
  const Category* white_zeros = FindCategory(42);
  ASSERT_NE(white_zeros, nullptr);
  EXPECT_EQ(CategoryShows(*white_zeros), "0.□ × 0.□");
}

}  // namespace
}  // namespace dotdrill
