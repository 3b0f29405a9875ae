// What went wrong with an output device, as a value: the kind of failure, the file, directory or
// printer it concerns, and the system's own reason where there is one. The core and the backends
// only fill it in; each front end words it for itself (the window in Japanese, the command line
// in English).
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

namespace dotdrill {

enum class DeviceFault {
  CannotCreate,       // a file or directory cannot be created or opened for writing
  CannotWrite,        // writing, closing or renaming an output failed
  NoSpace,            // the file system is full (or the user's quota is)
  NoMemory,           // a page image cannot be allocated
  JobRefused,         // the print service refused the job (a queue that rejects jobs, ...)
  ServiceNotRunning,  // the print service cannot be reached
  NoSuchPrinter,      // the print service has no printer of that name
  Cancelled,          // the job was cancelled on the way
  UnusableTarget,     // the output names something no file may replace (a directory, a socket)
  CannotRemove,       // a file of an earlier run that this run removes cannot be removed
  BrokenArtwork,      // a picture or the face built into the program cannot be loaded
};

struct DeviceError {
  DeviceFault fault = DeviceFault::CannotWrite;
  std::string target;  // the file, directory or printer; may be empty
  std::string reason;  // the system's reason ("No space left on device"); may be empty

  friend bool operator==(const DeviceError&, const DeviceError&) = default;
};

// The error for a failed system call on `target`: `fault`, or NoSpace when `errno_value` says
// the disk or quota is full, with strerror's text as the reason.
DeviceError ErrorFromErrno(DeviceFault fault, std::string target, int errno_value);

// The fault's name in the code ("NoSpace"), and the whole error as "NoSpace target: reason",
// for logs and test failures; the user never sees these.
std::string_view FaultName(DeviceFault fault);
std::ostream& operator<<(std::ostream& out, const DeviceError& error);

}  // namespace dotdrill
