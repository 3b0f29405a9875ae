#include "app/print_command.h"

#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <string_view>

#include "app/command_args.h"
#include "app/command_line.h"
#include "control/category_table.h"
#include "context/drill_context.h"
#include "control/print_run.h"
#include "control/request_chain.h"
#include "platform/qt/print_service.h"
#include "platform/qt/printable_area.h"
#include "platform/qt/qt_canvas.h"
#include "platform/descriptor_stream.h"
#include "platform/interrupt_cleanup.h"
#include "platform/sheet_check.h"
#include "platform/staged_files.h"

namespace dotdrill {
namespace {

enum class Form { Column, Horizontal, Collection };

struct PrintOptions {
  const Category* category = nullptr;
  std::optional<std::int32_t> count;
  Form form = Form::Column;
  bool answers = false;
  bool answer_sheet = false;
  bool red_answers = false;
  std::int32_t sheets = 1;
  std::int32_t copies = 1;
  RequestState request;  // the division limits
  std::optional<std::uint64_t> seed;
  HeaderKind header = HeaderKind::Name;
  std::optional<std::string> output, png, printer, trace;
  qt::PageSetup page;
  bool dpi_given = false;
  bool paper_given = false;
};

constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

std::optional<QSize> ParsePage(std::string_view text) {
  const std::size_t x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  const auto w = ParseInRange(text.substr(0, x), 1, kMaxPageSide);
  const auto h = ParseInRange(text.substr(x + 1), 1, kMaxPageSide);
  if (!w || !h) return std::nullopt;
  return QSize(int(*w), int(*h));
}

const CommandDeclaration<PrintOptions>& PrintDeclaration() {
  using O = PrintOptions;
  static const CommandDeclaration<O> command{
      "print",
      "--category N --count C [--form column|horizontal|collection]\n"
      "                      [--answers] [--answer-sheet] [--red-answers] [--sheets K] [--limit L]... [--seed S]\n"
      "                      [--header name|full]\n"
      "                      [--output FILE.pdf | --png DIR | --printer NAME [--copies N]]\n"
      "                      [--paper A4|B5|B4|A3|letter] [--landscape] [--dpi D] [--page WxH]\n"
      "                      [--trace FILE]",
      "Prints the worksheets of category N as a click on its count button C does: the generator\n"
      "fills the store, the print control chooses the grid and the sheet layout prints.\n",
      {{"",
        {
            CategoryOption(&O::category),
            Integer("count", "C", 0, kInt32Max,
                    "problems per sheet: a count the category's buttons offer, or any count\n"
                    "the sheet form has a grid for",
                    &O::count),
            Choice("form", "F", {{"column", Form::Column}, {"horizontal", Form::Horizontal},
                                 {"collection", Form::Collection}},
                   "column (筆算, the default), horizontal (横書) or collection (問題集)", &O::form),
            Switch("answers", "print the answers on the sheet (答え)", &O::answers),
            Switch("answer-sheet", "print the answers as a separate document after each sheet (答え別紙)",
                   &O::answer_sheet),
            Switch("red-answers", "after each sheet, a copy of it with its answers in red in place (赤字の答え)",
                   &O::red_answers),
            Integer("sheets", "K", 1, kMaxSheets, "number of sheets (枚数), 1 to 999; default 1", &O::sheets),
            LimitOption(&O::request),
            SeedOption(&O::seed),
            Choice("header", "H", {{"name", HeaderKind::Name}, {"full", HeaderKind::Full}},
                   "name (名前 and its parentheses, the default) or full (also the date,\n"
                   "月 日, before it and a score box with 点 at the right end; 日付・点数欄)",
                   &O::header),
        }},
       {"Output (one of them; default: the PDF file dotdrill-sheets.pdf in the current directory):",
        {
            Text("output", "FILE",
                 "one PDF file, one page per document, margins zero; a FIFO or a device\n"
                 "(/dev/stdout) is written in place",
                 &O::output),
            Text("png", "DIR",
                 "one PNG page per document in DIR: page-001.png, page-002.png, ...;\n"
                 "a page has at most 200 million pixels",
                 &O::png),
            Text("printer", "NAME",
                 "a printer of the system's print service (CUPS), one job per document;\n"
                 "its own margins apply; the report names the jobs the service took",
                 &O::printer),
            Integer("copies", "N", 1, kMaxCopies,
                    "with --printer: the printer prints each document N times, 1 to 999;\n"
                    "default 1 (a PDF file or PNG pages are written once)",
                    &O::copies),
        }},
       {"Page:",
        {
            {{"paper", "P", "A4 (default), B5, B4 (the Japanese B sizes), A3 or letter"},
             [](O& o, const std::string& text) -> std::optional<std::string> {
               const auto paper = qt::PaperFromName(text);
               if (!paper) return "--paper is A4, B5, B4, A3 or letter, not '" + text + "'";
               o.page.paper = *paper;
               o.paper_given = true;
               return std::nullopt;
             }},
            {{"landscape", "", "turn the paper sideways"},
             [](O& o, const std::string&) -> std::optional<std::string> {
               o.page.landscape = true;
               return std::nullopt;
             }},
            {{"dpi", "D", "device pixels per inch, 1 to 2400; default 600"},
             [](O& o, const std::string& text) -> std::optional<std::string> {
               const auto n = ParseInRange(text, 1, kMaxDpi);
               if (!n) return RangeMessage("--dpi", 1, kMaxDpi, text);
               o.page.dpi = std::int32_t(*n);
               o.dpi_given = true;
               return std::nullopt;
             }},
            {{"page", "WxH",
              "the printable area in device pixels, each side 1 to 40000, instead of\n"
              "paper and orientation; a PDF page at most 200 inches a side at --dpi;\n"
              "with no output option only the trace is written"},
             [](O& o, const std::string& text) -> std::optional<std::string> {
               o.page.pixels = ParsePage(text);
               if (!o.page.pixels)
                 return "--page needs WIDTHxHEIGHT in device pixels, each from 1 to " + std::to_string(kMaxPageSide) +
                        ", such as 4960x7015, not '" + text + "'";
               return std::nullopt;
             }},
            Text("trace", "FILE", "also write the trace of the run: every drawing call, one a line", &O::trace),
        }}},
      "Files are put in place together at the end, or not at all; a link is followed, a replaced\n"
      "file keeps its mode. Runs into different files of one directory go side by side; of two\n"
      "runs into one file, the last to finish leaves its file, whole.\n"};
  return command;
}

std::string_view FormName(Form form) {
  switch (form) {
    case Form::Column: return "column";
    case Form::Horizontal: return "horizontal";
    case Form::Collection: return "collection";
  }
  return "column";
}

// The trace must not land where the run writes otherwise; the usage error, if it would. Places
// are compared by the directory's identity and the name (links followed), so a link to a
// directory, another spelling of it or a link to the file collide before anything exists.
std::optional<std::string> CollisionError(const PrintOptions& o) {
  if (!o.trace) return std::nullopt;
  const OutputPlace trace = PlaceOf(*o.trace);
  if (o.png) {
    static const QRegularExpression kPageName(QStringLiteral("^page-\\d{3,}\\.png$"));
    const bool page_name = kPageName.match(QString::fromStdString(trace.name)).hasMatch();
    if (trace == PlaceOf(*o.png) || (page_name && DirectoryPlace(*o.png).SameDirectory(trace)))
      return "--trace " + *o.trace + " is a page of --png " + *o.png + ": give the trace another name";
  } else if (!o.printer && (o.output || !o.page.pixels)) {
    const std::string pdf = o.output.value_or(kDefaultPrintOutput);
    if (trace == PlaceOf(pdf)) return "--trace and the PDF output both name " + pdf + ": give the trace another name";
  }
  return std::nullopt;
}

// Whether `path` is written in place and is the file standard output goes to (--output
// /dev/stdout): the report line would then land in the middle of the output.
bool IsStandardOutput(const std::optional<std::string>& path) {
  if (!path) return false;
  const OutputPlace place = PlaceOf(*path);
  struct stat st;
  return place.name.empty() && place.exists && ::fstat(STDOUT_FILENO, &st) == 0 && st.st_dev == place.device &&
         st.st_ino == place.inode;
}

// The usage error of options that do not go together, or that a print needs and were not given.
std::optional<std::string> CheckOptions(const PrintOptions& o) {
  const int outputs = int(o.output.has_value()) + int(o.png.has_value()) + int(o.printer.has_value());
  if (outputs > 1) return "print takes one output: --output, --png or --printer";
  if (o.printer && o.page.pixels) return "--page cannot be used with --printer: the printer decides its page";
  if (o.page.pixels && outputs == 0 && !o.trace)
    return "--page without --output, --png or --printer writes only the trace: add --trace FILE";
  if (!o.category) return "print needs --category N (see dotdrill list)";
  if (!o.count) return "print needs --count C (see dotdrill list for the counts of each category)";
  if (o.png) {
    const QSize size = o.page.PixelSize();
    if (std::int64_t(size.width()) * size.height() > kMaxPngPixels)
      return "a PNG page of " + std::to_string(size.width()) + "x" + std::to_string(size.height()) +
             " pixels is larger than " + std::to_string(kMaxPngPixels / 1'000'000) +
             " million pixels: lower --dpi or --page";
  }
  if (o.output && o.page.pixels) {
    const QSize size = o.page.PixelSize();
    const std::int64_t largest = kMaxPdfPageInches * o.page.dpi;
    if (size.width() > largest || size.height() > largest)
      return "a PDF page of " + std::to_string(size.width()) + "x" + std::to_string(size.height()) + " pixels at " +
             std::to_string(o.page.dpi) + " dpi is larger than " + std::to_string(kMaxPdfPageInches) + " x " +
             std::to_string(kMaxPdfPageInches) + " inches, the largest page PDF readers open: raise --dpi or lower --page";
  }
  return std::nullopt;
}

// The count error for `count`, or nothing when the category's buttons offer it or the print
// control has a grid for it in the chosen form.
std::optional<std::string> CountError(const Category& c, std::int32_t count, Form form) {
  for (const CountButton& b : c.buttons)
    if (b.count == count) return std::nullopt;
  const Family family = FamilyOf(c);
  const bool grid = form == Form::Collection ? CollectionGrid(family, count).has_value()
                                             : FormGrid(family, count).has_value();
  if (grid) return std::nullopt;
  std::string offered;
  for (const CountButton& b : c.buttons) offered += (offered.empty() ? "" : ", ") + std::to_string(b.count);
  return "category " + std::to_string(c.number) + " has no count " + std::to_string(count) + ": its buttons offer " +
         offered + " and the " + std::string(FormName(form)) + " form has no grid of " + std::to_string(count);
}

// "job 12" or "jobs 12, 13", as the print service numbered them.
std::string JobList(const std::vector<int>& jobs) {
  std::string text = jobs.size() == 1 ? "job" : "jobs";
  for (std::size_t i = 0; i < jobs.size(); ++i) text += (i ? ", " : " ") + std::to_string(jobs[i]);
  return text;
}

// A device error in the command line's words, one line.
std::string Describe(const DeviceError& e) {
  const std::string because = e.reason.empty() ? std::string() : ": " + e.reason;
  switch (e.fault) {
    case DeviceFault::CannotCreate:
    case DeviceFault::CannotWrite:
    case DeviceFault::NoSpace: return "cannot write " + e.target + because;
    case DeviceFault::NoMemory: return "no memory for " + (e.reason.empty() ? e.target : e.reason);
    case DeviceFault::JobRefused: return "the printer " + e.target + " refused the job" + because;
    case DeviceFault::ServiceNotRunning:
      return "the print service is not running" + (e.reason.empty() ? std::string() : " (" + e.reason + ")");
    case DeviceFault::NoSuchPrinter: return "there is no printer named '" + e.target + "' (see lpstat -p)" + because;
    case DeviceFault::Cancelled: return "the job on the printer " + e.target + " was cancelled" + because;
    case DeviceFault::UnusableTarget: return "cannot write " + e.target + because;
    case DeviceFault::InUse:
      return "another dotdrill run is writing into " + e.target + "; try again when it has finished";
    case DeviceFault::CannotRemove: return "cannot remove " + e.target + ", left by an earlier run" + because;
    case DeviceFault::BrokenArtwork: return "the program is damaged: cannot load its artwork " + e.target + because;
  }
  return "the output failed" + because;
}

// An output that names something no file may replace (a directory, a socket) is a usage error;
// every other device error is a failure.
int ExitStatusOf(const DeviceError& e) { return e.fault == DeviceFault::UnusableTarget ? kExitUsage : kExitFailure; }

// Qt's painting, fonts and printers need a QGuiApplication. The command makes one on the
// offscreen platform when the process has none: printing needs no screen. The one it makes is
// left to the end of the process rather than destroyed with the command: Qt's font database, as
// it is destroyed, asks fontconfig for its configuration, which on a run that wrote no text
// means reading every system font's configuration and cache only to drop them (a quarter of the
// start-up's cost). Qt keeps the instance, so it stays reachable, and a later command of the same
// process uses it.
class GuiApplication {
 public:
  GuiApplication() {
    if (!QCoreApplication::instance()) new Made;
  }

