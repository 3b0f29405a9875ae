// What the main window needs from the outside world, gathered in one place so that a test can
// replace each part: the drawing device for a printer, whether any printer is installed, the
// file dialog of the PDF fallback, the printer setup and preview dialogs, the message boxes,
// and the sheet printers. DefaultWindowServices() gives the real ones.
#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "control/print_control.h"
#include "platform/printer.h"

class QPrinter;
class QWidget;

namespace dotdrill {

class DocumentRecorder;

// How the documents of a run reach the QPrinter: each document its own print job (a printer),
// or every document a page of one output (a PDF file, a preview).
enum class OutputKind { JobPerDocument, PagesOfOneOutput };

// Makes the drawing device for one run on `target`; the device finishes its output when it is
// destroyed. `target` outlives the device.
using DeviceFactory = std::function<std::unique_ptr<Printer>(QPrinter& target, OutputKind kind)>;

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

// The real device factory on its own.
DeviceFactory QtDeviceFactory();

}  // namespace dotdrill
