// dotdrill: without arguments the window, with arguments the command line.
#include <QApplication>
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/main_window.h"

namespace {

int RunWindow(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("dotdrill"));
  QApplication::setApplicationDisplayName(QStringLiteral("dotdrill"));
  dotdrill::UseJapaneseFont();
  dotdrill::MainWindow window;
  window.show();
  return app.exec();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc <= 1) return RunWindow(argc, argv);
  std::vector<std::string> args(argv + 1, argv + argc);
  return dotdrill::RunCommandLine(args, std::cout, std::cerr);
}
