/*
 * Turns the arguments of a print run into a PrintOptions and refuses combinations that cannot be
 * carried out before any output is touched. PrintDeclaration supplies the table that ReadCommand
 * parses with; its setters handle one option at a time and record whether paper, resolution and
 * margin were typed. Print then calls CheckOptions, CollisionError and CountError in that order,
 * and each returns the text of a usage error or nothing. The order matters: CheckOptions makes
 * sure that a category and a count exist, and Print dereferences both to call CountError.
 */
#include "app/print_options.h"

#include <QSize>

#include <limits>
#include <vector>

#include "app/shared_options.h"
#include "control/category_table.h"
#include "control/print_control.h"
#include "platform/qt/png_page_name.h"
#include "platform/staged_files.h"

namespace dotdrill {
namespace {

// The upper bound of --count, held in 64 bits like the other bounds; it keeps a parsed number
// within the std::int32_t that the count field stores.
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

// Splits at the first 'x': "4960x7015" gives 4960 and 7015. Both halves must lie in 1 to
// kMaxPageSide, so narrowing them to int loses nothing. Without an 'x', or when either half fails,
// the result is empty, which the --page setter turns into its message.
std::optional<QSize> ParsePage(std::string_view text) {
  const std::size_t x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  const auto w = ParseInRange(text.substr(0, x), 1, kMaxPageSide);
  const auto h = ParseInRange(text.substr(x + 1), 1, kMaxPageSide);
  if (!w || !h) return std::nullopt;
  return QSize(int(*w), int(*h));
}

}  // namespace

const CommandDeclaration<PrintOptions>& PrintDeclaration() {
  using O = PrintOptions;
  // Built on the first call and kept until the program ends, so the reference returned stays
  // valid. Member pointers such as &O::count say which field an option fills; options that write
  // into the nested page have a lambda instead, which returns the error text or nothing.
  static const CommandDeclaration<O> command{
      "print",
      "--category N --count C [--form column|horizontal|collection]\n"
      "                      [--answers] [--answer-sheet] [--red-answers [--working]] [--sheets K] [--limit L]... [--seed S]\n"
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
            Switch("working", "with --red-answers: the red copy also shows the working of each column problem (途中の式)",
                   &O::working),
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
                 "one PDF file, one page per document, the sheet inside the margin\n"
                 "(--margin); a FIFO or a device (/dev/stdout) is written in place",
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
               // SetUpPage leaves a printer's own paper alone unless this flag or landscape is
               // set; the paper value by itself cannot show whether the user typed it.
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
               // Kept apart from the value because a printer's resolution is overridden only when
               // --dpi was typed; typing the default value still counts as a choice.
               o.dpi_given = true;
               return std::nullopt;
             }},
            {{"margin", "MM",
              "with a PDF file or PNG pages: the paper keeps MM millimetres of white\n"
              "on each side, 0 to 25 (0 lays the sheet out on the whole paper);\n"
              "default 5, which every printer can print within"},
             [](O& o, const std::string& text) -> std::optional<std::string> {
               const auto n = ParseInRange(text, 0, kMaxMarginMm);
               if (!n) return RangeMessage("--margin", 0, kMaxMarginMm, text);
               o.page.margin_mm = std::int32_t(*n);
               // PrintOptions starts with a default margin, so the value cannot tell whether
               // --margin was typed. CheckOptions needs to know: it refuses a typed margin
               // together with --printer or --page but must let the default pass.
               o.margin_given = true;
               return std::nullopt;
             }},
            {{"page", "WxH",
              "the printable area in device pixels, each side 1 to 40000, instead of\n"
              "paper and orientation; a PDF page at most 200 inches a side at --dpi;\n"
              "with no output option only the trace is written"},
             [](O& o, const std::string& text) -> std::optional<std::string> {
               // A failed parse leaves pixels empty, which is what the next test looks for. Once
               // filled, pixels also affects the choice of output: with no output option it
               // suppresses the default PDF.
               o.page.pixels = ParsePage(text);
               if (!o.page.pixels)
                 return "--page needs WIDTHxHEIGHT in device pixels, each from 1 to " + std::to_string(kMaxPageSide) +
                        ", such as 4960x7015, not '" + text + "'";
               return std::nullopt;
             }},
            Text("trace", "FILE", "also write the trace of the run: every drawing call, one a line", &O::trace),
        }}},
      "Files are put in place together at the end, or not at all; a link is followed, a replaced\n"
      "file keeps its mode. No directory is locked: each file is written without a name (or under\n"
      "a hidden .dotdrill-PID-RANDOM name), synced and renamed over its final name, so runs into\n"
      "different files of one directory go side by side, and of two runs into one file the last\n"
      "to finish leaves its file, whole. The pages of a --png DIR change as one set: DIR is\n"
      "exchanged with a hidden folder of the new pages, or, where DIR holds other files, the\n"
      "pages go in through a record that the next run into DIR completes if this one is killed,\n"
      "one run's set at a time: a lock on DIR/.dotdrill-turn, waited for at most 20 seconds.\n"};
  return command;
}

std::string_view FormName(Form form) {
  switch (form) {
    case Form::Column: return "column";
    case Form::Horizontal: return "horizontal";
    case Form::Collection: return "collection";
  }
  // Reached only by a value outside the three enumerators; without it control would run off the
  // end of a function that must return a value.
  return "column";
}

