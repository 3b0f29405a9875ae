// What the window shows while a click works: the busy cursor, and the progress dialog of a step
// that may take a while (asking the print service, sending the documents), which can be
// cancelled.
#pragma once

#include <QProgressDialog>
#include <QString>

class QWidget;

namespace dotdrill {

// The busy cursor while a click runs; restored before any message is shown.
class BusyCursor {
 public:
  BusyCursor();
  ~BusyCursor();
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
  void Release();

 private:
  bool active_ = true;
};

// The progress of one step of a click that may take a while: a dialog with a cancel button that
// shows itself only when the step lasts more than half a second. The window is blocked while it
// shows, so nothing else is clicked in the middle of a run.
class ClickProgress {
 public:
  // `total` steps, or none for a wait of unknown length.
  ClickProgress(QWidget* window, const QString& label, int total = 0);

  // Between documents: shows how far the run is (the documents saved into a file, `to_file`, or
  // sent to a printer) and keeps the window live; false once the user cancelled.
  bool Sent(int sent, int total, bool to_file = false);
  bool Cancelled() const { return dialog_.wasCanceled(); }
  QProgressDialog& Dialog() { return dialog_; }

 private:
  QProgressDialog dialog_;
};

}  // namespace dotdrill
