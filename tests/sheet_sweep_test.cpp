// Every sheet the program can be asked for, checked for soundness: every category, every count
// its grids have in each form, the three forms, the four answer settings, portrait and landscape
// on two paper sizes (A4 at 600 dpi, B5 at 300 dpi), one sheet each, with a fixed seed; the
// division categories also under each of their limits. Each request must either print one
// usable sheet (no picture covering a fifth of another, none off the page, none without room,
// one document, two with the separate answer sheet) or be refused for its reason: landscape
// paper for the addition/subtraction column and horizontal sheets, a division category that
// its limits leave empty.
//
// A store is generated once per category and limit set; every request is laid out from a copy
// of it, which is what the count button's chain does after its generator (checked below against
// the whole chain).
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <iostream>
#include <algorithm>
#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "control/category_table.h"
#include "control/print_control.h"
#include "control/request_chain.h"
#include "platform/recording_canvas.h"
#include "platform/sheet_check.h"

namespace dotdrill {
namespace {

constexpr std::uint64_t kSeed = 2709;

enum class Form { Column, Horizontal, Collection };
constexpr std::array kForms = {Form::Column, Form::Horizontal, Form::Collection};
const char* FormName(Form f) {
  constexpr const char* names[] = {"column", "horizontal", "collection"};
  return names[static_cast<int>(f)];
}

enum class Answers { None, OnSheet, Separate, Both };
constexpr std::array kAnswers = {Answers::None, Answers::OnSheet, Answers::Separate, Answers::Both};
const char* AnswersName(Answers a) {
  constexpr const char* names[] = {"no answers", "answers", "answer sheet", "answers and answer sheet"};
  return names[static_cast<int>(a)];
}
bool SeparateSheet(Answers a) { return a == Answers::Separate || a == Answers::Both; }

struct Paper {
  const char* name;
  std::int32_t width, height;
};
// A4 at 600 dpi and B5 (JIS) at 300 dpi, each way round, on the whole paper (--margin 0) and
// inside the default margin of 5 mm a side (118 pixels at 600 dpi, 59 at 300 dpi).
constexpr Paper kPapers[] = {{"A4 portrait", 4961, 7016},
                             {"A4 landscape", 7016, 4961},
                             {"B5 portrait", 2150, 3035},
                             {"B5 landscape", 3035, 2150},
                             {"A4 portrait in the margin", 4724, 6779},
                             {"A4 landscape in the margin", 6779, 4724},
                             {"B5 portrait in the margin", 2031, 2917},
                             {"B5 landscape in the margin", 2917, 2031}};

struct Limits {
  const char* name;
  bool divisor_tenths = false, quotient_tenths = false, divisor_below_ten = false, quotient_below_ten = false,
       divisor_whole = false;
  void Apply(RequestState& r) const {
    r.limit_divisor_tenths = divisor_tenths;
    r.limit_quotient_tenths = quotient_tenths;
    r.limit_divisor_below_ten = divisor_below_ten;
    r.limit_quotient_below_ten = quotient_below_ten;
    r.limit_divisor_whole = divisor_whole;
  }
};
constexpr Limits kNoLimit{"no limit"};
// Each limit alone; divisor-whole leaves category 48 empty.
constexpr Limits kEachLimit[] = {{"divisor-tenths", true},
                                 {"quotient-tenths", false, true},
                                 {"divisor-under-10", false, false, true},
                                 {"quotient-under-10", false, false, false, true},
                                 {"divisor-whole", false, false, false, false, true}};

// The limits apply to the categories that build their problems from random integer parts; 45 and
// 46 enumerate a fixed set that no limit changes.
std::vector<Limits> LimitSets(const Category& c) {
  std::vector<Limits> sets{kNoLimit};
  if (c.row == CategoryRow::Division && c.number >= 47) sets.insert(sets.end(), std::begin(kEachLimit), std::end(kEachLimit));
  return sets;
}

// Every count a form's grid table has for the family.
std::vector<std::int32_t> Counts(Family family, Form form) {
  std::vector<std::int32_t> counts;
  for (std::int32_t n = 1; n <= 100; ++n)
    if (form == Form::Collection ? CollectionGrid(family, n).has_value() : FormGrid(family, n).has_value())
      counts.push_back(n);
  return counts;
}

struct Request {
  Form form;
  std::int32_t count;
  Answers answers;
  HeaderKind header = HeaderKind::Name;
  bool red_copy = false;  // the red answer copy after each sheet
  bool working = false;   // the red copy shows the working of each column problem
};

void SetRequest(RequestState& r, const Request& q) {
  r.problems_per_sheet = q.count;
  r.column_form = q.form == Form::Column;
  r.horizontal_form = q.form == Form::Horizontal;
  r.collection_form = q.form == Form::Collection;
  r.answers_on_sheet = q.answers == Answers::OnSheet || q.answers == Answers::Both;
  r.separate_answer_sheet = SeparateSheet(q.answers);
  r.header = q.header;
  r.red_answers = q.red_copy;
  r.working = q.working;
  r.sheets = 1;
}

// Notes a reshuffle of the store (the cursor passed the last problem) and passes every event on
// to `inner`, when there is one.
class ShuffleWatch final : public RunTrace {
 public:
  RunTrace* inner = nullptr;
  bool shuffled = false;

