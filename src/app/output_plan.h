// Where the documents of a count-button click go: the printer chosen in the printer setup, the
// file named there, or, when no printer is installed, a PDF file the user names. Planning asks
// the printer's queue first whether it takes jobs; a file is named, and an existing one agreed to
// be replaced, only once the run is accepted.
#pragma once

#include <QPrinter>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/window_services.h"

class QWidget;

namespace dotdrill {

struct OutputPlan {
  QPrinter* printer = nullptr;    // the chosen printer, or `pdf`
  std::unique_ptr<QPrinter> pdf;  // names the PDF file and its page, when it is the program's own
  OutputKind kind = OutputKind::JobPerDocument;
  QString file;                   // the file, when the sheets go into one
  bool ask_for_file = false;      // the file is asked for once the run is accepted
};

// The printers the system has, as the print service lists them.
struct InstalledPrinters {
  bool any = false;
  QString default_name;  // the system's default printer, or the first one listed
};

// Asks the print service which printers there are: `installed` says whether there is any. Makes
// calls that may wait on the service; for a worker thread.
InstalledPrinters FindInstalledPrinters(const std::function<bool()>& installed);

// Says whether the print service agrees to print on `queue` (an empty name: whether the service
// answers); false once the user has been told why not.
using ServiceAgrees = std::function<bool(const std::string& queue)>;

// Where the documents of a click on `chosen` go; nothing, once the user has been told why, when
// the click cannot print. `installed` is asked for only when `chosen` names no printer and no
// file, and a printer name is then filled into `chosen` when printers appeared after the window
// opened; it gives nothing, once the user has been told why, when the service did not say.
std::optional<OutputPlan> PlanOutput(QPrinter& chosen, const std::function<std::optional<InstalledPrinters>()>& installed,
                                     const ServiceAgrees& agrees);

// Whether `chosen` prints into the file named in the printer setup.
bool PrintsIntoFile(const QPrinter& chosen);

// Asks for the file when the output is a PDF file to be named, and whether an existing file may
// be replaced; false, with `status` told why, when the user cancelled or said no.
bool ChooseFile(QWidget* window, const WindowServices& services, OutputPlan& plan,
                const std::function<void(const QString&)>& status);

}  // namespace dotdrill
