// The Qt backend's output files: a QIODevice written straight through the system's calls onto a
// descriptor it owns (DescriptorWriter), keeping the errno of the first failure. Qt's own file classes lose it on a
// failed flush ("Unknown error"), and a full disk has to be reported as such. Single-threaded.
#pragma once

#include <QIODevice>
#include <QString>

#include "platform/descriptor_stream.h"
#include "platform/device_error.h"

namespace dotdrill::qt {

class OutputFile final : public QIODevice {
 public:
  ~OutputFile() override { close(); }

  // Takes over `fd`, open for writing.
  bool Adopt(int fd);
  void close() override;
  bool isSequential() const override { return true; }
  // The errno of the first failure, or 0.
  int Errno() const { return writer_.Errno(); }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 size) override;

 private:
  DescriptorWriter writer_;
};

// The error of a failed output file, with the system's reason.
DeviceError FileError(DeviceFault fault, const QString& target, const OutputFile& file);

}  // namespace dotdrill::qt
