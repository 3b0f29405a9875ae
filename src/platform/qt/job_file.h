// The PDF of one print job, in the temporary directory: an anonymous file (O_TMPFILE) that the
// print service's library reads through /proc/self/fd, so that nothing is left behind even by a
// killed process; where the file system cannot make one, a named file, registered for removal on
// an interrupting signal and removed when the job has been handed over.
#pragma once

#include <optional>
#include <string>

#include "platform/device_error.h"
#include "platform/interrupt_cleanup.h"
#include "platform/qt/output_file.h"

namespace dotdrill::qt {

class JobFile {
 public:
  JobFile() = default;
  JobFile(const JobFile&) = delete;
  JobFile& operator=(const JobFile&) = delete;
  ~JobFile();

  std::optional<DeviceError> Create();

  OutputFile& File() { return file_; }
  // The path the print service's library reads the file by.
  const std::string& Path() const { return path_; }
  const std::string& Directory() const { return directory_; }

 private:
  OutputFile file_;
  std::string directory_, path_, named_;
  interrupt::Removal removal_;
};

}  // namespace dotdrill::qt
