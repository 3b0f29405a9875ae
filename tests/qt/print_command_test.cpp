// `dotdrill print`: its usage errors, unwritable outputs and refused runs, each one line on
// stderr with its exit status and no file left behind; the real sheets of this build in a PDF
// file; and, with stand-in sheet layouts, the request it sets and the PDF, PNG and trace outputs
// it writes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/print_command.h"
#include "control/category_table.h"
#include "context/drill_context.h"
#include "qt/qt_test_app.h"
#include "qt/pdf_tools.h"

namespace dotdrill {
namespace {

using testing::PdfGlyphPlacements;
using testing::PdfPages;

struct Outcome {
  int status;
  std::string out, err;
};

// What the stand-in sheet layout saw when the print control called it.
struct Seen {
  int calls = 0;
  RequestState request;
  std::int32_t page_width = 0, page_height = 0;
};

// Sheet layouts that print, per sheet, one document with a digit (and a second one when the
// answers go on a separate sheet), the way the real ones open and close documents.
SheetLayoutTable StandInSheetLayouts(Seen& seen) {
  SheetLayoutTable table;
  for (auto& entry : table) {
    entry = [&seen](DrillContext& ctx) {
      ++seen.calls;
      seen.request = ctx.request;
      seen.page_width = ctx.canvas->PageWidth();
      seen.page_height = ctx.canvas->PageHeight();
      for (std::int32_t s = 0; s < ctx.request.sheets; ++s) {
        ctx.canvas->BeginDoc();
        ctx.canvas->StretchDraw({10, 10, 111, 152}, Picture::Digit1);
        if (ctx.request.separate_answer_sheet) {
          ctx.canvas->EndDoc();
          ctx.canvas->BeginDoc();
          ctx.canvas->StretchDraw({10, 10, 111, 152}, Picture::Digit2);
        }
        ctx.canvas->EndDoc();
      }
    };
  }
  return table;
}

class PrintCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    previous_dir_ = QDir::currentPath();
    QDir::setCurrent(dir_.path());  // relative outputs and the default output land here
  }
  void TearDown() override { QDir::setCurrent(previous_dir_); }

  Outcome Run(std::vector<std::string> args, const SheetLayoutTable& layouts = BuiltSheetLayouts()) {
    std::ostringstream out, err;
    const int status = Print(args, out, err, layouts);
    return {status, out.str(), err.str()};
  }
  QStringList Entries() const {
    return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
  }
  void MakeBlocker() {
    QFile blocker(dir_.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  }

  QTemporaryDir dir_;
  QString previous_dir_;
};

void ExpectOneLineError(const Outcome& o, const std::string& words, int status = kExitUsage) {
  EXPECT_EQ(o.status, status);
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(o.err.rfind("dotdrill: ", 0), 0u) << o.err;
  EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
  EXPECT_NE(o.err.find(words), std::string::npos) << o.err;
}

struct UsageCase {
  const char* name;
  std::vector<std::string> args;
  const char* words;
};

void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }

}  // namespace
}  // namespace dotdrill

// File lists print as their names.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QStringList& list, std::ostream* os) { *os << "{" << list.join(", ").toStdString() << "}"; }
QT_END_NAMESPACE

