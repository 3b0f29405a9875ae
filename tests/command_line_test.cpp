// The command line, run as the built program: `list`, `generate`, and the usage errors.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "control/category_table.h"

namespace {

// Runs the built dotdrill program through the shell and checks what its caller sees: the exit
// status, both output streams and, in some tests, the files left behind. The tests start the
// program through Dotdrill(), which fills an Outcome, and Lines() splits captured text so that
// lines can be counted and compared. Most cases are table rows that hold the arguments and the
// expected result and drive a parameterised test. Runs that may write files get a temporary
// directory that is removed afterwards. A status of -1 means that the shell could not be started
// or did not exit normally.
struct Outcome {
  int status = -1;
  std::string out, err;
};

// Runs dotdrill with `args` (shell words, redirections allowed) in the current directory, or in
// `dir` when given, and collects both streams and the exit status.
Outcome Dotdrill(const std::string& args, const std::string& dir = {}, const std::string& env = {}) {
  // The counter separates the calls within one process and the process id separates test processes
  // running at the same time, so no two runs share an error file.
  static int runs = 0;
  const std::string err_path =
      ::testing::TempDir() + "dotdrill_cli_" + std::to_string(getpid()) + "_" + std::to_string(++runs) + ".err";
  // The shell sees [cd 'dir' &&] [env] 'program' args 2>'file'. Only the program and the paths are
  // quoted; args stays bare so that the shell splits it into words and applies its redirections. A
  // row with >/dev/full therefore takes standard output away from the pipe, and run.out stays
  // empty.
  const std::string command = (dir.empty() ? std::string() : "cd '" + dir + "' && ") + env + " '" + DOTDRILL_BINARY +
                              "' " + args + " 2>'" + err_path + "'";
  Outcome run;
  // popen carries one stream only, here standard output, which is why standard error takes the way
  // through a file.
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    ADD_FAILURE() << "cannot run " << command;
    return run;
  }
  char buffer[4096];
  // Reads until fread returns 0. Appending with the length n keeps zero bytes that a C string
  // would cut off.
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
  // pclose waits for the shell to end, so the error file is complete when it is read below. It
  // returns a wait status, not an exit code, which the next line unpacks.
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream err_file(err_path);
  std::stringstream err;
  // Inserting an empty buffer sets the fail bit of err, but str() still gives the empty string, so
  // a run without messages yields "".
  err << err_file.rdbuf();
  run.err = err.str();
  std::remove(err_path.c_str());
  return run;
}

