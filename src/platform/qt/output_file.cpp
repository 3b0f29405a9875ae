/*
 * Passes each QIODevice write straight to the descriptor's writer, whose errno outlives the close
 * for FileError to report.
 */
#include "platform/qt/output_file.h"

#include <cerrno>
#include <cstddef>

namespace dotdrill::qt {

bool OutputFile::Adopt(int fd) {
  writer_ = DescriptorWriter(fd);
  return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

void OutputFile::close() {
  writer_.Close();
  QIODevice::close();
}

qint64 OutputFile::writeData(const char* data, qint64 size) {
  // All or nothing: a failed write returns -1, never a partial count.
  return writer_.Write(data, static_cast<std::size_t>(size)) ? size : -1;
}

DeviceError FileError(DeviceFault fault, const QString& target, const OutputFile& file) {
  // EIO stands in when no errno was recorded.
  return ErrorFromErrno(fault, target.toStdString(), file.Errno() ? file.Errno() : EIO);
}

}  // namespace dotdrill::qt
