// dotdrill: without arguments the window, with arguments the command line.
#include <QApplication>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "app/descriptor_limit.h"
#include "app/error_line.h"
#include "app/command_line.h"
#include "app/main_window.h"
#include "platform/descriptor_stream.h"
#include "platform/interrupt_cleanup.h"

namespace {

// While the application starts, Qt's complaints about the display or its platform plugin are
// held back; when it gives up (it would abort), the program says in one line what is missing
// and exits with the failure status instead.
void StartupMessages(QtMsgType type, const QMessageLogContext&, const QString&) {
  if (type != QtFatalMsg) return;
  const char* display = std::getenv("DISPLAY");
  std::fputs(display && *display
                 ? "dotdrill: the window cannot open on the display or platform Qt was given; "
                   "`dotdrill print` works without one\n"
                 : "dotdrill: the window needs a display (DISPLAY is not set); `dotdrill print` works without one\n",
             stderr);
  std::_Exit(dotdrill::kExitFailure);
}

int RunWindow(int argc, char** argv) {
  const QtMessageHandler previous = qInstallMessageHandler(StartupMessages);
  QApplication app(argc, argv);
  qInstallMessageHandler(previous);
  // The names place the remembered choices (設定を覚える) in <XDG config>/dotdrill/dotdrill.conf.
  QApplication::setOrganizationName(QStringLiteral("dotdrill"));
  QApplication::setApplicationName(QStringLiteral("dotdrill"));
  QApplication::setApplicationDisplayName(QStringLiteral("dotdrill"));
  dotdrill::UseJapaneseFont();
  dotdrill::UseJapaneseQtTranslations();  // Qt's own dialogs in Japanese, when installed
  dotdrill::MainWindow window;
  window.show();
  return app.exec();
}

int Run(int argc, char** argv) {
  // Before Qt, fontconfig or libcups open anything, so that a shortage is said in one line of
  // the program's own.
  if (const std::optional<std::string> short_of = dotdrill::MakeRoomForDescriptors()) {
    std::fputs(("dotdrill: " + *short_of + "\n").c_str(), stderr);
    return dotdrill::kExitFailure;
  }
  if (argc <= 1) return RunWindow(argc, argv);
  std::vector<std::string> args(argv + 1, argv + argc);
  // A standard descriptor the program was started without is held by /dev/null, so that no file
  // the run opens takes its number and receives what is meant for it; standard output then
  // fails as a closed one does.
  const bool no_standard_output = fcntl(STDOUT_FILENO, F_GETFD) == -1;
  for (int fd = 0; fd <= 2; ++fd)
    if (fcntl(fd, F_GETFD) == -1 && open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY) != fd) return dotdrill::kExitFailure;
  dotdrill::DescriptorStream out(no_standard_output ? -1 : STDOUT_FILENO);
  const int status = dotdrill::RunCommandLine(args, out, std::cerr);
  // A print whose report could not be written has said so already.
  if (status != dotdrill::kExitPrintedUnreported && !out.Flush()) {
    std::cerr << "dotdrill: cannot write to standard output: " << out.Reason() << "\n";
    return status == dotdrill::kExitOk ? dotdrill::kExitFailure : status;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // An interrupted run removes its temporary files before the signal ends it.
  dotdrill::interrupt::InstallHandlers();
  // Whatever ends a run early still ends it in one line and the failure status, after the
  // unwinding has removed what the run had staged.
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    std::fputs("dotdrill: out of memory\n", stderr);  // without allocating
  } catch (const std::exception& e) {
    std::fputs(("dotdrill: " + dotdrill::Printable(e.what()) + "\n").c_str(), stderr);
  } catch (...) {
    std::fputs("dotdrill: the run ended on an unexpected error\n", stderr);
  }
  // A run stopped by an exception may leave a library's state half-changed (out of memory inside
  // Qt leaves one of its mutexes locked): the process ends here, without running the destructors
  // of static objects, so that the one line above stays the only one and the status is kept.
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(dotdrill::kExitFailure);
}