namespace dotdrill {
namespace {

class PrintUsageTest : public PrintCommandTest, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(PrintUsageTest, IsOneLineWithStatusTwoAndWritesNothing) {
  Seen seen;
  ExpectOneLineError(Run(GetParam().args, StandInSheetLayouts(seen)), GetParam().words);
  EXPECT_EQ(seen.calls, 0);
  EXPECT_EQ(Entries(), QStringList{});
}

INSTANTIATE_TEST_SUITE_P(
    Print, PrintUsageTest,
    ::testing::Values(
        UsageCase{"NoCategory", {"--count", "10"}, "needs --category"},
        UsageCase{"NoCount", {"--category", "1"}, "needs --count"},
        UsageCase{"WorkingWithoutRedAnswers", {"--category", "1", "--count", "10", "--working"},
                  "--working needs --red-answers"},
        UsageCase{"UnknownCategory", {"--category", "99", "--count", "10"}, "there is no category 99"},
        UsageCase{"CountWithoutGrid", {"--category", "1", "--count", "7"}, "has no count 7"},
        UsageCase{"CountWithoutGridInColumnForm", {"--category", "1", "--count", "6"}, "column form has no grid of 6"},
        // 40 has a grid in the column form, which a collection must not be walked on.
        UsageCase{"CountWithoutCollectionGrid", {"--category", "1", "--count", "40", "--form", "collection"},
                  "collection form has no grid of 40"},
        UsageCase{"NoSheets", {"--category", "1", "--count", "10", "--sheets", "0"}, "from 1 to 999, not '0'"},
        UsageCase{"NegativeSheets", {"--category", "1", "--count", "10", "--sheets", "-2"}, "from 1 to 999"},
        UsageCase{"NoCopies", {"--category", "1", "--count", "10", "--printer", "x", "--copies", "0"},
                  "--copies needs an integer from 1 to 999, not '0'"},
        UsageCase{"CopiesAbove999", {"--category", "1", "--count", "10", "--printer", "x", "--copies", "1000"},
                  "--copies needs an integer from 1 to 999, not '1000'"},
        UsageCase{"UnknownForm", {"--category", "1", "--count", "10", "--form", "diagonal"}, "--form is column"},
        UsageCase{"UnknownPaper", {"--category", "1", "--count", "10", "--paper", "A5"}, "--paper is A4"},
        UsageCase{"ZeroDpi", {"--category", "1", "--count", "10", "--dpi", "0"}, "--dpi needs an integer from 1 to 2400"},
        UsageCase{"BadPage", {"--category", "1", "--count", "10", "--page", "4000x", "--trace", "t"}, "--page needs"},
        UsageCase{"PageWithoutTrace", {"--category", "1", "--count", "10", "--page", "400x600"}, "add --trace"},
        UsageCase{"TwoOutputs", {"--category", "1", "--count", "10", "--output", "a.pdf", "--png", "p"}, "one output"},
        UsageCase{"PageWithPrinter", {"--category", "1", "--count", "10", "--page", "9x9", "--printer", "x"}, "--page cannot"},
        UsageCase{"MarginAbove25", {"--category", "1", "--count", "10", "--margin", "26"},
                  "--margin needs an integer from 0 to 25, not '26'"},
        UsageCase{"NegativeMargin", {"--category", "1", "--count", "10", "--margin", "-1"}, "from 0 to 25"},
        UsageCase{"MarginWithPrinter", {"--category", "1", "--count", "10", "--margin", "5", "--printer", "x"},
                  "--margin cannot be used with --printer"},
        UsageCase{"MarginWithPage", {"--category", "1", "--count", "10", "--margin", "0", "--page", "400x600", "--trace", "t"},
                  "--margin cannot be used with --page"},
        UsageCase{"UnknownLimit", {"--category", "1", "--count", "10", "--limit", "tiny"}, "unknown limit 'tiny'"},
        UsageCase{"UnknownArgument", {"--category", "1", "--count", "10", "--colour"}, "unknown argument '--colour'"},
        UsageCase{"MissingValue", {"--category", "1", "--count"}, "--count needs a value"}),
    [](const ::testing::TestParamInfo<UsageCase>& info) { return std::string(info.param.name); });

TEST_F(PrintCommandTest, UnwritableOutputIsReportedAndLeavesNothing) {
  MakeBlocker();  // a regular file where a directory is needed: unwritable even for root
  const std::vector<std::string> request = {"--category", "1", "--count", "10"};
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--output", "blocker/sheets.pdf"}, "cannot write blocker/sheets.pdf"},
      {{"--png", "blocker/pages"}, "cannot write blocker/pages: Not a directory"},
      {{"--page", "400x600", "--trace", "blocker/trace.txt"}, "cannot write blocker/trace.txt"},
      {{"--trace", "blocker/trace.txt"}, "cannot write blocker/trace.txt"},
  };
  for (const auto& [output, words] : cases) {
    SCOPED_TRACE(output.front() + " " + output[1]);
    Seen seen;
    std::vector<std::string> args = request;
    args.insert(args.end(), output.begin(), output.end());
    ExpectOneLineError(Run(args, StandInSheetLayouts(seen)), words, kExitFailure);
    EXPECT_EQ(seen.calls, 0) << "nothing is generated or printed for an output that cannot be written";
    EXPECT_EQ(Entries(), QStringList{"blocker"});
  }
}

void WriteFile(const QString& path, const QByteArray& content) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(content);
}

QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

struct CollisionCase {
  const char* name;
  std::vector<std::string> outputs;
  const char* existing;  // a file of an earlier run, at the colliding path
};