 private:
  // The application with the arguments it keeps referring to, which live as long as it does.
  struct Made {
    char name[9] = "dotdrill";
    char platform_flag[10] = "-platform";
    char platform[10] = "offscreen";
    int argc = 3;
    char* argv[4] = {name, platform_flag, platform, nullptr};
    QGuiApplication app{argc, argv};
  };
};

// Qt's own warnings (missing runtime directories and the like) would break the one-line error
// report; the command speaks for itself, so they are dropped while it runs. When Qt gives up
// (it would abort: no platform plugin could be loaded, short of memory) the command ends with
// one line and the failure status, after removing what the run had staged.
class QuietQt {
 public:
  QuietQt() : previous_(qInstallMessageHandler(Drop)) {}
  ~QuietQt() { qInstallMessageHandler(previous_); }

 private:
  static void Drop(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtFatalMsg) return;
    const std::string first_line = message.section(QLatin1Char('\n'), 0, 0).toStdString();
    std::fputs(("dotdrill: Qt gave up: " + Printable(first_line) + "\n").c_str(), stderr);
    interrupt::RemoveRegistered();
    std::_Exit(kExitFailure);
  }
  QtMessageHandler previous_;
};

// The outputs of one run: the files it stages (the trace from the start of the layout, the PDF
// or the PNG pages only once the run was accepted), the QPrinter of a print queue and the Qt
// backend, or none for a trace alone.
struct Outputs {
  StagedFiles staged;  // first: the others write into its files
  int trace_fd = -1;
  std::unique_ptr<DescriptorStream> trace_stream;
  std::unique_ptr<QPrinter> qprinter;
  std::unique_ptr<qt::QtCanvas> backend;
  std::string destination;  // for the report line

