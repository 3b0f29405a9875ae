// What the main window needs from the outside world, gathered in one place so that a test can
// replace each part: the drawing device for a printer and its page, whether any printer is
// installed and whether the print service answers, the file dialog of the PDF fallback, the
// printer setup and preview dialogs, the message boxes and questions, and the sheet layouts.
// DefaultWindowServices() gives the real ones.
#pragma once

#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/remembered_choices.h"
#include "control/print_control.h"
#include "control/print_run.h"
#include "platform/canvas.h"
#include "platform/jobs_waiting.h"

class QPrinter;
class QWidget;

namespace dotdrill {

class SheetRecorder;

// Where the documents of a run go.
enum class OutputKind {
  JobPerDocument,    // the QPrinter is a printer: every document is a print job of its own
  PagesOfOneOutput,  // every document is the next page of the QPrinter's one output (the print
                     // preview)
  PdfFile,           // a PDF file of the program's own, written like every file output (staged and
                     // put in place when the run ends): the file named in the printer setup, or the
                     // file the user names when no printer is installed; the QPrinter names the file
                     // and gives its paper and resolution, and is not drawn on
};

// The drawing device of one run, and the end of its output.
struct RunDevice {
  std::unique_ptr<Canvas> canvas;
  // Ends the output after the last document: writes the PDF file, closes a one-output job.
  // Returns false on a failure, which canvas->Error() then names. Unset when the device needs
  // no ending. A device dropped without it leaves nothing behind: an unfinished PDF is
  // discarded and an open print job is cancelled.
  std::function<bool()> finish;
  // The ids of the print jobs the print service accepted so far; unset when the device does not
  // hand jobs to the service itself.
  std::function<std::vector<int>()> jobs;
  // The files the device put in place, once it is finished; unset when it writes no file.
  std::function<std::vector<std::string>()> files;

  bool Finish() const { return !finish || finish(); }
};

// The title of each print job of a run, by its document's index in the run (from 0).
using JobTitles = std::function<std::string(int document)>;

// Makes the drawing device for one run on `target`, which outlives the device; a printer's jobs
// are titled by `titles` (unset: the printer's document name).
using DeviceFactory = std::function<RunDevice(QPrinter& target, OutputKind kind, const JobTitles& titles)>;

// A message for the user; the window words it, a service shows it.
struct Notice {
  enum class Level { Information, Warning } level;
  QString title;
  QString text;
  // The system's own words (a print service's reason, the faults of a sheet), shown apart from
  // the text, on request; empty when there are none.
  QString detail;
};

// What came of the print preview.
struct PreviewAnswer {
  bool print = false;                // the user chose 印刷
  std::optional<DeviceError> error;  // the preview could not be drawn; it was not shown
};

// The printer the window starts with: the system's default one, made off the window's thread,
// since making it asks the print service.
struct PrinterLookup {
  std::shared_ptr<QPrinter> printer;
  // What of the remembered printer and paper could not be put on it; empty when all could, or
  // nothing was remembered.
  PrinterRecall remembered{};
};

struct WindowServices {
  DeviceFactory make_device;
  // Makes the window's printer on a worker thread when the window opens; the window shows at once
  // and says that it is looking for printers until this answers. Unset: the window makes the
  // printer at once, on its own thread.
  std::function<PrinterLookup()> find_printer;
  // Puts the remembered printer and paper on the printer the lookup found, right after it and on
  // the same thread (it must not touch the window). Unset: nothing remembered is put on it.
  std::function<PrinterRecall(QPrinter& printer, const RememberedPrinter& wish)> recall_printer;
  // The file of the choices 設定を覚える keeps; empty: the window offers no remembering and reads
  // and writes no file.
  QString choices_file;
  // The printable area, in device pixels, of the device make_device(target, kind) would make,
  // without making it: no file, no job, no question to the print service.
  std::function<RunPage(const QPrinter& target, OutputKind kind)> page_of;
  // True when the system has at least one printer; otherwise the sheets go into a PDF file.
  // Called on a worker thread: it must not touch the window.
  std::function<bool()> printers_installed;
  // Asks the print service, on a worker thread (it must not touch the window), whether the
  // queue `queue` takes jobs, or with an empty name whether the service answers at all (or is
  // not there, which is no fault: the sheets then go into a file). Nothing when all is well.
  std::function<std::optional<DeviceError>(const std::string& queue)> check_print_service;
  // Asks the print service, on a worker thread, why the jobs `jobs` that `queue` took do not
  // print (a stopped printer, held jobs, jobs it stopped); nothing when they print. Unset: not
  // asked.
  std::function<std::optional<JobsWaiting>(const std::string& queue, const std::vector<int>& jobs)> jobs_waiting;
  // How long the window waits for that answer before it takes the service for one that does
  // not answer; the window stays live while it waits.
  std::chrono::milliseconds service_wait{5000};
  // After a run the count buttons take no press for this long: the second click of a
  // double-click, or the Enter that closed the run's message, does not print again.
  std::chrono::milliseconds quiet_after_run{500};
  // Asks where the PDF file goes, suggesting `suggested`; an empty answer cancels.
  std::function<QString(QWidget* parent, const QString& suggested)> choose_pdf_file;
  // The printer setup dialog on `printer`; its result is not needed.
  std::function<void(QWidget* parent, QPrinter& printer)> setup_printer;
  // Shows the recorded documents as they would print on `printer`.
  std::function<PreviewAnswer(QWidget* parent, QPrinter& printer, const SheetRecorder& documents)> preview;
  // Shows a message and returns when the user has read it.
  std::function<void(QWidget* parent, const Notice& notice)> tell;
  // Asks a yes-or-no question; true for yes.
  std::function<bool(QWidget* parent, const Notice& question)> ask;
  SheetLayoutTable sheet_layouts;
};

// The real services: the Qt device, the system's printer list, Qt's dialogs and message boxes,
// and the sheet layouts this build has.
WindowServices DefaultWindowServices();

// The real device factory on its own: the Qt canvas backend, one print job per document on a
// printer (handed to the print service through libcups, each job's acceptance known, with the
// copies chosen in the printer setup; the queue is not asked again whether it takes jobs, the
// window having asked through check_print_service), one job of pages for the preview, and a PDF
// file of the chosen printer's paper and resolution for a file output.
DeviceFactory QtDeviceFactory();
// The printable area of the devices QtDeviceFactory() makes, from the page setup alone.
RunPage QtPageOf(const QPrinter& target, OutputKind kind);

}  // namespace dotdrill
