// What the main window needs from the outside world, gathered in one place so that a test can
// replace each part: the drawing device for a printer, whether any printer is installed, the
// file dialog of the PDF fallback, the printer setup and preview dialogs, the message boxes,
// and the sheet printers. DefaultWindowServices() gives the real ones.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "control/print_control.h"
#include "platform/printer.h"

class QPrinter;
class QWidget;

namespace dotdrill {

class DocumentRecorder;

// Where the documents of a run go.
enum class OutputKind {
  JobPerDocument,    // the QPrinter is a printer: every document is a print job of its own
  PagesOfOneOutput,  // every document is the next page of the QPrinter's one output: the file chosen
                     // in the printer setup, or the print preview
  PdfFile,           // a PDF file of the program's own, when no printer is installed: the QPrinter
                     // names the file and gives its paper and resolution, and is not drawn on
};

// The drawing device of one run, and the end of its output.
struct RunDevice {
  std::unique_ptr<Printer> canvas;
  // Ends the output after the last document: writes the PDF file, closes a one-output job.
  // Returns false on a failure, which canvas->Error() then names. Unset when the device needs
  // no ending. A device dropped without it leaves nothing behind: an unfinished PDF is
  // discarded and an open print job is cancelled.
  std::function<bool()> finish;
  // The ids of the print jobs the print service accepted so far; unset when the device does not
  // hand jobs to the service itself.
  std::function<std::vector<int>()> jobs;

  bool Finish() const { return !finish || finish(); }
};

// Makes the drawing device for one run on `target`, which outlives the device.
using DeviceFactory = std::function<RunDevice(QPrinter& target, OutputKind kind)>;

// A message for the user; the window words it, a service shows it.
struct Notice {
  enum class Level { Information, Warning } level;
  QString title;
  QString text;
};

struct WindowServices {
  DeviceFactory make_device;
  // True when the system has at least one printer; otherwise the sheets go into a PDF file.
  std::function<bool()> printers_installed;
  // Asks where the PDF file goes, suggesting `suggested`; an empty answer cancels.
  std::function<QString(QWidget* parent, const QString& suggested)> choose_pdf_file;
  // The printer setup dialog on `printer`; its result is not needed.
  std::function<void(QWidget* parent, QPrinter& printer)> setup_printer;
  // Shows the recorded documents as they would print on `printer`; true when the user chose to
  // print them.
  std::function<bool(QWidget* parent, QPrinter& printer, const DocumentRecorder& documents)> preview;
  // Shows a message and returns when the user has read it.
  std::function<void(QWidget* parent, const Notice& notice)> tell;
  SheetPrinterTable sheet_printers;
};

// The real services: the Qt device, the system's printer list, Qt's dialogs and message boxes,
// and the sheet printers this build has.
WindowServices DefaultWindowServices();

// The real device factory on its own: the Qt canvas backend, one print job per document on a
// printer (handed to the print service through libcups, each job's acceptance known), one job of pages for a file chosen in the printer setup or the preview, and a PDF
// file of the chosen printer's paper and resolution when no printer is installed.
DeviceFactory QtDeviceFactory();

}  // namespace dotdrill