  Outputs() = default;
  Outputs(const Outputs&) = delete;
  Outputs& operator=(const Outputs&) = delete;
  ~Outputs() {
    if (trace_fd >= 0) ::close(trace_fd);
  }

  // Completes the trace file; the error, if any.
  std::optional<DeviceError> CloseTrace(const std::string& path) {
    if (trace_fd < 0) return std::nullopt;
    const bool flushed = trace_stream->Flush();
    const int fd = std::exchange(trace_fd, -1);
    if (!flushed) {
      ::close(fd);
      return ErrorFromErrno(DeviceFault::CannotWrite, path, trace_stream->Errno());
    }
    if (::close(fd) != 0) return ErrorFromErrno(DeviceFault::CannotWrite, path, errno);
    return std::nullopt;
  }
};

// The printable area the run is laid out on. For a print queue the service is asked once
// whether the queue is there and takes jobs, and its QPrinter is set up with the paper,
// orientation and resolution asked for; nothing is opened or sent.
std::optional<DeviceError> SetUpPage(const PrintOptions& o, Outputs& d, RunPage& page) {
  QSize area;
  if (o.printer) {
    // The service first, so that a service that is not running is not taken for a missing queue.
    if (auto error = qt::CheckPrintQueue(*o.printer)) return error;
    const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(*o.printer));
    if (info.isNull()) return DeviceError{DeviceFault::NoSuchPrinter, *o.printer, {}};
    d.qprinter = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    d.qprinter->setDocName(QStringLiteral("dotdrill"));
    if (o.paper_given || o.page.landscape) {
      const QPageLayout layout = o.page.Layout();
      d.qprinter->setPageSize(layout.pageSize());
      d.qprinter->setPageOrientation(layout.orientation());
    }
    if (o.dpi_given) d.qprinter->setResolution(o.page.dpi);
    area = qt::PrintableArea(*d.qprinter);
  } else {
    area = qt::PrintableArea(o.page);
  }
  page = RunPage{area.width(), area.height()};
  return std::nullopt;
}