// Places are compared by the directory's identity and the name (links followed), so a link to a
// directory, another spelling of it or a link to the file collide before anything exists.
std::optional<std::string> CollisionError(const PrintOptions& o) {
  if (!o.trace) return std::nullopt;
  const OutputPlace trace = PlaceOf(*o.trace);
  // The branches follow the choice ReserveOutputs makes, so the trace is compared with the place
  // the run will write. A printer run, or --page with only a trace, writes no other file and falls
  // through to no error.
  if (o.png) {
    // Inside the PNG directory only page names matter: with --png out, a trace out/page-001.png is
    // refused while out/run.txt passes. A trace that names the directory itself is refused too.
    const bool page_name = qt::IsPngPageName(trace.name);
    if (trace == PlaceOf(*o.png) || (page_name && DirectoryPlace(*o.png).SameDirectory(trace)))
      return "--trace " + *o.trace + " is a page of --png " + *o.png + ": give the trace another name";
  } else if (!o.printer && (o.output || !o.page.pixels)) {
    // The default name is filled in as it is when the file is reserved, so a trace called
    // dotdrill-sheets.pdf collides even when --output was not typed.
    const std::string pdf = o.output.value_or(kDefaultPrintOutput);
    if (trace == PlaceOf(pdf)) return "--trace and the PDF output both name " + pdf + ": give the trace another name";
  }
  return std::nullopt;
}

// Reports the first problem found and does not collect the rest. Conflicts between options come
// before a missing category or count, and the page size limits come last.
std::optional<std::string> CheckOptions(const PrintOptions& o) {
  // Each output given counts as 1, so --output with --png makes 2 and is refused. 0 is allowed and
  // means the default PDF, or a trace alone when --page is given.
  const int outputs = int(o.output.has_value()) + int(o.png.has_value()) + int(o.printer.has_value());
  if (outputs > 1) return "print takes one output: --output, --png or --printer";
  if (o.printer && o.page.pixels) return "--page cannot be used with --printer: the printer decides its page";
  if (o.margin_given && o.printer) return "--margin cannot be used with --printer: the printer's own margins apply";
  if (o.margin_given && o.page.pixels) return "--margin cannot be used with --page: the page is the printable area";
  if (o.page.pixels && outputs == 0 && !o.trace)
    return "--page without --output, --png or --printer writes only the trace: add --trace FILE";
  if (o.working && !o.red_answers) return "--working needs --red-answers: the working is written in the red copy";
  // The category pointer is null until --category fills it. Print dereferences it and the count
  // without testing them again, relying on this line and the next.
  if (!o.category) return "print needs --category N (see dotdrill list)";
  if (!o.count) return "print needs --count C (see dotdrill list for the counts of each category)";
  if (o.png) {
    const QSize size = o.page.PixelSize();
    // The width is widened first, so the product is computed in 64 bits. The limit itself is
    // allowed: 20000x10000 is exactly 200,000,000 and passes, 20000x10001 is refused.
    if (std::int64_t(size.width()) * size.height() > kMaxPngPixels)
      return "a PNG page of " + std::to_string(size.width()) + "x" + std::to_string(size.height()) +
             " pixels is larger than " + std::to_string(kMaxPngPixels / 1'000'000) +
             " million pixels: lower --dpi or --page";
  }
  if (o.output && o.page.pixels) {
    const QSize size = o.page.PixelSize();
    // The limit in pixels grows with the resolution: 200 inches at 100 dpi is 20000 pixels, so
    // --page 20001x100 is refused there. From 200 dpi up it is at least 40000, the largest side
    // --page accepts, and nothing is refused here.
    const std::int64_t largest = kMaxPdfPageInches * o.page.dpi;
    if (size.width() > largest || size.height() > largest)
      return "a PDF page of " + std::to_string(size.width()) + "x" + std::to_string(size.height()) + " pixels at " +
             std::to_string(o.page.dpi) + " dpi is larger than " + std::to_string(kMaxPdfPageInches) + " x " +
             std::to_string(kMaxPdfPageInches) + " inches, the largest page PDF readers open: raise --dpi or lower --page";
  }
  return std::nullopt;
}

std::optional<std::string> CountError(const Category& c, std::int32_t count, Form form) {
  // A count on a button is accepted whatever the form, without asking for a grid; the lookup below
  // serves only counts the buttons lack.
  for (const CountButton& b : c.buttons)
    if (b.count == count) return std::nullopt;
  const Family family = FamilyOf(c);
  // FormGrid is not told the form, so column and horizontal accept the same counts; only the
  // collection has a lookup of its own.
  const bool grid = form == Form::Collection ? CollectionGrid(family, count).has_value()
                                             : FormGrid(family, count).has_value();
  if (grid) return std::nullopt;
  std::string offered;
  // The separator is left out while the string is still empty, so buttons of 10 and 20 read "10,
  // 20".
  for (const CountButton& b : c.buttons) offered += (offered.empty() ? "" : ", ") + std::to_string(b.count);
  return "category " + std::to_string(c.number) + " has no count " + std::to_string(count) + ": its buttons offer " +
         offered + " and the " + std::string(FormName(form)) + " form has no grid of " + std::to_string(count);
}

}  // namespace dotdrill
