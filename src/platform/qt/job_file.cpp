/*
 * Opens an unnamed temporary file or, failing that, a named one, and hands its descriptor to
 * file_, which closes it.
 */
#include "platform/qt/job_file.h"

#include <QDir>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace dotdrill::qt {

JobFile::~JobFile() {
  file_.close();
  if (!named_.empty()) ::unlink(named_.c_str());
}

std::optional<DeviceError> JobFile::Create() {
  directory_ = QDir::tempPath().toStdString();
  int fd = ::open(directory_.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) {
    path_ = "/proc/self/fd/" + std::to_string(fd);
    // The open can succeed where /proc is not mounted; the named file then serves instead.
    if (::access(path_.c_str(), R_OK) != 0) {
      ::close(fd);
      fd = -1;
    }
  }
  if (fd < 0) {
    std::string name = directory_ + "/dotdrill-job-XXXXXX.pdf";
    // The 4 is the length of ".pdf"; mkostemps writes the chosen name into `name`.
    fd = ::mkostemps(name.data(), 4, O_CLOEXEC);
    if (fd < 0) return ErrorFromErrno(DeviceFault::CannotCreate, directory_, errno);
    named_ = name;
    removal_ = interrupt::Removal(named_, false);
    path_ = named_;
  }
  file_.Adopt(fd);
  return std::nullopt;
}

}  // namespace dotdrill::qt
