// The teacher's choices the window can keep from one start to the next (設定を覚える): the form,
// the answer options (途中の式 among them), 枚数, the header, the division limits, and the printer and its paper. They
// live in one file of the program's own; while it is absent nothing is read or written, and the
// file's being there is what says that the window remembers. Single-threaded, except
// RecallPrinter, which runs on the printer lookup's worker.
#pragma once

#include <QString>
#include <vector>

#include "app/side_panel.h"
#include "context/request_state.h"

class QPrinter;

namespace dotdrill {

// The printer and paper a start asks for: the queue's name (empty: the system's default) and the
// paper's QPageSize key (empty: the printer's own).
struct RememberedPrinter {
  QString name;
  QString paper;

  bool Empty() const { return name.isEmpty() && paper.isEmpty(); }
};

// What a start took from the file.
struct Recalled {
  bool on = false;  // the file is there: the window remembers
  RequestState request;
  SheetForm form = SheetForm::Column;
  RememberedPrinter printer;
  bool unreadable = false;  // the file is there but is no settings file: everything is the default
  // The captions of the choices whose remembered value was not valid and stayed the default.
  std::vector<QString> fallen_back;
};

// What of a remembered printer and paper could not be put on the printer.
struct PrinterRecall {
  std::vector<QString> fallen_back;  // captions, as in Recalled
};

class RememberedChoices {
 public:
  // `file` empty: nothing can be remembered, Recall() finds nothing and Remember() writes nothing.
  explicit RememberedChoices(QString file) : file_(std::move(file)) {}

  // <XDG config home>/<organisation>/<application>.conf, where QSettings keeps an application's
  // settings; the names are the application's own.
  static QString UserFile();

  const QString& File() const { return file_; }
  bool Available() const { return !file_.isEmpty(); }

  // The remembered choices laid over `start`; with no file, `start` itself and `on` false. Reads
  // nothing when the file is absent.
  Recalled Recall(const RequestState& start) const;
  // Writes the choices of `request` (and the printer with its paper, when known) into the file,
  // making it. False when it cannot be written.
  bool Remember(const RequestState& request, const QPrinter* printer) const;
  // Removes the file, and the folder made for it when nothing else is in it. False when the file
  // is still there.
  bool Forget() const;

 private:
  QString file_;
};

// Puts `wish` on `printer`: the queue when the system still has it, the paper when the queue (or
// a PDF output) takes it; what it cannot put stays as the lookup found it. Asks the print service
// (QPrinterInfo): never on the window's thread.
PrinterRecall RecallPrinter(QPrinter& printer, const RememberedPrinter& wish);

// The status line's words for choices that fell back to the default; empty when none did.
QString FallbackStatus(const std::vector<QString>& fallen_back, bool unreadable);

}  // namespace dotdrill
