#include "platform/qt/output_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace dotdrill::qt {

bool OutputFile::Adopt(int fd) {
  fd_ = fd;
  return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

void OutputFile::close() {
  if (fd_ >= 0 && ::close(fd_) != 0 && errno_ == 0) errno_ = errno;
  fd_ = -1;
  QIODevice::close();
}

qint64 OutputFile::writeData(const char* data, qint64 size) {
  if (errno_ != 0) return -1;
  qint64 done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd_, data + done, static_cast<std::size_t>(size - done));
    if (n < 0) {
      if (errno == EINTR) continue;
      errno_ = errno;
      return -1;
    }
    done += n;
  }
  return done;
}

DeviceError FileError(DeviceFault fault, const QString& target, const OutputFile& file) {
  return ErrorFromErrno(fault, target.toStdString(), file.Errno() ? file.Errno() : EIO);
}

}  // namespace dotdrill::qt
