/*
 * Puts the outcome of a print run into the command line's words. Describe() gives the basic
 * sentence for a device error, and FailureMessage() extends it with the jobs already sent when a
 * print queue was used. RefusalMessage() covers runs turned down before printing, and
 * WriteReport() those that went through, asking the print service whether the jobs still wait. The
 * functions share no state: what they need comes in as arguments, and only WriteReport() writes to
 * a stream.
 */
#include "app/print_report.h"

#include <string_view>

#include "app/error_line.h"
#include "app/command_line.h"
#include "platform/qt/print_service.h"
#include "platform/sheet_check.h"
#include "wording/window_messages.h"

namespace dotdrill {
namespace {

// "job 12" or "jobs 12, 13", as the print service numbered them.
std::string JobList(const std::vector<int>& jobs) {
  std::string text = jobs.size() == 1 ? "job" : "jobs";
  // The first number follows a space and later ones a comma, so the list joins straight onto the
  // word before it.
  for (std::size_t i = 0; i < jobs.size(); ++i) text += (i ? ", " : " ") + std::to_string(jobs[i]);
  return text;
}

// A fault of the sheet check, with its document counted from 1 as the pages of the output are.
std::string FaultOnSheet(const SheetFault& fault) {
  const std::string described = DescribeSheetFault(fault);  // "document 0: overlap: ..."
  // Only the first ": " is looked for, so later ones stay in the text: "document 0: overlap: ..."
  // keeps ": overlap: ..." and becomes "document 1: overlap: ...". A description with no colon is
  // appended whole.
  const std::size_t colon = described.find(": ");
  return "document " + std::to_string(fault.document + 1) +
         (colon == std::string::npos ? ": " + described : described.substr(colon));
}

}  // namespace

std::string Describe(const DeviceError& e) {
  // Either empty or complete with its colon, so the cases below can append it without a test.
  const std::string because = e.reason.empty() ? std::string() : ": " + e.reason;
  switch (e.fault) {
    case DeviceFault::CannotCreate:
    case DeviceFault::CannotWrite:
    case DeviceFault::NoSpace: return "cannot write " + e.target + because;
    // Here the reason takes the target's place instead of following it, so `because` is not used.
    case DeviceFault::NoMemory: return "no memory for " + (e.reason.empty() ? e.target : e.reason);
    case DeviceFault::JobRefused: return "the printer " + e.target + " refused the job" + because;
    case DeviceFault::ServiceNotRunning:
      return "the print service is not running" + (e.reason.empty() ? std::string() : " (" + e.reason + ")");
    case DeviceFault::NoSuchPrinter: return "there is no printer named '" + e.target + "' (see lpstat -p)" + because;
    case DeviceFault::Cancelled: return "the job on the printer " + e.target + " was cancelled" + because;
    // Worded like CannotWrite; what sets this fault apart is the exit status ExitStatusOf() gives
    // it.
    case DeviceFault::UnusableTarget: return "cannot write " + e.target + because;
    case DeviceFault::CannotRemove: return "cannot remove " + e.target + ", left by an earlier run" + because;
    case DeviceFault::BrokenArtwork: return "the program is damaged: cannot load its artwork " + e.target + because;
  }
  // Reached only by a value that matches none of the cases. The switch has no default, so a
  // compiler that checks enum switches can point out a fault added later.
  return "the output failed" + because;
}

int ExitStatusOf(const DeviceError& e) { return e.fault == DeviceFault::UnusableTarget ? kExitUsage : kExitFailure; }

std::optional<std::string> RefusalMessage(const RunOutcome& run, int category_number, Form form, const RunPage& page) {
  const std::string number = std::to_string(category_number);
  const std::string page_size = std::to_string(page.width) + "x" + std::to_string(page.height);
  switch (run.refusal) {
    case RunRefusal::None: break;
    case RunRefusal::NoProblems: return "category " + number + " has no problems within these limits; nothing was printed";
    case RunRefusal::NothingRouted: return "category " + number + " chose no sheet layout; nothing was printed";
    case RunRefusal::NeedsPortrait:
      return "the " + std::string(FormName(form)) +
             " sheet of additions and subtractions needs portrait paper: leave out --landscape, "
             "or give --page a width not greater than its height; nothing was printed";
    case RunRefusal::PageTooSmall:
      return "the page of " + page_size + " device pixels is too small for this sheet; nothing was printed";
    case RunRefusal::NoRoomForWorking:
      return std::string(kNoRoomForWorking) + " (the cells of this sheet have no room for the working); nothing was printed";
    case RunRefusal::Unsound:
      // Only the first fault is told, to keep the message short. The list may be empty, and
      // front() on an empty vector is undefined, hence the general words in that case.
      return "this sheet would not come out as laid out on a page of " + page_size + " device pixels (" +
             (run.faults.empty() ? std::string("pictures cover each other") : FaultOnSheet(run.faults.front())) +
             "); nothing was printed";
  }
  return std::nullopt;
}

std::string FailureMessage(const DeviceError& error, const std::optional<std::string>& printer,
                           const std::vector<int>& jobs, int documents) {
  std::string message = Describe(error);
  // Without a print queue there are no jobs to account for, and the error alone is the message.
  if (!printer) return message;
  // One job stands for one document, so the number of jobs tells how far the run came: jobs 12 and
  // 13 of 3 documents give "2 of the 3 documents". All of them may have been sent when the error
  // comes, which would make "the rest were not" untrue.
  if (jobs.empty())
    message += "; nothing was sent to the printer";
  else if (int(jobs.size()) >= documents)
    message += "; all " + std::to_string(jobs.size()) + " documents had been sent to the printer " + *printer + " (" +
               JobList(jobs) + ")";
  else
    message += "; " + std::to_string(jobs.size()) + " of the " + std::to_string(documents) +
               " documents had been sent to the printer " + *printer + " (" + JobList(jobs) + "), the rest were not";
  return message;
}

void WriteReport(std::ostream& out, const PrintOptions& o, const Outputs& outputs, int documents) {
  const std::string counted = std::to_string(documents) + (documents == 1 ? " document" : " documents");
  // Either output on standard output silences the whole report, the line about the other one
  // included.
  if (IsStandardOutput(o.output) || IsStandardOutput(o.trace)) return;
  if (o.printer) {
    // A run with a printer must come with a backend, which is used here without a test; the branch
    // for other outputs tests it, as a run may write only a trace.
    const std::vector<int> jobs = outputs.backend->JobIds();
    if (const auto why = qt::WhyJobsWait(*o.printer, jobs))
      out << "queued " << counted << " on the printer " << Printable(*o.printer) << " (" << JobList(jobs) << "); "
          << Printable(*why) << "\n";
    else
      out << "printed " << counted << " to the printer " << Printable(*o.printer) << " (" << JobList(jobs) << ")\n";
  } else if (outputs.backend) {
    out << "printed " << counted << " to " << Printable(outputs.destination) << "\n";
  }
  if (o.trace) out << "wrote the trace of " << counted << " to " << Printable(*o.trace) << "\n";
}

}  // namespace dotdrill
