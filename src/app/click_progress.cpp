/*
 * Pairs one override cursor with one restore, and drives a progress dialog whose cancel button is
 * polled as each count is reported.
 */
#include "app/click_progress.h"

#include <QApplication>

#include "wording/window_messages.h"

namespace dotdrill {

BusyCursor::BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
BusyCursor::~BusyCursor() { Release(); }

void BusyCursor::Release() {
  // Qt stacks override cursors, so a second restore, from the destructor after an early Release,
  // could take off another's.
  if (active_) QApplication::restoreOverrideCursor();
  active_ = false;
}

ClickProgress::ClickProgress(QWidget* window, const QString& label, int total)
    : dialog_(label, QStringLiteral("キャンセル"), 0, total, window) {
  dialog_.setObjectName(QStringLiteral("print_progress"));
  dialog_.setWindowTitle(QStringLiteral("dotdrill"));
  dialog_.setWindowModality(Qt::WindowModal);
  // Otherwise reaching `total` would reset the dialog and, with auto-close, hide it.
  dialog_.setAutoReset(false);
  dialog_.setAutoClose(false);
  dialog_.setMinimumDuration(500);
  dialog_.setValue(0);  // the half second counts from here, whether or not a step ends in it
}

bool ClickProgress::Sent(int sent, int total, bool to_file) {
  if (dialog_.wasCanceled()) return false;
  dialog_.setLabelText(QString::fromStdString(PrintingProgressText(sent, total, to_file)));
  dialog_.setValue(sent);
  // Lets a waiting cancel click through for the check below.
  QCoreApplication::processEvents();
  return !dialog_.wasCanceled();
}

}  // namespace dotdrill