// A final newline adds no empty line: "a\n" and "a" both give one line, and empty text gives none.
// A blank line in the middle does count, so a size of 1 rules out a second line of any kind.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The output is seven header lines and then one record a problem. No seed is given, so the records
// may come in any order; the operand pairs are collected in a set and compared with the set worked
// out at the end.
TEST(GenerateCommand, PrintsTheThirtySixProblemsOfCategoryTwo) {
  const Outcome run = Dotdrill("generate --category 2");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const std::vector<std::string> lines = Lines(run.out);
  // Has to stop the test on failure, because the header iterators and lines[6 + i] below rely on
  // all 43 lines being there.
  ASSERT_EQ(lines.size(), 7u + 36u);
  const std::vector<std::string> header(lines.begin(), lines.begin() + 7);
  const std::vector<std::string> expected_header = {"count 36", "index 0", "stock 0",    "family 1",
                                                    "lines 4",  "divmode 0", "remainder 0"};
  EXPECT_EQ(header, expected_header);

  std::set<std::pair<int, int>> pairs;
  for (int i = 1; i <= 36; ++i) {
    // Records start at lines[7] and i counts from 1, so record i stands at 6 + i; the index
    // printed in the record also counts from 1.
    const std::string& line = lines[6 + i];
    SCOPED_TRACE(line);
    std::istringstream in(line);
    std::string word;
    int index = 0, a = -1, b = -1, opcode = 0, answer = 0, int_digits = 0, frac_digits = 0, digit_count = 0, extra = -1,
        horiz = 0;
    in >> word >> index >> a >> b >> opcode >> answer >> int_digits >> frac_digits >> digit_count >> extra >> horiz;
    // Checked before the values are compared: once one field fails to parse, the fields after it
    // keep their initial values and the comparisons would say nothing useful.
    ASSERT_FALSE(in.fail());
    std::string rest;
    // A further word that can be read means that the record has grown a field.
    EXPECT_FALSE(in >> rest) << "more than nine fields";
    EXPECT_EQ(word, "record");
    EXPECT_EQ(index, i);
    EXPECT_EQ(opcode, 11);
    // Operands and answer share one scale, in which 0.1 is 10: 0.2 + 0.9 is a = 20, b = 90 and
    // answer = 110.
    EXPECT_EQ(answer, a + b);
    EXPECT_EQ(int_digits, 1);
    EXPECT_EQ(frac_digits, 1);
    EXPECT_EQ(digit_count, 2);
    EXPECT_EQ(extra, 0);
    EXPECT_EQ(horiz, 22);
    pairs.insert({a, b});
  }
  // The tenths digits j and l run from 1 to 9 and must sum to 11 or more, so that the answer is
  // 1.1 or above. For j = 2 only l = 9 fits, for j = 3 two values, up to eight for j = 9: 1 + 2 +
  // ... + 8 = 36. As there are also 36 records, equal sets mean that no pair is repeated.
  std::set<std::pair<int, int>> expected;
  for (int j = 1; j <= 9; ++j)
    for (int l = 1; l <= 9; ++l)
      if (j + l >= 11) expected.insert({10 * j, 10 * l});
  EXPECT_EQ(pairs, expected);
}

// The second run names the same options in the other order, so equal output shows both that the
// seed fixes the problems and that option order does not matter. The third run guards against a
// seed that is read but has no effect.
TEST(GenerateCommand, SeedReproducesTheOutput) {
  const Outcome first = Dotdrill("generate --category 1 --seed 5");
  const Outcome again = Dotdrill("generate --seed 5 --category 1");
  const Outcome other = Dotdrill("generate --category 1 --seed 6");
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(Lines(first.out).size(), 7u + 7164u);
  EXPECT_EQ(again.out, first.out);
  EXPECT_NE(other.out, first.out);
}

struct UsageError {
  // Becomes the last part of the GoogleTest name, so it must be unique in its table and made of
  // letters, digits and underscores only.
  const char* name;
  const char* args;
  const char* mentions;  // a part of the one-line message
};

// Failure messages name the case instead of dumping its bytes.
void PrintTo(const UsageError& c, std::ostream* os) { *os << c.name; }

// Adds nothing to the base; it only ties the row type to the TEST_P and the table below.
class CommandLineUsage : public ::testing::TestWithParam<UsageError> {};

