// The window's Japanese wording of a click and its run: what a run's outcome, refusal or device
// error means for the user, as plain UTF-8 text with no toolkit type, so that every front end
// that shows these messages (the Qt window, the web edition) words them alike.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "control/category_table.h"
#include "control/print_run.h"
#include "control/run_documents.h"
#include "platform/device_error.h"
#include "platform/jobs_waiting.h"

namespace dotdrill {

// How a message reaches the user.
enum class MessageLevel {
  Status,       // the status line alone
  Information,  // a message box that informs; its first line also goes to the status line
  Warning,      // a message box that warns; its first line also goes to the status line
};

struct Message {
  MessageLevel level = MessageLevel::Status;
  std::string text;    // lines separated by '\n'
  std::string detail;  // the system's own words (a service's reason, the sheet's faults); may be empty

  friend bool operator==(const Message&, const Message&) = default;
};

// Where the documents of a run went or were to go.
struct RunDestination {
  bool to_file = false;  // a PDF file; otherwise a printer
  std::string printer;   // the printer's name, when to a printer; may be empty
  std::string file;      // the file as the user should read it (absolute), when to a file
  std::optional<JobsWaiting> waiting;  // why the jobs a printer took do not print, when they do not
  std::string what;  // what the click printed (ClickName), for the message that says it went; may be empty
};

// A click's name for print jobs and the count buttons' accessible names: its category's picture,
// with the category's number where another category's picture shows the same, and the problems
// per sheet: "0.□ + 0.□ = 0.□ 10問", "総合（11）10問".
std::string ClickTitle(const Category& category, int count);

// The title of the print job of `document` in a run of the click: the click's title and the
// sheet's number in the run, with 答え for its answer sheet and 赤字 for its red copy, so that a
// queue of many jobs can be told apart: "0.□ + 0.□ = 0.□ 10問 2/3", "… 10問 2/3 答え".
std::string JobTitle(const Category& category, int count, const RunDocument& document);

// A click's name in messages: its category's picture and the problems per sheet,
// 「0.□ + 0.□ = 0.□」10 問.
std::string ClickName(const Category& category, int count);

// What a category's picture shows, for messages: its shape or words without the remark in
// parentheses ("0.□ + 0.□ = 0.□ (計算)" is "0.□ + 0.□ = 0.□").
std::string CategoryShows(const Category& category);

// A device error in the window's words: what happened and what the user can do. The system's
// own reason is not part of it; messages carry it as their detail.
std::string DescribeDeviceError(const DeviceError& error);

// Why a red copy with the working was refused, in the window and on the command line alike.
inline constexpr std::string_view kNoRoomForWorking = "途中の式を書く場所が足りません。1枚の問題数を減らすか、途中の式なしで印刷してください";

// Why a laid-out run printed nothing, for `page` (the page it was laid out on); nothing when it
// was not refused.
std::optional<Message> RefusalMessage(const Category& category, const RunOutcome& outcome, RunPage page);

// A failure of the output at `destination`, with the documents sent before it and the ids of
// the jobs the print service took (which, when known, count what went).
Message FaultMessage(const RunDestination& destination, const DeviceError& error, int sent,
                     const std::vector<int>& jobs);

// What came of a run played onto `destination`, with the ids of the jobs the print service took;
// nothing for a refused run (RefusalMessage words it).
std::optional<Message> OutcomeMessage(const RunDestination& destination, const RunOutcome& outcome,
                                      const std::vector<int>& jobs);

// The status line after a picture click made `count` problems of `category`.
std::string ProblemsMadeText(const Category& category, int count);

// The preview could not be drawn, so nothing was printed.
Message PreviewFailedMessage(const DeviceError& error);

// The sheet count is zero, so nothing was printed.
Message NoSheetsMessage();

// The page range of the printer setup keeps none of the run's `sheets` sheets, so nothing was
// printed.
Message NoSheetsInRangeMessage(int sheets);

// The question before a file of that name is replaced.
std::string ReplaceFileQuestion(const std::string& file);

// The question before a run of `sheets` sheets, asked when there are many.
std::string ManySheetsQuestion(int sheets);

// The question when the window is closed while a run prints.
std::string StopRunQuestion();

// The status line when the user stopped a click before anything was printed, and when the user
// would not have a file replaced.
std::string CancelledText();
std::string KeptFileText();

// The progress of a click: asking the print service, and sending the documents (`sent` of
// `total`, or before the first) to a printer or, `to_file`, into a file.
std::string AskingServiceText();
std::string PrintingText(bool to_file = false);
std::string PrintingProgressText(int sent, int total, bool to_file = false);

// The status line of a window that has just opened: how to print.
std::string StartText();

// ヘルプ: how the window is used.
std::string HelpText();
// このプログラムについて: the program, its `version`, and the face the sheets are written in
// with its licence.
std::string AboutText(const std::string& version);

}  // namespace dotdrill