  void RunStarted(std::int32_t w, std::int32_t h) override {
    if (inner) inner->RunStarted(w, h);
  }
  void StoreRecord(std::int32_t i, const RecordFields& f) override {
    if (inner) inner->StoreRecord(i, f);
  }
  void StoreCount(std::int32_t n) override {
    if (inner) inner->StoreCount(n);
  }
  void Shuffled() override {
    shuffled = true;
    if (inner) inner->Shuffled();
  }
  void ProblemTaken(std::int32_t i, const RecordFields& f) override {
    if (inner) inner->ProblemTaken(i, f);
  }
};

// A category's store, generated once on a fresh context under `limits`, and a second context
// that each request is laid out on, starting every time from the generated state: the request,
// layout and glyph values, the random source and the store's records, count and cursors.
class GeneratedStore {
 public:
  GeneratedStore(const Category& category, const Limits& limits)
      : source_random_(kSeed), source_(std::make_unique<DrillContext>(source_random_)),
        work_random_(kSeed), work_(std::make_unique<DrillContext>(work_random_)) {
    limits.Apply(source_->request);
    category.Generate(*source_);
    CopyRecords(source_->store.problems.HighWater());
  }

  Family GeneratedFamily() const { return source_->request.family; }
  std::int32_t Count() const { return source_->store.count; }

  // Lays `request` out into `recorder`, which keeps the values the layouts mark, as a print
  // run's recording does.
  RunRefusal Lay(const Request& request, SheetRecorder& recorder) { return Lay(request, recorder, nullptr, &recorder); }

  // Lays `request` out on `printer` as the count button's chain does after the generator;
  // `trace`, when given, receives the run's events, and `values` the marks of written values.
  RunRefusal Lay(const Request& request, Canvas& printer, RunTrace* trace, ValueMarks* values = nullptr) {
    // A run changes the store only when it wraps: the cursor, and the order by a reshuffle.
    if (watch_.shuffled) CopyRecords(source_->store.count);
    work_random_ = source_random_;
    ProblemStore& store = work_->store;
    store.count = source_->store.count;
    store.cursor = source_->store.cursor;
    store.stock_index = source_->store.stock_index;
    work_->request = source_->request;
    work_->layout = source_->layout;
    work_->glyphs = source_->glyphs;
    SetRequest(work_->request, request);
    watch_.inner = trace;
    watch_.shuffled = false;
    const DeviceBinding bound(*work_, printer, &watch_, values);
    return PrintStore(*work_, BuiltSheetLayouts());
  }

 private:
  void CopyRecords(std::int32_t last) {
    if (last < 1) return;
    const Problem* from = source_->store.problems.begin();
    std::ranges::copy(from + 1, from + last + 1, work_->store.problems.Writable(1, last).begin());
  }