// Finds an output that cannot be written before the run does its work, without creating
// anything, and takes the directory's lock; then stages the trace file, which the layout writes
// as it goes.
std::optional<DeviceError> ReserveOutputs(const PrintOptions& o, Outputs& d) {
  if (o.png) {
    if (auto error = d.staged.ReserveDirectory(*o.png)) return error;
  } else if (!o.printer && (o.output || !o.page.pixels)) {
    if (auto error = d.staged.Reserve(o.output.value_or(kDefaultPrintOutput))) return error;
  }
  if (!o.trace) return std::nullopt;
  StagedFiles::Staged staged = d.staged.Stage(*o.trace);
  if (staged.error) return staged.error;
  d.trace_fd = staged.fd;
  d.trace_stream = std::make_unique<DescriptorStream>(d.trace_fd);
  return std::nullopt;
}

// Opens the output of an accepted run: the PDF file, the PNG directory or the print queue (the
// backend reports its own setup error), or nothing for a trace alone.
void OpenOutput(const PrintOptions& o, Outputs& d) {
  if (o.printer) {
    d.backend = qt::QtCanvas::ForPrintQueue(*d.qprinter, o.copies);
    d.destination = "the printer " + *o.printer;
  } else if (o.png) {
    const QSize size = o.page.PixelSize();
    d.backend = qt::QtCanvas::ForPngDirectory(*o.png, size.width(), size.height(), &d.staged);
    d.destination = *o.png;
  } else if (o.output || !o.page.pixels) {
    const std::string path = o.output.value_or(kDefaultPrintOutput);
    d.backend = qt::QtCanvas::ForPdfFile(path, o.page, &d.staged);
    d.destination = path;
  }
}

