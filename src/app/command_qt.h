// Qt for a command that draws without the window: the QGuiApplication printing needs, on the
// offscreen platform when the process has none, and Qt's own messages kept off the command's
// one-line report while it runs.
#pragma once

#include <QtGlobal>

namespace dotdrill {

// Qt's painting, fonts and printers need a QGuiApplication. The command makes one on the
// offscreen platform when the process has none: printing needs no screen. The one it makes is
// left to the end of the process rather than destroyed with the command: Qt's font database, as
// it is destroyed, asks fontconfig for its configuration, which on a run that wrote no text
// means reading every system font's configuration and cache only to drop them (a quarter of the
// start-up's cost). Qt keeps the instance, so it stays reachable, and a later command of the same
// process uses it.
class GuiApplication {
 public:
  GuiApplication();

 private:
  // The application with the arguments it keeps referring to, which live as long as it does.
  struct Made;
};

// Qt's own warnings (missing runtime directories and the like) would break the one-line error
// report; the command speaks for itself, so they are dropped while it runs. When Qt gives up
// (it would abort: no platform plugin could be loaded, short of memory) the command ends with
// one line and the failure status, after removing what the run had staged.
class QuietQt {
 public:
  QuietQt();
  ~QuietQt();
  QuietQt(const QuietQt&) = delete;
  QuietQt& operator=(const QuietQt&) = delete;

 private:
  static void Drop(QtMsgType type, const QMessageLogContext&, const QString& message);
  QtMessageHandler previous_;
};

}  // namespace dotdrill