// A refused request must leave standard output empty, so that a script reading it never takes an
// error for data.
TEST_P(CommandLineUsage, OneLineOnStandardErrorAndStatusTwo) {
  const UsageError& c = GetParam();
  const Outcome run = Dotdrill(c.args);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  const std::vector<std::string> lines = Lines(run.err);
  ASSERT_EQ(lines.size(), 1u) << run.err;
  // rfind with position 0 can match only at the start of the line, so this tests for the prefix
  // "dotdrill: ".
  EXPECT_EQ(lines[0].rfind("dotdrill: ", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find(c.mentions), std::string::npos) << lines[0];
}

// 4294967298 is 2^32 + 2: cut to 32 bits it would become the valid category 2, so the message must
// show the number in full. The rows with a missing value put the option last, where no next
// argument exists to be taken as its value.
INSTANTIATE_TEST_SUITE_P(
    Errors, CommandLineUsage,
    ::testing::Values(UsageError{"UnknownCategory", "generate --category 99", "no category 99"},
                      UsageError{"HeadingPictureIsNoCategory", "generate --category 28", "no category 28"},
                      UsageError{"CategoryBeyondInt", "generate --category 4294967298", "no category 4294967298"},
                      UsageError{"UnknownLimit", "generate --category 2 --limit tenths", "unknown limit 'tenths'"},
                      UsageError{"MissingCategoryValue", "generate --category", "--category needs a value"},
                      UsageError{"MissingSeedValue", "generate --category 2 --seed", "--seed needs a value"},
                      UsageError{"MissingLimitValue", "generate --category 2 --limit", "--limit needs a value"},
                      UsageError{"NoCategory", "generate --seed 3", "needs --category"},
                      UsageError{"CategoryNotANumber", "generate --category two", "'two'"},
                      UsageError{"NegativeSeed", "generate --category 2 --seed -1", "'-1'"},
                      UsageError{"UnknownOption", "generate --category 2 --count 10", "'--count'"},
                      UsageError{"ListTakesNoArguments", "list 1", "'1'"},
                      UsageError{"UnknownCommand", "draw", "unknown command 'draw'"}),
    [](const ::testing::TestParamInfo<UsageError>& info) { return std::string(info.param.name); });

// The exit statuses, one table: 0 done; 1 the output, the printer or the environment failed;
// 2 a usage error or a request the program refuses; 3 printed, but the report line was lost.
// Every failure is one line on stderr.
struct StatusRow {
  const char* name;
  const char* args;
  int status;
  const char* mentions;  // a part of the stderr line; empty for a success
  const char* env = "";  // words before the program: `env ...`
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of the
// row type.
void PrintTo(const StatusRow& row, std::ostream* os) { *os << row.name; }

class ExitStatus : public ::testing::TestWithParam<StatusRow> {};

// The row runs inside a new directory because its arguments use relative names such as s.pdf, t
// and p, which would otherwise land in the directory the tests are started from.
TEST_P(ExitStatus, FollowsTheTable) {
  const StatusRow& row = GetParam();
  // mkdtemp replaces the six X in place, so this must be a writable array and not a pointer to a
  // literal.
  char dir_template[] = "/tmp/dotdrill_status_XXXXXX";
  ASSERT_NE(mkdtemp(dir_template), nullptr);
  const std::string dir = dir_template;
  const Outcome run = Dotdrill(row.args, dir, row.env);
  // Removed before the checks, because a failing ASSERT or the return for a success would leave
  // the function early and keep the directory.
  std::filesystem::remove_all(dir);
  EXPECT_EQ(run.status, row.status) << run.err;
  if (row.status == 0) {
    EXPECT_EQ(run.err, "");
    return;
  }
  const std::vector<std::string> lines = Lines(run.err);
  ASSERT_EQ(lines.size(), 1u) << run.err;
  EXPECT_EQ(lines[0].rfind("dotdrill: ", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find(row.mentions), std::string::npos) << lines[0];
}

// Nothing can be created below /dev/null, as it is not a directory, and each write to /dev/full
// fails for lack of space; >&- starts the program with standard output closed. The PDF rows sit on
// both sides of the limit: 6000 pixels at 30 dpi are exactly 200 inches and pass, 6001 are just
// over and are refused. A3 at 2400 dpi is about 28,000 by 39,700 pixels, over a thousand million
// against the 200 million allowed. Status 3 appears only where the PDF could be written and the
// report could not.
INSTANTIATE_TEST_SUITE_P(
    Table, ExitStatus,
    ::testing::Values(
        StatusRow{"ListDone", "list", 0, ""},
        StatusRow{"PrintDone", "print --category 1 --count 10 --output s.pdf", 0, ""},
        StatusRow{"UnknownOption", "print --category 1 --count 10 --colour", 2, "'--colour'"},
        StatusRow{"BadValue", "print --category 1 --count 10 --form diagonal", 2, "--form"},
        StatusRow{"UnknownHeader", "print --category 1 --count 10 --header date", 2, "--header is name or full"},
        StatusRow{"CountWithoutGrid", "print --category 1 --count 7", 2, "no count 7"},
        StatusRow{"UnwritableOutput", "print --category 1 --count 10 --output /dev/null/s.pdf", 1,
                  "cannot write /dev/null/s.pdf"},
        StatusRow{"UnwritableTrace", "print --category 1 --count 10 --output s.pdf --trace /dev/null/t", 1,
                  "cannot write /dev/null/t"},
        StatusRow{"UnwritablePngDirectory", "print --category 1 --count 10 --png /dev/null/p", 1,
                  "cannot write /dev/null/p"},
        StatusRow{"GenerateIntoAFullDisk", "generate --category 1 >/dev/full", 1, "standard output: No space left"},
        StatusRow{"ListIntoAFullDisk", "list >/dev/full", 1, "standard output: No space left on device"},
        StatusRow{"PrintReportIntoAFullDisk", "print --category 1 --count 10 --output s.pdf >/dev/full", 3,
                  "the sheets were written, but the report cannot be written to standard output: No space left"},
        StatusRow{"PrintReportWithStandardOutputClosed", "print --category 1 --count 10 --output s.pdf >&-", 3,
                  "the sheets were written, but the report cannot be written to standard output: Bad file"},
        StatusRow{"ListWithStandardOutputClosed", "list >&-", 1, "standard output: Bad file descriptor"},
        StatusRow{"WindowWithoutADisplay", "", 1, "the window needs a display",
                  "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM"},
        StatusRow{"SheetsAbove999", "print --category 1 --count 10 --sheets 1000", 2, "from 1 to 999, not '1000'"},
        StatusRow{"SheetsBeyondInt", "print --category 1 --count 10 --sheets 2147483647", 2, "from 1 to 999"},
        StatusRow{"SeedBeyondTheLargest", "generate --category 1 --seed 18446744073709551615", 2,
                  "--seed needs an integer from 0 to 9223372036854775807"},
        StatusRow{"PrintSeedBeyondTheLargest", "print --category 1 --count 10 --seed 18446744073709551615", 2,
                  "--seed needs an integer from 0 to 9223372036854775807"},
        StatusRow{"DpiAboveTheRange", "print --category 1 --count 10 --dpi 9600", 2, "--dpi needs an integer from 1 to 2400"},
        StatusRow{"PageSideAboveTheRange", "print --category 1 --count 10 --page 50000x600 --trace t", 2,
                  "each from 1 to 40000"},
        StatusRow{"PngPageAboveThePixelLimit", "print --category 1 --count 10 --png p --paper A3 --dpi 2400", 2,
                  "larger than 200 million pixels"},
        StatusRow{"PdfPageAtTheReadersLimit", "print --category 1 --count 10 --page 6000x6000 --dpi 30 --output x.pdf",
                  0, ""},
        StatusRow{"PdfPageWiderThanReadersOpen",
                  "print --category 1 --count 10 --page 6001x6000 --dpi 30 --output x.pdf", 2,
                  "larger than 200 x 200 inches"},
        StatusRow{"PdfPageOfMillionsOfPoints",
                  "print --category 1 --count 10 --page 40000x40000 --dpi 1 --output x.pdf", 2,
                  "larger than 200 x 200 inches"}),
    [](const ::testing::TestParamInfo<StatusRow>& info) { return std::string(info.param.name); });

// --header name is the header without the option; --header full adds the date and the score.
TEST(PrintCommand, HeaderOptionChoosesTheHeader) {
  char dir_template[] = "/tmp/dotdrill_header_XXXXXX";
  ASSERT_NE(mkdtemp(dir_template), nullptr);
  const std::string dir = dir_template;
  // Category, count, page and seed are the same in each run, so a difference between two traces
  // can come only from the header option. The file t is read into a string before the next run
  // uses the same name.
  auto trace = [&](const std::string& option) {
    const Outcome run = Dotdrill("print --category 6 --count 10 --page 4961x7016 --seed 12 --trace t " + option, dir);
    // An EXPECT, since the ASSERT macros return without a value and cannot be used in a lambda
    // that returns a string.
    EXPECT_EQ(run.status, 0) << run.err;
    std::ifstream file(dir + "/t");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  };
  const std::string plain = trace("");
  const std::string name = trace("--header name");
  const std::string full = trace("--header full");
  std::filesystem::remove_all(dir);
  EXPECT_EQ(name, plain);
  // The newline in front and the space behind tie each word to a whole item at the start of a
  // trace line, so a longer name or a mention elsewhere does not count.
  for (const char* word : {"\ndraw month ", "\ndraw day ", "\ndraw score "}) {
    EXPECT_EQ(plain.find(word), std::string::npos) << word;
    EXPECT_NE(full.find(word), std::string::npos) << word;
  }
}

// The numbers are identifiers, not positions: 42 stands between 38 and 33, and 28 to 30, 41 and 44
// do not occur. Comparing whole vectors checks order, number of lines and every byte, including
// the minus sign, which is not the ASCII hyphen. The third field holds the counts that print
// accepts for the category, which is why the status table expects a count of 7 to be refused for
// category 1.
TEST(ListCommand, ListsEveryCategoryInTheWindowsOrder) {
  const Outcome run = Dotdrill("list");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  // Number, row, the counts of its buttons and what the picture shows: pictures 1 to 27, twelve
  // multiplication and six division categories, in the window's order.
  const std::vector<std::string> expected = {
      "1 addition 10,15,20 0.□ + 0.□ = 0.□",
      "2 addition 10,15,20 0.□ + 0.□ = 1.□",
      "3 addition 10,15,20 0.□ + □ = □.□",
      "4 addition 10,15,20 0.□ + 0.□ = □",
      "5 addition 10,15,20,30 総合",
      "6 addition 10,15,20 □.□□ + □.□□ = □.□□",
      "7 addition 10,15,20 □.□□ + □.□ = □.□□",
      "8 addition 10,15,20 □.□□ + □ = □.□□",
      "9 addition 10,15,20 □.□□ + □.□□ = □.□",
      "10 addition 10,15,20 □.□□ + □.□□ = □",
      "11 addition 10,15,20,30 総合",
      "12 addition 10,15,20,30 含整数部分大",
      "13 subtraction 10,15,20 0.□ − 0.□ = 0.□",
      "14 subtraction 10,15,20 1.□ − 0.□ = 0.□",
      "15 subtraction 10,15,20 □.□ − □ = 0.□",
      "16 subtraction 10,15,20 0.□ − 0.□ = 0",
      "17 subtraction 10,15,20 □ − 0.□ = 0.□",
      "18 subtraction 10,15,20,30 総合",
      "19 subtraction 10,15,20 □.□□ − □.□□ = □.□□",
      "20 subtraction 10,15,20 □.□□ − □.□ = □.□□",
      "21 subtraction 10,15,20 □.□□ − □ = □.□□",
      "22 subtraction 10,15,20 □.□ − □.□□ = □.□□",
      "23 subtraction 10,15,20 □ − □.□□ = □.□□",
      "24 subtraction 10,15,20,30 総合",
      "25 subtraction 10,15,20,30 含整数部分大",
      "26 mixed 10,15,20,30 ＋−混合",
      "27 mixed 15,20,30 ±混合整数大",
      "31 multiplication 6,12,20 0.□ × 0.□",
      "32 multiplication 6,12,20 0.□ × □",
      "38 multiplication 6,12,20 □ × 0.□",
      "42 multiplication 6,12,20 0.□ × 0.□ (white zeros)",
      "33 multiplication 6,12,20 総合",
      "34 multiplication 6,12,20 0.0□ × 0.0□",
      "35 multiplication 6,12,20 0.0□ × 0.□",
      "36 multiplication 6,12,20 0.0□ × □",
      "39 multiplication 6,12,20 0.□ × 0.0□",
      "40 multiplication 6,12,20 □ × 0.0□",
      "37 multiplication 6,12,20 総合",
      "43 multiplication 6,12,20 00.00 × 00.00",
      "45 division 6,9,20 □□.□ ÷ □",
      "46 division 6,9,20 □□.□□ ÷ □□",
      "47 division 6,9,20 わり切れるまでわり進む",
      "48 division 6,9,20 一の位までの商とあまりを求める",
      "49 division 6,9,20 十分の一の位までの商とあまりを求める",
      "50 division 6,9,20 商は四捨五入して十分の一の位までのがい数で求める",
  };
  EXPECT_EQ(lines, expected);
}

// Looks only for the names and value letters, so the wording around them can change without
// touching this test.
TEST(HelpText, NamesTheCommandsAndOptions) {
  const Outcome main_help = Dotdrill("--help");
  EXPECT_EQ(main_help.status, 0);
  EXPECT_NE(main_help.out.find("list"), std::string::npos);
  EXPECT_NE(main_help.out.find("generate"), std::string::npos);
  const Outcome generate_help = Dotdrill("generate --help");
  EXPECT_EQ(generate_help.status, 0);
  for (const char* option : {"--category N", "--limit L", "--seed S"})
    EXPECT_NE(generate_help.out.find(option), std::string::npos) << option;
}

// The version the project is built as, on one line of its own (the man page and the package
// take it from there).
TEST(VersionOption, PrintsTheProjectsVersion) {
  const Outcome run = Dotdrill("--version");
  EXPECT_EQ(run.status, 0);
  // Version and program path are macros set by the build, so a new version needs no change here.
  // Comparing the whole output also fixes the single newline at the end.
  EXPECT_EQ(run.out, std::string("dotdrill ") + DOTDRILL_VERSION + "\n");
  EXPECT_EQ(run.err, "");
}

// A directory of its own for a run, removed afterwards.
class RunDirectory {
 public:
  // A constructor cannot use ASSERT, so a failed mkdtemp leaves path_ empty for the caller to
  // test. An empty path also makes Dotdrill() skip the cd.
  RunDirectory() {
    char dir_template[] = "/tmp/dotdrill_args_XXXXXX";
    if (mkdtemp(dir_template)) path_ = dir_template;
  }
  ~RunDirectory() {
    // remove_all takes whatever the run left, so tests need not know the file names in order to
    // clean up.
    if (!path_.empty()) std::filesystem::remove_all(path_);
  }
  const std::string& path() const { return path_; }
  // Gives bare names from the top level only. The set sorts them, so the order in which the file
  // system lists them does not matter, and on POSIX a name keeps its bytes even when it is not
  // valid UTF-8.
  std::set<std::string> Entries() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) names.insert(entry.path().filename());
    return names;
  }

 private:
  std::string path_;
};

// How the arguments are read: an option's value is the next argument whatever it begins with,
// and `--` ends the options (the commands take no other arguments).
struct ArgumentsRow {
  const char* name;
  const char* args;
  int status;
  const char* mentions;  // a part of the stderr line; empty for a success
  // Exactly what the directory must hold after the run; an empty set means that a refused request
  // wrote nothing.
  std::set<std::string> files;
};

void PrintTo(const ArgumentsRow& row, std::ostream* os) { *os << row.name; }

class Arguments : public ::testing::TestWithParam<ArgumentsRow> {};

// The files tell how an argument was read: if -h after --output were taken for the help option,
// the run would still end with status 0, but no file named -h would appear.
TEST_P(Arguments, AreReadAsValuesOrEndAtTheDoubleDash) {
  const ArgumentsRow& row = GetParam();
  const RunDirectory dir;
  ASSERT_FALSE(dir.path().empty());
  const Outcome run = Dotdrill(row.args, dir.path());
  EXPECT_EQ(run.status, row.status) << run.err;
  if (row.status == 0) {
    EXPECT_EQ(run.err, "");
  } else {
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
    EXPECT_NE(run.err.find(row.mentions), std::string::npos) << run.err;
  }
  // Equality, not inclusion, so an extra file fails as well, for instance one written before the
  // arguments were refused.
  EXPECT_EQ(dir.Entries(), row.files);
  for (const std::string& file : row.files) {
    // Only PDF files go on to the check below. A trace such as --sheets is skipped, while -h is
    // named here because it is a PDF whose name does not say so.
    if (file.find("pdf") == std::string::npos && file != "-h") continue;
    std::ifstream in(dir.path() + "/" + file);
    // Starts as four zero bytes, so a file shorter than that cannot match "%PDF".
    std::string head(4, '\0');
    in.read(head.data(), 4);
    EXPECT_EQ(head, "%PDF") << file;
  }
}

// The C++ literal turns \\377 into \377, which the shell's printf turns into the single byte 0xFF;
// the expected name "\xff.pdf" is that same byte. Neither 0xFF nor 0xFE can occur in UTF-8, so a
// program that converted the name would create a different file. In the last three rows the words
// after -- look like valid options and must still be refused.
INSTANTIATE_TEST_SUITE_P(
    Table, Arguments,
    ::testing::Values(
        ArgumentsRow{"OutputNamedDashH", "print --category 1 --count 10 --output -h", 0, "", {"-h"}},
        ArgumentsRow{"OutputNamedLikeTheHelp", "print --category 1 --count 10 --output --help.pdf", 0, "",
                     {"--help.pdf"}},
        ArgumentsRow{"OutputAfterAnEqualsSign", "print --category 1 --count 10 --output=-x.pdf", 0, "", {"-x.pdf"}},
        // A file name in another encoding than UTF-8 is written under its own bytes.
        ArgumentsRow{"OutputNotInUtf8", "print --category 1 --count 10 --output \"$(printf '\\377.pdf')\"", 0, "",
                     {"\xff.pdf"}},
        ArgumentsRow{"OutputNotInUtf8AfterAnEqualsSign",
                     "print --category 1 --count 10 --output=\"$(printf '\\376.pdf')\"", 0, "", {"\xfe.pdf"}},
        ArgumentsRow{"TraceNamedLikeAnOption", "print --category 1 --count 10 --output s.pdf --trace --sheets", 0, "",
                     {"s.pdf", "--sheets"}},
        ArgumentsRow{"NegativeNumberIsAValue", "print --category 1 --count 10 --sheets -3", 2,
                     "--sheets needs an integer from 1 to 999, not '-3'", {}},
        ArgumentsRow{"DoubleDashAtTheEnd", "print --category 1 --count 10 --output s.pdf --", 0, "", {"s.pdf"}},
        ArgumentsRow{"HelpAfterTheDoubleDash", "print --category 1 --count 10 -- --help", 2,
                     "unknown argument '--help'", {}},
        ArgumentsRow{"OutputAfterTheDoubleDash", "print --category 1 --count 10 -- --output s.pdf", 2,
                     "unknown argument '--output'", {}},
        ArgumentsRow{"SeedAfterTheDoubleDash", "generate --category 2 -- --seed 1", 2, "unknown argument '--seed'",
                     {}}),
    [](const ::testing::TestParamInfo<ArgumentsRow>& info) { return std::string(info.param.name); });

// A bad value of an option that generate and print share is worded the same by both.
struct SharedValueRow {
  const char* name;
  const char* option;  // after a valid category (and count): a later value of an option wins
};

void PrintTo(const SharedValueRow& row, std::ostream* os) { *os << row.name; }

class SharedOption : public ::testing::TestWithParam<SharedValueRow> {};

// The option comes after a valid --category 1, so the category rows also rely on the later value
// replacing the earlier one. The two messages are compared whole, so neither may mention the
// command it came from.
TEST_P(SharedOption, BadValueIsWordedTheSameInGenerateAndPrint) {
  const SharedValueRow& row = GetParam();
  const RunDirectory dir;
  const Outcome generate = Dotdrill(std::string("generate --category 1 ") + row.option, dir.path());
  const Outcome print = Dotdrill(std::string("print --category 1 --count 10 ") + row.option, dir.path());
  EXPECT_EQ(generate.status, 2) << generate.err;
  EXPECT_EQ(print.status, 2) << print.err;
  EXPECT_EQ(Lines(generate.err).size(), 1u) << generate.err;
  EXPECT_EQ(print.err, generate.err);
  // Both runs share the directory, so one check covers them: neither may write anything before
  // refusing.
  EXPECT_EQ(dir.Entries(), std::set<std::string>{});
}

// 9223372036854775808 is 2^63, one more than the largest seed accepted. The quotes in --category
// '' make the shell pass an empty argument, which differs from the row where the value is missing
// altogether.
INSTANTIATE_TEST_SUITE_P(
    Table, SharedOption,
    ::testing::Values(SharedValueRow{"CategoryNotANumber", "--category two"},
                      SharedValueRow{"CategoryNegative", "--category -1"},
                      SharedValueRow{"CategoryEmpty", "--category ''"},
                      SharedValueRow{"CategoryUnknown", "--category 99"},
                      SharedValueRow{"CategoryOfAHeadingPicture", "--category 28"},
                      SharedValueRow{"CategoryBeyondInt", "--category 4294967298"},
                      SharedValueRow{"CategoryWithoutValue", "--category"},
                      SharedValueRow{"SeedNegative", "--seed -1"},
                      SharedValueRow{"SeedBeyondTheLargest", "--seed 9223372036854775808"},
                      SharedValueRow{"UnknownLimit", "--limit tenths"},
                      SharedValueRow{"LimitWithoutValue", "--limit"}),
    [](const ::testing::TestParamInfo<SharedValueRow>& info) { return std::string(info.param.name); });

// Every option README names is in its command's help, the help lists no other, and the command
// takes each of them.
struct CommandOptionsRow {
  const char* command;
  // Long names without the dashes. --help is left out, as the test skips it when it reads the help
  // text.
  std::set<std::string> options;
};

void PrintTo(const CommandOptionsRow& row, std::ostream* os) { *os << row.command; }

class CommandHelp : public ::testing::TestWithParam<CommandOptionsRow> {};

// Compares the help with the table in both directions, then tries each name on the program itself,
// so an option that is documented but not taken fails too.
TEST_P(CommandHelp, ListsEveryOptionTheCommandTakes) {
  const CommandOptionsRow& row = GetParam();
  const Outcome help = Dotdrill(std::string(row.command) + " --help");
  ASSERT_EQ(help.status, 0) << help.err;
  std::set<std::string> listed;
  // Matches a line with exactly two spaces, an optional "-h, " and a long name, so description
  // lines indented further are passed over. regex_match must cover the whole line, hence the
  // closing .*; from "  --category N" group 2 is "category".
  const std::regex option_line("^  (-h, )?--([a-z-]+).*");
  for (const std::string& line : Lines(help.out)) {
    std::smatch m;
    if (std::regex_match(line, m, option_line) && m[2] != "help") listed.insert(m[2]);
  }
  EXPECT_EQ(listed, row.options);
  EXPECT_EQ(Dotdrill(std::string(row.command) + " -h").out, help.out);
  // The bare options run in a directory of their own, so anything one of them writes goes away
  // with it.
  const RunDirectory dir;
  for (const std::string& option : row.options) {
    // Without its value or the rest of the request: some other error, never an unknown option.
    const Outcome run = Dotdrill(std::string(row.command) + " --" + option, dir.path());
    EXPECT_EQ(run.err.find("unknown argument"), std::string::npos) << run.err;
  }
  // Shows that the wording searched for in the loop is the one the program uses. If the message
  // were reworded, the loop alone would go on passing without testing anything.
  const Outcome unknown = Dotdrill(std::string(row.command) + " --colour", dir.path());
  EXPECT_EQ(unknown.status, 2);
  EXPECT_NE(unknown.err.find("unknown argument '--colour'"), std::string::npos) << unknown.err;
}

// For list the set is empty, so the loop over options does nothing and the test rests on the help
// text and the unknown option. A new option has to be added here as well as to the help, or the
// comparison of the sets fails.
INSTANTIATE_TEST_SUITE_P(
    Commands, CommandHelp,
    ::testing::Values(CommandOptionsRow{"list", {}}, CommandOptionsRow{"generate", {"category", "limit", "seed"}},
                      CommandOptionsRow{"print",
                                        {"category", "count", "form", "answers", "answer-sheet", "red-answers", "working", "sheets", "limit", "header",
                                         "seed", "output", "png", "printer", "copies", "paper", "landscape", "dpi",
                                         "margin", "page", "trace"}}),
    [](const ::testing::TestParamInfo<CommandOptionsRow>& info) { return std::string(info.param.command); });

}  // namespace