// A fault of the sheet check, with its document counted from 1 as the pages of the output are.
std::string FaultOnSheet(const SheetFault& fault) {
  const std::string described = DescribeSheetFault(fault);  // "document 0: overlap: ..."
  const std::size_t colon = described.find(": ");
  return "document " + std::to_string(fault.document + 1) +
         (colon == std::string::npos ? ": " + described : described.substr(colon));
}

}  // namespace

int Print(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
          const SheetLayoutTable& layouts) {
  PrintOptions o;
  if (const auto status = ReadCommand(PrintDeclaration(), args, o, out, err)) return *status;
  if (const auto error = CheckOptions(o)) return Usage(err, *error);
  if (const auto error = CollisionError(o)) return Usage(err, *error);
  const Category& category = *o.category;
  const std::string number = std::to_string(category.number);
  if (const auto error = CountError(category, *o.count, o.form)) return Usage(err, *error);

  // A seeded source, so that --seed reproduces a run; without it the clock chooses the seed.
  auto random = std::make_unique<RandomSource>(o.seed.value_or(ClockSeed()));
  auto ctx = std::make_unique<DrillContext>(*random);
  RequestState& r = ctx->request;
  r = o.request;
  r.column_form = o.form == Form::Column;
  r.horizontal_form = o.form == Form::Horizontal;
  r.collection_form = o.form == Form::Collection;
  r.answers_on_sheet = o.answers;
  r.separate_answer_sheet = o.answer_sheet;
  r.header = o.header;
  r.red_answers = o.red_answers;
  r.sheets = o.sheets;

  const QuietQt quiet;
  const GuiApplication gui;
  Outputs outputs;
  auto cannot_start = [&](const DeviceError& error) {
    return ExitStatusOf(error) == kExitUsage ? Usage(err, Describe(error)) : Failure(err, Describe(error));
  };
  RunPage page;
  if (const auto error = SetUpPage(o, outputs, page)) return cannot_start(*error);
  if (const auto error = ReserveOutputs(o, outputs)) return cannot_start(*error);

  // The run is laid out once, the trace written as it goes, and checked; only a run that can be
  // used opens its output (the trace is complete by then, so a trace that could not be written
  // sends nothing) and is played onto it.
  const DeviceOnAcceptance open{[&](int) -> OpenedDevice {
    if (o.trace)
      if (auto error = outputs.CloseTrace(*o.trace)) return OpenedDevice{nullptr, std::move(error)};
    OpenOutput(o, outputs);
    return OpenedDevice{outputs.backend.get(), std::nullopt};
  }};
  const RunOutcome run = PrintRun(*ctx, category, *o.count, layouts, page, open, outputs.trace_stream.get());

  const std::string page_size = std::to_string(page.width) + "x" + std::to_string(page.height);
  switch (run.refusal) {
    case RunRefusal::None: break;
    case RunRefusal::NoProblems:
      return Usage(err, "category " + number + " has no problems within these limits; nothing was printed");
    case RunRefusal::NothingRouted:
      return Usage(err, "category " + number + " chose no sheet layout; nothing was printed");
    case RunRefusal::NeedsPortrait:
      return Usage(err, "the " + std::string(FormName(o.form)) +
                            " sheet of additions and subtractions needs portrait paper: leave out --landscape, "
                            "or give --page a width not greater than its height; nothing was printed");
    case RunRefusal::PageTooSmall:
      return Usage(err, "the page of " + page_size + " device pixels is too small for this sheet; nothing was printed");
    case RunRefusal::Unsound:
      return Usage(err, "this sheet would not come out as laid out on a page of " + page_size + " device pixels (" +
                            (run.faults.empty() ? std::string("pictures cover each other")
                                                : FaultOnSheet(run.faults.front())) +
                            "); nothing was printed");
  }

  // Everything the run wrote is put in place together, or nothing is: an earlier run's files
  // stay as they were when any part of this one fails. Print jobs cannot be taken back, so a
  // failure after some were sent says which.
  auto failed = [&](const DeviceError& error) {
    std::string message = Describe(error);
    if (o.printer) {
      const std::vector<int> jobs = outputs.backend ? outputs.backend->JobIds() : std::vector<int>{};
      const int total = run.documents;
      if (jobs.empty())
        message += "; nothing was sent to the printer";
      else if (int(jobs.size()) >= total)
        message += "; all " + std::to_string(jobs.size()) + " documents had been sent to the printer " + *o.printer +
                   " (" + JobList(jobs) + ")";
      else
        message += "; " + std::to_string(jobs.size()) + " of the " + std::to_string(total) +
                   " documents had been sent to the printer " + *o.printer + " (" + JobList(jobs) +
                   "), the rest were not";
    }
    return ExitStatusOf(error) == kExitUsage ? Usage(err, message) : Failure(err, message);
  };
  if (run.status == RunStatus::Failed) return failed(*run.error);
  if (outputs.backend && !outputs.backend->Finish()) return failed(*outputs.backend->Error());
  if (const auto error = outputs.staged.Commit()) return failed(*error);
  const int documents = run.documents;
  const std::string counted = std::to_string(documents) + (documents == 1 ? " document" : " documents");
  // The report would land in the middle of an output written to standard output.
  if (IsStandardOutput(o.output) || IsStandardOutput(o.trace)) return kExitOk;
  if (o.printer) {
    const std::vector<int> jobs = outputs.backend->JobIds();
    if (const auto why = qt::WhyJobsWait(*o.printer, jobs))
      out << "queued " << counted << " on the printer " << Printable(*o.printer) << " (" << JobList(jobs)
          << "); " << Printable(*why) << "\n";
    else
      out << "printed " << counted << " to the printer " << Printable(*o.printer) << " (" << JobList(jobs) << ")\n";
  } else if (outputs.backend) {
    out << "printed " << counted << " to " << Printable(outputs.destination) << "\n";
  }
  if (o.trace) out << "wrote the trace of " << counted << " to " << Printable(*o.trace) << "\n";
  return kExitOk;
}

}  // namespace dotdrill
