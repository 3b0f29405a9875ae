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

// Says whether the print service agrees to print on `queue` (an empty name: whether the service
// answers); false once the user has been told why not.
using ServiceAgrees = std::function<bool(const std::string& queue)>;

// Where the documents of a click on `chosen` go; nothing, once the user has been told why, when
// the click cannot print. A printer name is filled into `chosen` when printers appeared after the
// window opened.
std::optional<OutputPlan> PlanOutput(QPrinter& chosen, const WindowServices& services, const ServiceAgrees& agrees);

// Asks for the file when the output is a PDF file to be named, and whether an existing file may
// be replaced; false, with `status` told why, when the user cancelled or said no.
bool ChooseFile(QWidget* window, const WindowServices& services, OutputPlan& plan,
                const std::function<void(const QString&)>& status);

}  // namespace dotdrill