  RandomSource source_random_;
  std::unique_ptr<DrillContext> source_;
  RandomSource work_random_;
  std::unique_ptr<DrillContext> work_;
  ShuffleWatch watch_;
};

// The copy gives the very run the whole chain gives, store trace included, also for a request
// laid out after others (a run that reshuffled a small store among them).
TEST(SheetSweep, LaysOutFromACopyAsTheWholeChainDoes) {
  struct Sample {
    int category;
    Limits limits;
    Request request;
    Paper paper;
  };
  const Sample samples[] = {
      {2, kNoLimit, {Form::Column, 50, Answers::Both}, kPapers[0]},  // 36 problems: reshuffles
      {6, kNoLimit, {Form::Collection, 30, Answers::Separate}, kPapers[2]},
      {43, kNoLimit, {Form::Column, 9, Answers::OnSheet}, kPapers[1]},
      {49, kEachLimit[0], {Form::Horizontal, 20, Answers::Both}, kPapers[3]},
      {49, kEachLimit[0], {Form::Collection, 30, Answers::None}, kPapers[0]},
  };
  for (const Sample& s : samples) {
    const Category& category = *FindCategory(s.category);
    GeneratedStore store(category, s.limits);
    for (int repeat = 0; repeat < 2; ++repeat) {
      RecordingCanvas copied(s.paper.width, s.paper.height);
      const RunRefusal from_copy = store.Lay(s.request, copied, &copied);

      RandomSource random(kSeed);
      auto ctx = std::make_unique<DrillContext>(random);
      s.limits.Apply(ctx->request);
      SetRequest(ctx->request, s.request);
      RecordingCanvas whole(s.paper.width, s.paper.height);
      const DeviceBinding bound(*ctx, whole, &whole);
      EXPECT_EQ(CountButtonClick(*ctx, category, s.request.count, BuiltSheetLayouts()), from_copy);
      EXPECT_GT(whole.Lines().size(), 200u);
      EXPECT_EQ(copied.Text(), whole.Text()) << "category " << s.category << " " << FormName(s.request.form);
    }
  }
}

// What one run of the sweep found wrong: the kinds (as the report counts them) and the first.
struct Finding {
  std::string run;       // category, form, count, answers, paper, limits
  std::string first;     // the first fault
  std::vector<std::string> kinds;
};

struct FormReport {
  int runs = 0;
  int printed = 0;
  int refused = 0;
  std::map<std::string, int> kinds;  // runs flagged with each kind
  std::map<int, std::vector<Finding>> by_category;
  int Flagged() const {
    int n = 0;
    for (const auto& [number, findings] : by_category) n += static_cast<int>(findings.size());
    return n;
  }
};

const char* ChainName(RunRefusal r) {
  constexpr const char* names[] = {"ran",          "no problems", "nothing routed",         "needs portrait",
                                   "page too small", "unsound",   "no room for the working"};
  return names[static_cast<int>(r)];
}

// Checks one laid-out request; returns nothing when it printed a sound sheet or was refused for
// its reason.
std::optional<Finding> Judge(const Category& category, const GeneratedStore& store, const Limits& limits,
                             const Request& q, const Paper& paper, RunRefusal result,
                             const SheetRecorder& recorder) {
  std::vector<std::string> kinds;
  std::string first;
  auto flag = [&](const std::string& kind, const std::string& what) {
    if (kinds.empty()) first = what;
    if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) kinds.push_back(kind);
  };

  const bool landscape = paper.width > paper.height;
  RunRefusal expected = RunRefusal::None;
  if (store.Count() < 1) expected = RunRefusal::NoProblems;
  else if (landscape && store.GeneratedFamily() == Family::AddSub && q.form != Form::Collection)
    expected = RunRefusal::NeedsPortrait;

