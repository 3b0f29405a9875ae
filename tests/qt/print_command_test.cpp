// `dotdrill print`: its usage errors, unwritable outputs, categories and sheet printers that are
// not built yet, each one line on stderr with its exit status and no file left behind; the real
// sheets of this build in a PDF file; and, with stand-in sheet printers, the request it sets and
// the PDF, PNG and trace outputs it writes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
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

using testing::PdfImages;
using testing::PdfPages;

struct Outcome {
  int status;
  std::string out, err;
};

// What the stand-in sheet printer saw when the print control called it.
struct Seen {
  int calls = 0;
  RequestState request;
  std::int32_t page_width = 0, page_height = 0;
};

// Sheet printers that print, per sheet, one document with a digit (and a second one when the
// answers go on a separate sheet), the way the real ones open and close documents.
SheetPrinterTable StandInPrinters(Seen& seen) {
  SheetPrinterTable table;
  for (auto& entry : table) {
    entry = [&seen](DrillContext& ctx) {
      ++seen.calls;
      seen.request = ctx.request;
      seen.page_width = ctx.printer->PageWidth();
      seen.page_height = ctx.printer->PageHeight();
      for (std::int32_t s = 0; s < ctx.request.sheets; ++s) {
        ctx.printer->BeginDoc();
        ctx.printer->StretchDraw({10, 10, 111, 152}, Picture::Digit1);
        if (ctx.request.separate_answer_sheet) {
          ctx.printer->EndDoc();
          ctx.printer->BeginDoc();
          ctx.printer->StretchDraw({10, 10, 111, 152}, Picture::Digit2);
        }
        ctx.printer->EndDoc();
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

  Outcome Run(std::vector<std::string> args, const SheetPrinterTable& printers = BuiltSheetPrinters()) {
    std::ostringstream out, err;
    const int status = Print(args, out, err, printers);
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

class PrintUsageTest : public PrintCommandTest, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(PrintUsageTest, IsOneLineWithStatusTwoAndWritesNothing) {
  Seen seen;
  ExpectOneLineError(Run(GetParam().args, StandInPrinters(seen)), GetParam().words);
  EXPECT_EQ(seen.calls, 0);
  EXPECT_EQ(Entries(), QStringList{});
}

INSTANTIATE_TEST_SUITE_P(
    Print, PrintUsageTest,
    ::testing::Values(
        UsageCase{"NoCategory", {"--count", "10"}, "needs --category"},
        UsageCase{"NoCount", {"--category", "1"}, "needs --count"},
        UsageCase{"UnknownCategory", {"--category", "99", "--count", "10"}, "there is no category 99"},
        UsageCase{"CountWithoutGrid", {"--category", "1", "--count", "7"}, "has no count 7"},
        UsageCase{"CountWithoutGridInColumnForm", {"--category", "1", "--count", "6"}, "column form has no grid of 6"},
        // 40 has a grid in the column form, which a collection must not be walked on.
        UsageCase{"CountWithoutCollectionGrid", {"--category", "1", "--count", "40", "--form", "collection"},
                  "collection form has no grid of 40"},
        UsageCase{"NoSheets", {"--category", "1", "--count", "10", "--sheets", "0"}, "from 1 to 999, not '0'"},
        UsageCase{"NegativeSheets", {"--category", "1", "--count", "10", "--sheets", "-2"}, "from 1 to 999"},
        UsageCase{"UnknownForm", {"--category", "1", "--count", "10", "--form", "diagonal"}, "--form is column"},
        UsageCase{"UnknownPaper", {"--category", "1", "--count", "10", "--paper", "A5"}, "--paper is A4"},
        UsageCase{"ZeroDpi", {"--category", "1", "--count", "10", "--dpi", "0"}, "--dpi needs an integer from 1 to 2400"},
        UsageCase{"BadPage", {"--category", "1", "--count", "10", "--page", "4000x", "--trace", "t"}, "--page needs"},
        UsageCase{"PageWithoutTrace", {"--category", "1", "--count", "10", "--page", "400x600"}, "add --trace"},
        UsageCase{"TwoOutputs", {"--category", "1", "--count", "10", "--output", "a.pdf", "--png", "p"}, "one output"},
        UsageCase{"PageWithPrinter", {"--category", "1", "--count", "10", "--page", "9x9", "--printer", "x"}, "--page cannot"},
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
    ExpectOneLineError(Run(args, StandInPrinters(seen)), words, kExitFailure);
    EXPECT_EQ(seen.calls, 0) << "nothing is generated or printed for an output that cannot be written";
    EXPECT_EQ(Entries(), QStringList{"blocker"});
  }
}

TEST_F(PrintCommandTest, CategoryNotYetAvailableIsReportedAndLeavesNothing) {
  const Category* later = nullptr;
  for (const Category& c : Categories())
    if (!later && !c.Available()) later = &c;
  if (!later) GTEST_SKIP() << "every category has its generator";
  const std::string number = std::to_string(later->number);
  Seen seen;
  ExpectOneLineError(Run({"--category", number, "--count", std::to_string(later->buttons.front().count)},
                         StandInPrinters(seen)),
                     "category " + number + " is not yet available");
  EXPECT_EQ(seen.calls, 0);
  EXPECT_EQ(Entries(), QStringList{});
}

TEST_F(PrintCommandTest, SheetPrinterNotBuiltYetIsReportedAndLeavesNothing) {
  // The sheet printers of this build without the problem collection's.
  SheetPrinterTable printers = BuiltSheetPrinters();
  printers[static_cast<int>(SheetPrinterId::Collection)] = nullptr;
  const std::vector<std::string> cases[] = {
      {"--category", "1", "--count", "10", "--form", "collection"},  // the default output
      {"--category", "1", "--count", "10", "--form", "collection", "--output", "sheets.pdf", "--trace", "trace.txt"},
      {"--category", "13", "--count", "10", "--form", "collection", "--png", "pages"},
      {"--category", "1", "--count", "10", "--form", "collection", "--page", "4000x6000", "--trace", "trace.txt"},
      // A count no button offers but a grid exists for: accepted, and it reaches the printer.
      {"--category", "1", "--count", "6", "--form", "collection"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(::testing::PrintToString(args));
    const Outcome o = Run(args, printers);
    ExpectOneLineError(o, "sheet printer for the");
    EXPECT_NE(o.err.find("not built yet; nothing was printed"), std::string::npos) << o.err;
    const QStringList left = Entries();
    // A PNG directory may have been created; it must stay empty.
    EXPECT_TRUE(left.isEmpty() || (left == QStringList{"pages"} && QDir("pages").isEmpty())) << left.join(",").toStdString();
  }
}

int CountLines(const QString& text, const QString& prefix) {
  int n = 0;
  for (const QString& line : text.split('\n')) n += line.startsWith(prefix);
  return n;
}

// The sheet printers of this build, end to end: one PDF page per document, the glyphs as the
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
    EXPECT_GE(PdfImages("sheets.pdf"), sheets * 9);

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
  };
  const Case cases[] = {
      {"defaults", {}, true, false, false, false, false, 1, 10},
      {"horizontal with answers", {"--form", "horizontal", "--answers"}, false, true, false, true, false, 1, 10},
      {"collection, answer sheet, 3 sheets", {"--form", "collection", "--answer-sheet", "--sheets", "3"},
       false, false, true, false, true, 3, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Seen seen;
    std::vector<std::string> args = {"--category", "1", "--count", "10", "--page", "800x1200", "--trace", "t.txt"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const Outcome o = Run(args, StandInPrinters(seen));
    ASSERT_EQ(o.status, kExitOk) << o.err;
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.request.column_form, c.column);
    EXPECT_EQ(seen.request.horizontal_form, c.horizontal);
    EXPECT_EQ(seen.request.collection_form, c.collection);
    EXPECT_EQ(seen.request.answers_on_sheet, c.answers);
    EXPECT_EQ(seen.request.separate_answer_sheet, c.answer_sheet);
    EXPECT_EQ(seen.request.sheets, c.sheets);
    EXPECT_EQ(seen.request.problems_per_sheet, c.size);
    EXPECT_EQ(seen.page_width, 800);
    EXPECT_EQ(seen.page_height, 1200);
  }
}

TEST_F(PrintCommandTest, WritesOnePdfPagePerDocumentToTheDefaultOrNamedFile) {
  Seen seen;
  Outcome o = Run({"--category", "1", "--count", "10", "--sheets", "3", "--answer-sheet"}, StandInPrinters(seen));
  ASSERT_EQ(o.status, kExitOk) << o.err;
  EXPECT_EQ(o.out, std::string("printed 6 documents to ") + kDefaultPrintOutput + "\n");
  EXPECT_EQ(PdfPages(kDefaultPrintOutput), 6);
  // A4 portrait at 600 dpi unless asked otherwise.
  EXPECT_EQ(seen.page_width, 4960);
  EXPECT_EQ(seen.page_height, 7015);

  o = Run({"--category", "1", "--count", "15", "--sheets", "2", "--output", "b5.pdf", "--paper", "b5", "--landscape",
           "--dpi", "300", "--trace", "b5.txt"},
          StandInPrinters(seen));
  ASSERT_EQ(o.status, kExitOk) << o.err;
  EXPECT_EQ(PdfPages("b5.pdf"), 2);
  EXPECT_EQ(seen.page_width, 3035);  // JIS B5 sideways: 257 mm at 300 dpi
  EXPECT_EQ(seen.page_height, 2149);
  QFile trace("b5.txt");
  ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(trace.readAll()), "begin\ndraw digit1 10 10 111 152\nend\n"
                                                 "begin\ndraw digit1 10 10 111 152\nend\n");
  EXPECT_EQ(Entries(), QStringList({"b5.pdf", "b5.txt", kDefaultPrintOutput}));
}

TEST_F(PrintCommandTest, WritesPngPagesOrOnlyTheTrace) {
  Seen seen;
  Outcome o = Run({"--category", "1", "--count", "20", "--sheets", "2", "--png", "pages", "--page", "300x400"},
                  StandInPrinters(seen));
  ASSERT_EQ(o.status, kExitOk) << o.err;
  EXPECT_EQ(QDir("pages").entryList(QDir::Files), QStringList({"page-001.png", "page-002.png"}));
  EXPECT_EQ(QImage("pages/page-002.png").size(), QSize(300, 400));

  o = Run({"--category", "1", "--count", "20", "--page", "300x400", "--trace", "only.txt"}, StandInPrinters(seen));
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

}  // namespace
}  // namespace dotdrill
