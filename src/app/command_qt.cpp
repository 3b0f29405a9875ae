/*
 * Gives the process an offscreen QGuiApplication when it has no application object, and replaces
 * Qt's message handler for the lifetime of a QuietQt.
 */
#include "app/command_qt.h"

#include <QGuiApplication>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/command_line.h"
#include "app/error_line.h"
#include "platform/interrupt_cleanup.h"

namespace dotdrill {

// Members are initialised in the order declared, so the arguments have to stand above `app`, which
// is built from them.
struct GuiApplication::Made {
  char name[9] = "dotdrill";
  char platform_flag[10] = "-platform";
  char platform[10] = "offscreen";
  int argc = 3;
  char* argv[4] = {name, platform_flag, platform, nullptr};
  QGuiApplication app{argc, argv};
};

GuiApplication::GuiApplication() {
  if (!QCoreApplication::instance()) new Made;
}

QuietQt::QuietQt() : previous_(qInstallMessageHandler(Drop)) {}

QuietQt::~QuietQt() { qInstallMessageHandler(previous_); }

void QuietQt::Drop(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type != QtFatalMsg) return;
  const std::string first_line = message.section(QLatin1Char('\n'), 0, 0).toStdString();
  std::fputs(("dotdrill: Qt gave up: " + Printable(first_line) + "\n").c_str(), stderr);
  // _Exit runs no destructors, so the staged files are removed first.
  interrupt::RemoveRegistered();
  std::_Exit(kExitFailure);
}

}  // namespace dotdrill