  // The working may find no room in the cells of a column sheet, and only there.
  if (expected == RunRefusal::None && q.working && q.form == Form::Column && result == RunRefusal::NoRoomForWorking)
    expected = RunRefusal::NoRoomForWorking;
  if (result != expected)
    flag("refused", std::string(ChainName(result)) + " where " + ChainName(expected) + " was due");
  if (expected == RunRefusal::NoProblems && std::string_view(limits.name) == kNoLimit.name)
    flag("refused", "the category stores no problem without a limit");
  // A run refused for the working's room was laid out before it was refused; the run prints none of it.
  if (result == RunRefusal::NoRoomForWorking && expected == result) return std::nullopt;
  const int documents = result == RunRefusal::None ? (SeparateSheet(q.answers) ? 2 : 1) + (q.red_copy ? 1 : 0) : 0;
  if (recorder.Documents() != documents)
    flag("documents", std::to_string(recorder.Documents()) + " documents where " + std::to_string(documents) +
                          " were due");
  for (const SheetFault& fault : CheckSheets(recorder))
    flag(std::string(SheetFaultKindName(fault.kind)), DescribeSheetFault(fault));
  if (kinds.empty()) return std::nullopt;

  std::ostringstream run;
  run << "category " << category.number << ", " << FormName(q.form) << " " << q.count << ", "
      << AnswersName(q.answers) << (q.red_copy ? ", red copy" : "") << (q.working ? " with the working" : "") << ", " << paper.name << ", " << limits.name;
  return Finding{run.str(), first, kinds};
}

// Sweeps every category, limit set, form and count under each of `answer_settings` on every
// paper, with or without the red copy (and its working), under `header`, and expects no finding.
void SweepEverySheet(std::span<const Answers> answer_settings, bool red_copy, HeaderKind header = HeaderKind::Name,
                     bool working = false) {
  const auto start = std::chrono::steady_clock::now();
  std::map<Form, FormReport> reports;
  std::vector<std::unique_ptr<SheetRecorder>> recorders;
  for (const Paper& paper : kPapers) recorders.push_back(std::make_unique<SheetRecorder>(paper.width, paper.height));

  for (const Category& category : Categories()) {
    ASSERT_NE(category.generator, nullptr) << "category " << category.number;
    for (const Limits& limits : LimitSets(category)) {
      GeneratedStore store(category, limits);
      for (Form form : kForms)
        for (std::int32_t count : Counts(store.GeneratedFamily(), form))
          for (Answers answers : answer_settings)
            for (std::size_t p = 0; p < std::size(kPapers); ++p) {
              const Request q{form, count, answers, header, red_copy, working};
              SheetRecorder& recorder = *recorders[p];
              recorder.Clear();
              const RunRefusal result = store.Lay(q, recorder);
              FormReport& report = reports[form];
              ++report.runs;
              ++(result == RunRefusal::None ? report.printed : report.refused);
              if (auto finding = Judge(category, store, limits, q, kPapers[p], result, recorder)) {
                for (const std::string& kind : finding->kinds) ++report.kinds[kind];
                report.by_category[category.number].push_back(std::move(*finding));
              }
            }
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  std::ostringstream summary;
  std::ostringstream details;
  int flagged = 0;
  int runs = 0;
  for (Form form : kForms) {
    const FormReport& r = reports[form];
    runs += r.runs;
    flagged += r.Flagged();
    summary << FormName(form) << ": " << r.runs << " runs, " << r.printed << " printed, " << r.refused
            << " refused, " << r.Flagged() << " flagged";
    for (const auto& [kind, n] : r.kinds) summary << "; " << kind << " " << n;
    summary << "\n";
    for (const auto& [number, findings] : r.by_category) {
      details << FormName(form) << ", category " << number << ": " << findings.size() << " flagged\n";
      for (const Finding& f : findings) details << "  " << f.run << ": " << f.first << "\n";
    }
  }
  std::cout << runs << " runs in " << seconds << " s\n" << summary.str();
  if (working) EXPECT_GT(reports[Form::Column].printed, reports[Form::Column].refused) << summary.str();
  EXPECT_EQ(flagged, 0) << "runs flagged, per form:\n" << summary.str() << "\nthe first fault of each:\n"
                        << details.str();
}

// The full header on every sheet: every category, every count of each form, with no answers and
// with both answer settings, portrait and landscape on both papers. Each request prints a sound
// sheet or is refused for its reason, as with the name header; and the header is the only
// difference: with the name header's pictures (名前, the opening and the closing parenthesis,
// three strokes each) in place of the full header's (月, 日, 名前, the parentheses and 点), every
// document draws the very same pictures.
TEST(SheetSweep, FullHeaderSheetsAreSoundAndDifferOnlyInTheHeader) {
  constexpr std::size_t kNameHeader = 9;   // name, lparen, rparen
  constexpr std::size_t kFullHeader = 18;  // month, day, name, lparen, rparen, score
  std::vector<std::string> findings;
  int runs = 0, printed = 0;
  for (const Category& category : Categories()) {
    GeneratedStore store(category, kNoLimit);
    for (Form form : kForms)
      for (std::int32_t count : Counts(store.GeneratedFamily(), form))
        for (Answers answers : {Answers::None, Answers::Both})
          for (const Paper& paper : kPapers) {
            SheetRecorder full(paper.width, paper.height);
            SheetRecorder name(paper.width, paper.height);
            const RunRefusal result = store.Lay({form, count, answers, HeaderKind::Full}, full);
            const RunRefusal name_result = store.Lay({form, count, answers, HeaderKind::Name}, name);
            ++runs;
            printed += result == RunRefusal::None;
            std::ostringstream run;
            run << "category " << category.number << ", " << FormName(form) << " " << count << ", "
                << AnswersName(answers) << ", " << paper.name << ": ";
            if (auto finding = Judge(category, store, kNoLimit, {form, count, answers}, paper, result, full))
              findings.push_back(run.str() + finding->first);
            if (result != name_result || full.Documents() != name.Documents()) {
              findings.push_back(run.str() + "the name header's run went otherwise");
              continue;
            }
            for (int d = 0; d < full.Documents(); ++d) {
              const auto f = full.Pictures(d);
              const auto n = name.Pictures(d);
              // The answer sheet has no header.
              const bool header = !(d == 1 && SeparateSheet(answers));
              const bool same =
                  header ? f.size() >= kFullHeader && n.size() >= kNameHeader &&
                               f.size() - kFullHeader == n.size() - kNameHeader &&
                               std::ranges::equal(f.subspan(6, 6), n.subspan(0, 6)) &&        // 名前 (
                               std::ranges::equal(f.subspan(kFullHeader), n.subspan(kNameHeader)) &&
                               f[0].picture == Picture::Month && f[3].picture == Picture::Day &&
                               f[12].picture == Picture::RParen && f[15].picture == Picture::Score
                         : std::ranges::equal(f, n);
              if (!same) findings.push_back(run.str() + "document " + std::to_string(d) + " differs beyond the header");
            }
          }
  }
  std::cout << runs << " runs, " << printed << " printed\n";
  EXPECT_GT(printed, runs / 2);
  std::ostringstream all;
  for (const std::string& f : findings) all << f << "\n";
  EXPECT_TRUE(findings.empty()) << findings.size() << " runs flagged:\n" << all.str();
}

TEST(SheetSweep, EverySheetIsSoundOrRefusedForItsReason) { SweepEverySheet(kAnswers, false); }

// The red copy repeats its sheet with every answer in place: none may cover a printed picture
// or leave the page. Its placement does not depend on the answer section, so two settings that
// differ in the documents around it suffice. Swept under the full header, whose date and score
// pictures fill the header line the red copy repeats.
TEST(SheetSweep, EveryRedCopyIsSound) {
  constexpr std::array kRedAnswers = {Answers::None, Answers::Both};
  SweepEverySheet(kRedAnswers, true, HeaderKind::Full);
}

// The red copy with the working of every column problem: each request prints a sound sheet, or is
// refused for its reason; a column sheet also for want of room for the working, and no other.
TEST(SheetSweep, EveryRedCopyWithTheWorkingIsSoundOrRefusedForRoom) {
  constexpr std::array kRedAnswers = {Answers::None};
  SweepEverySheet(kRedAnswers, true, HeaderKind::Full, /*working=*/true);
}

}  // namespace
}  // namespace dotdrill