void PrintTo(const CollisionCase& c, std::ostream* os) { *os << c.name; }

class PrintCollisionTest : public PrintCommandTest, public ::testing::WithParamInterface<CollisionCase> {};

// The trace would overwrite a file the run writes otherwise: a usage error, and the file of the
// earlier run at that path stays as it was.
TEST_P(PrintCollisionTest, IsAUsageErrorAndLeavesTheEarlierFile) {
  ASSERT_TRUE(QDir().mkpath("pages"));
  WriteFile(GetParam().existing, "earlier run");
  std::vector<std::string> args = {"--category", "1", "--count", "10"};
  args.insert(args.end(), GetParam().outputs.begin(), GetParam().outputs.end());
  Seen seen;
  ExpectOneLineError(Run(args, StandInSheetLayouts(seen)), "give the trace another name");
  EXPECT_EQ(seen.calls, 0);
  EXPECT_EQ(ReadFile(GetParam().existing), "earlier run");
  QStringList expected = {"pages"};
  if (!QString(GetParam().existing).contains('/')) expected << GetParam().existing;
  expected.sort();
  EXPECT_EQ(Entries(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Print, PrintCollisionTest,
    ::testing::Values(CollisionCase{"OutputIsTheTrace", {"--output", "s.pdf", "--trace", "s.pdf"}, "s.pdf"},
                      CollisionCase{"OutputIsTheTraceByAnotherName", {"--output", "./pages/../s.pdf", "--trace", "s.pdf"},
                                    "s.pdf"},
                      CollisionCase{"DefaultOutputIsTheTrace", {"--trace", kDefaultPrintOutput}, kDefaultPrintOutput},
                      CollisionCase{"TraceIsAPngPage", {"--png", "pages", "--trace", "pages/page-001.png"},
                                    "pages/page-001.png"},
                      CollisionCase{"TraceIsALaterPngPage", {"--png", "pages", "--trace", "./pages/page-002.png"},
                                    "pages/page-002.png"}),
    [](const ::testing::TestParamInfo<CollisionCase>& info) { return std::string(info.param.name); });

// A run that fails part-way leaves every file of an earlier run as it was, and none of its own.
// A directory where a file is meant is a usage error, found when that file is staged.
TEST_F(PrintCommandTest, FailedRunLeavesTheEarlierRunsFiles) {
  Seen seen;
  // PNG pages: page 2 cannot be put in place (a directory holds its name).
  ASSERT_TRUE(QDir().mkpath("pages/page-002.png"));
  WriteFile("pages/page-001.png", "earlier page 1");
  Outcome o = Run({"--category", "1", "--count", "10", "--sheets", "2", "--png", "pages", "--page", "300x400"},
                  StandInSheetLayouts(seen));
  ExpectOneLineError(o, "cannot write pages/page-002.png: Is a directory", kExitUsage);
  EXPECT_EQ(ReadFile("pages/page-001.png"), "earlier page 1");
  EXPECT_EQ(QDir("pages").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList({"page-001.png", "page-002.png"}));

  // A PDF whose trace cannot be put in place (a directory again): the earlier PDF stays.
  ASSERT_TRUE(QDir().mkpath("trace.txt"));
  WriteFile("sheets.pdf", "earlier sheets");
  o = Run({"--category", "1", "--count", "10", "--output", "sheets.pdf", "--trace", "trace.txt"}, StandInSheetLayouts(seen));
  ExpectOneLineError(o, "cannot write trace.txt: Is a directory", kExitUsage);
  EXPECT_EQ(ReadFile("sheets.pdf"), "earlier sheets");
  EXPECT_EQ(Entries(), QStringList({"pages", "sheets.pdf", "trace.txt"}));
}

// A file system that takes no more (here a file size limit, as a full disk would): one line with
// the system's reason, and the earlier PDF stays.
TEST_F(PrintCommandTest, WriteErrorNamesTheSystemsReasonAndLeavesTheEarlierFile) {
  WriteFile("sheets.pdf", "earlier sheets");
  struct rlimit previous;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
  const auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit limited = previous;
  limited.rlim_cur = 16 * 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  const Outcome o = Run({"--category", "2", "--count", "10", "--sheets", "30", "--output", "sheets.pdf"});
  setrlimit(RLIMIT_FSIZE, &previous);
  std::signal(SIGXFSZ, previous_handler);
  ExpectOneLineError(o, "cannot write sheets.pdf: File too large", kExitFailure);
  EXPECT_EQ(ReadFile("sheets.pdf"), "earlier sheets");
  EXPECT_EQ(Entries(), QStringList({"sheets.pdf"}));
}

// After a successful PNG run the directory holds exactly its pages, not an earlier run's later
// ones; other files there are not touched.
TEST_F(PrintCommandTest, PngRunReplacesTheEarlierRunsPages) {
  Seen seen;
  const std::vector<std::string> png = {"--category", "1", "--count", "10", "--png", "pages", "--page", "300x400"};
  std::vector<std::string> three = png;
  three.insert(three.end(), {"--sheets", "3"});
  ASSERT_EQ(Run(three, StandInSheetLayouts(seen)).status, kExitOk);
  WriteFile("pages/notes.txt", "mine");
  ASSERT_EQ(QDir("pages").entryList(QDir::Files).size(), 4);
  const Outcome o = Run(png, StandInSheetLayouts(seen));
  ASSERT_EQ(o.status, kExitOk) << o.err;
  EXPECT_EQ(QDir("pages").entryList(QDir::Files | QDir::Hidden), QStringList({"notes.txt", "page-001.png"}));
  EXPECT_EQ(QImage("pages/page-001.png").size(), QSize(300, 400));
}

class PrintRefusedPageTest : public PrintCommandTest, public ::testing::WithParamInterface<UsageCase> {};

// The real sheets on a page they cannot be laid out on: refused with status 2 before anything is
// written.
TEST_P(PrintRefusedPageTest, IsRefusedAndWritesNothing) {
  ExpectOneLineError(Run(GetParam().args), GetParam().words);
  EXPECT_EQ(Entries(), QStringList{});
}

INSTANTIATE_TEST_SUITE_P(
    Print, PrintRefusedPageTest,
    ::testing::Values(
        UsageCase{"LandscapeColumn", {"--category", "1", "--count", "10", "--landscape"}, "needs portrait paper"},
        UsageCase{"LandscapeHorizontal", {"--category", "2", "--count", "20", "--form", "horizontal", "--paper", "B5",
                                          "--landscape", "--output", "s.pdf", "--trace", "t.txt"}, "needs portrait paper"},
        UsageCase{"WidePageIntoPng", {"--category", "1", "--count", "10", "--page", "1200x800", "--png", "pages"},
                  "needs portrait paper"},
        UsageCase{"WidePageTraceOnly", {"--category", "1", "--count", "10", "--page", "1200x800", "--trace", "t.txt"},
                  "needs portrait paper"},
        UsageCase{"TinyPage", {"--category", "1", "--count", "10", "--page", "40x60", "--output", "s.pdf"},
                  "40x60 device pixels is too small for this sheet"},
        UsageCase{"TenDotsPerInch", {"--category", "1", "--count", "20", "--dpi", "10", "--trace", "t.txt"},
                  "too small for this sheet"},
        UsageCase{"NoRoomForTheWorking",
                  {"--category", "6", "--count", "50", "--red-answers", "--working", "--page", "609x860", "--output",
                   "s.pdf"},
                  "途中の式を書く場所が足りません。1枚の問題数を減らすか、途中の式なしで印刷してください"}),
    [](const ::testing::TestParamInfo<UsageCase>& info) { return std::string(info.param.name); });

// A run refused after its layout (pictures that would cover each other) creates no output file,
// not even a temporary one while it lays out, and leaves the earlier run's files as they were.
TEST_F(PrintCommandTest, RefusedRunCreatesNoOutputAndKeepsTheEarlierFiles) {
  WriteFile("s.pdf", "earlier sheets");
  WriteFile("t.txt", "earlier trace");
  QStringList during_layout;
  SheetLayoutTable crowded;
  for (auto& entry : crowded) {
    entry = [&](DrillContext& ctx) {
      during_layout = Entries();
      ctx.canvas->BeginDoc();
      ctx.canvas->StretchDraw({10, 10, 111, 152}, Picture::Digit1);
      ctx.canvas->StretchDraw({60, 10, 161, 152}, Picture::Digit2);
      ctx.canvas->EndDoc();
    };
  }
  for (const std::vector<std::string>& output :
       {std::vector<std::string>{"--output", "s.pdf", "--trace", "t.txt"}, {"--png", "pages"}}) {
    SCOPED_TRACE(output.front());
    during_layout.clear();
    std::vector<std::string> args = {"--category", "1", "--count", "10"};
    args.insert(args.end(), output.begin(), output.end());
    ExpectOneLineError(Run(args, crowded), "(document 1: overlap: digit1 10 10 111 152 under digit2 60 10 161 152)");
    ASSERT_FALSE(during_layout.isEmpty());
    // Only the trace's temporary, written while the sheets are laid out.
    int temporaries = 0;
    for (const QString& name : during_layout) {
      temporaries += name.startsWith(".dotdrill-");
      EXPECT_TRUE(name == "s.pdf" || name == "t.txt" || name.startsWith(".dotdrill-")) << name.toStdString();
    }
    EXPECT_LE(temporaries, 1);
    EXPECT_EQ(Entries(), QStringList({"s.pdf", "t.txt"}));
    EXPECT_EQ(ReadFile("s.pdf"), "earlier sheets");
    EXPECT_EQ(ReadFile("t.txt"), "earlier trace");
  }
}

int CountLines(const QString& text, const QString& prefix) {
  int n = 0;
  for (const QString& line : text.split('\n')) n += line.startsWith(prefix);
  return n;
}

// The sheet layouts of this build, end to end: one PDF page per document, the glyphs as the
// handwritten pictures, and the trace of the same run beside it.
TEST_F(PrintCommandTest, PrintsTheBuiltSheetsIntoAPdfFile) {
  struct Case {
    const char* name;
    std::vector<std::string> options;
    int documents;
    int problems;  // per sheet
  };
  const Case cases[] = {
      {"column, 2 sheets", {"--category", "2", "--count", "10", "--sheets", "2"}, 2, 10},
      {"column with answer sheets", {"--category", "14", "--count", "15", "--answer-sheet", "--sheets", "2"}, 4, 15},
      {"horizontal with answers", {"--category", "1", "--count", "20", "--form", "horizontal", "--answers"}, 1, 20},
      // A count no button of category 1 offers, with a grid in the column form.
      {"column, 30 problems", {"--category", "1", "--count", "30"}, 1, 30},
      {"collection with answers on both, 2 sheets",
       {"--category", "26", "--count", "30", "--form", "collection", "--answers", "--answer-sheet", "--sheets", "2"},
       4, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {"--output", "sheets.pdf", "--trace", "trace.txt", "--seed", "5"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const Outcome o = Run(args);
    ASSERT_EQ(o.status, kExitOk) << o.err;
    const std::string counted = std::to_string(c.documents) + (c.documents == 1 ? " document" : " documents");
    EXPECT_NE(o.out.find("printed " + counted + " to sheets.pdf"), std::string::npos) << o.out;
    EXPECT_EQ(PdfPages("sheets.pdf"), c.documents);
    const int sheets = c.documents == 1 ? 1 : 2;
    // Each sheet's header places the word 名前 and two parentheses, three times each.
    EXPECT_GE(PdfGlyphPlacements("sheets.pdf"), sheets * 9);

    QFile trace("trace.txt");
    ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(trace.readAll());
    EXPECT_EQ(CountLines(text, "begin"), c.documents);
    EXPECT_EQ(CountLines(text, "draw name "), sheets * 3);
    EXPECT_EQ(CountLines(text, "problem "), sheets * c.problems);
    EXPECT_EQ(Entries(), QStringList({"sheets.pdf", "trace.txt"}));
    QFile::remove("sheets.pdf");
    QFile::remove("trace.txt");
  }
}

TEST_F(PrintCommandTest, SetsTheRequestFromTheOptions) {
  struct Case {
    const char* name;
    std::vector<std::string> options;
    bool column, horizontal, collection, answers, answer_sheet;
    std::int32_t sheets, size;
    bool red_answers = false;
    bool working = false;
  };
  const Case cases[] = {
      {"defaults", {}, true, false, false, false, false, 1, 10},
      {"horizontal with answers", {"--form", "horizontal", "--answers"}, false, true, false, true, false, 1, 10},
      {"collection, answer sheet, 3 sheets", {"--form", "collection", "--answer-sheet", "--sheets", "3"},
       false, false, true, false, true, 3, 10},
      {"red answers", {"--red-answers"}, true, false, false, false, false, 1, 10, true},
      {"red answers with the working", {"--red-answers", "--working"}, true, false, false, false, false, 1, 10, true,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Seen seen;
    std::vector<std::string> args = {"--category", "1", "--count", "10", "--page", "800x1200", "--trace", "t.txt"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const Outcome o = Run(args, StandInSheetLayouts(seen));
    ASSERT_EQ(o.status, kExitOk) << o.err;
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.request.column_form, c.column);
    EXPECT_EQ(seen.request.horizontal_form, c.horizontal);
    EXPECT_EQ(seen.request.collection_form, c.collection);
    EXPECT_EQ(seen.request.answers_on_sheet, c.answers);
    EXPECT_EQ(seen.request.separate_answer_sheet, c.answer_sheet);
    EXPECT_EQ(seen.request.red_answers, c.red_answers);
    EXPECT_EQ(seen.request.working, c.working);
    EXPECT_EQ(seen.request.sheets, c.sheets);
    EXPECT_EQ(seen.request.problems_per_sheet, c.size);
    EXPECT_EQ(seen.page_width, 800);
    EXPECT_EQ(seen.page_height, 1200);
  }
}

TEST_F(PrintCommandTest, WritesOnePdfPagePerDocumentToTheDefaultOrNamedFile) {
  Seen seen;
  Outcome o = Run({"--category", "1", "--count", "10", "--sheets", "3", "--answer-sheet"}, StandInSheetLayouts(seen));
  ASSERT_EQ(o.status, kExitOk) << o.err;
  EXPECT_EQ(o.out, std::string("printed 6 documents to ") + kDefaultPrintOutput + "\n");
  EXPECT_EQ(PdfPages(kDefaultPrintOutput), 6);
  // A4 portrait at 600 dpi unless asked otherwise (4960 x 7015), less 5 mm on each side: 118 pixels.
  EXPECT_EQ(seen.page_width, 4960 - 2 * 118);
  EXPECT_EQ(seen.page_height, 7015 - 2 * 118);

  o = Run({"--category", "1", "--count", "15", "--sheets", "2", "--output", "b5.pdf", "--paper", "b5", "--dpi", "300",
           "--trace", "b5.txt"},
          StandInSheetLayouts(seen));
  ASSERT_EQ(o.status, kExitOk) << o.err;
  EXPECT_EQ(PdfPages("b5.pdf"), 2);
  // JIS B5: 182 x 257 mm at 300 dpi (2149 x 3035), less 59 pixels on each side.
  EXPECT_EQ(seen.page_width, 2149 - 2 * 59);
  EXPECT_EQ(seen.page_height, 3035 - 2 * 59);
  QFile trace("b5.txt");
  ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(trace.readAll()), "begin\ndraw digit1 10 10 111 152\nend\n"
                                                 "begin\ndraw digit1 10 10 111 152\nend\n");
  EXPECT_EQ(Entries(), QStringList({"b5.pdf", "b5.txt", kDefaultPrintOutput}));
}

// The smallest rectangle holding every pixel darker than mid-grey of a PNG page.
QRect DarkBounds(const QImage& page) {
  QRect bounds;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x)
      if (qGray(page.pixel(x, y)) < 128) bounds |= QRect(x, y, 1, 1);
  return bounds;
}

// A PNG page is the whole paper; the sheet is laid out on it less the margin, and drawn that
// far in from the paper's edges. A4 at 100 dpi is 826 x 1169 pixels; 5 mm are 20 of them.
TEST_F(PrintCommandTest, MarginKeepsTheSheetInFromThePapersEdges) {
  struct Run {
    std::vector<std::string> margin;
    std::int32_t offset;
  };
  QRect at_zero;
  for (const Run& r : {Run{{"--margin", "0"}, 0}, Run{{}, 20}, Run{{"--margin", "25"}, 98}}) {
    SCOPED_TRACE(r.offset);
    Seen seen;
    std::vector<std::string> args = {"--category", "1", "--count", "10", "--dpi", "100", "--png", "pages"};
    args.insert(args.end(), r.margin.begin(), r.margin.end());
    const Outcome o = this->Run(args, StandInSheetLayouts(seen));
    ASSERT_EQ(o.status, kExitOk) << o.err;
    EXPECT_EQ(seen.page_width, 826 - 2 * r.offset);
    EXPECT_EQ(seen.page_height, 1169 - 2 * r.offset);
    const QImage page("pages/page-001.png");
    EXPECT_EQ(page.size(), QSize(826, 1169));
    const QRect dark = DarkBounds(page);
    ASSERT_FALSE(dark.isEmpty());
    if (r.offset == 0) at_zero = dark;
    EXPECT_EQ(dark, at_zero.translated(r.offset, r.offset));
  }
}

TEST_F(PrintCommandTest, WritesPngPagesOrOnlyTheTrace) {
  Seen seen;
  Outcome o = Run({"--category", "1", "--count", "20", "--sheets", "2", "--png", "pages", "--page", "300x400"},
                  StandInSheetLayouts(seen));
  ASSERT_EQ(o.status, kExitOk) << o.err;
  EXPECT_EQ(QDir("pages").entryList(QDir::Files), QStringList({"page-001.png", "page-002.png"}));
  EXPECT_EQ(QImage("pages/page-002.png").size(), QSize(300, 400));

  o = Run({"--category", "1", "--count", "20", "--page", "300x400", "--trace", "only.txt"}, StandInSheetLayouts(seen));
  ASSERT_EQ(o.status, kExitOk) << o.err;
  EXPECT_EQ(o.out, "wrote the trace of 1 document to only.txt\n");
  EXPECT_EQ(Entries(), QStringList({"only.txt", "pages"})) << "no PDF when only the trace is asked for";
}

TEST_F(PrintCommandTest, CommandLineOffersPrintWithItsDefaultOutput) {
  std::ostringstream out, err;
  EXPECT_EQ(RunCommandLine({"--help"}, out, err), kExitOk);
  EXPECT_NE(out.str().find("print"), std::string::npos);
  out.str("");
  EXPECT_EQ(RunCommandLine({"print", "--help"}, out, err), kExitOk);
  EXPECT_NE(out.str().find(kDefaultPrintOutput), std::string::npos);
  EXPECT_EQ(Entries(), QStringList{});
}

// With few open files allowed the program says so in one line of its own and starts nothing,
// whatever it was asked to do: fontconfig would otherwise put its own line on standard error and
// libcups take a running print service for one that is not. A soft limit below a higher hard one
// is raised, and the run goes on with nothing on standard error.
struct DescriptorRow {
  const char* name;
  const char* limits;  // the shell's ulimit commands
  const char* args;    // after the program's name
  bool runs;           // false: refused with the one line
};
void PrintTo(const DescriptorRow& row, std::ostream* os) { *os << row.name; }

class DescriptorLimitTest : public PrintCommandTest, public ::testing::WithParamInterface<DescriptorRow> {};

TEST_P(DescriptorLimitTest, IsSaidInOneLineOrRaised) {
  const DescriptorRow& row = GetParam();
  QProcess run;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  // A print service that does not exist: a queue's run, were it to start, would fail on it.
  env.insert("CUPS_SERVER", dir_.filePath("no-cups.sock"));
  run.setProcessEnvironment(env);
  run.setWorkingDirectory(dir_.path());
  run.start("bash", {"-c", QString("%1; exec \"$0\" %2").arg(row.limits, row.args), DOTDRILL_BINARY});
  ASSERT_TRUE(run.waitForFinished(30000));
  const std::string err = run.readAllStandardError().toStdString();
  if (row.runs) {
    EXPECT_EQ(run.exitCode(), kExitOk) << err;
    EXPECT_EQ(err, "");
    EXPECT_TRUE(QFile::exists(dir_.filePath("s.pdf")));
  } else {
    EXPECT_EQ(run.exitCode(), kExitFailure);
    EXPECT_TRUE(QRegularExpression("^dotdrill: too few open files allowed: the limit is [0-9]+ \\(ulimit -n\\), "
                                   "and dotdrill needs [0-9]+\n$")
                    .match(QString::fromStdString(err))
                    .hasMatch())
        << err;
    EXPECT_EQ(Entries(), QStringList{}) << "nothing written";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Limits, DescriptorLimitTest,
    ::testing::Values(
        DescriptorRow{"FileRun", "ulimit -n 6", "print --category 1 --count 10 --output s.pdf", false},
        DescriptorRow{"PrinterRun", "ulimit -n 5", "print --category 1 --count 10 --printer classroom", false},
        DescriptorRow{"Window", "ulimit -n 12", "", false},
        DescriptorRow{"SoftLimitIsRaised", "ulimit -S -n 6; ulimit -H -n 256",
                      "print --category 1 --count 10 --output s.pdf", true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dotdrill
