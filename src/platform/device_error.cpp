/*
 * Builds error values from errno and turns them into text for logs. The text is copied into the
 * value at once, so later system calls cannot change it.
 */
#include "platform/device_error.h"

#include <cerrno>
#include <cstring>
#include <ostream>
#include <utility>

namespace dotdrill {

DeviceError ErrorFromErrno(DeviceFault fault, std::string target, int errno_value) {
  // A full disk or quota overrides the caller's fault: CannotWrite with ENOSPC becomes NoSpace,
  // while CannotWrite with EIO stays as it is. An errno of 0 keeps the fault and leaves the reason
  // empty.
  const bool full = errno_value == ENOSPC || errno_value == EDQUOT;
  return DeviceError{full ? DeviceFault::NoSpace : fault, std::move(target),
                     errno_value ? std::strerror(errno_value) : std::string()};
}

std::string_view FaultName(DeviceFault fault) {
  switch (fault) {
    case DeviceFault::CannotCreate: return "CannotCreate";
    case DeviceFault::CannotWrite: return "CannotWrite";
    case DeviceFault::NoSpace: return "NoSpace";
    case DeviceFault::NoMemory: return "NoMemory";
    case DeviceFault::JobRefused: return "JobRefused";
    case DeviceFault::ServiceNotRunning: return "ServiceNotRunning";
    case DeviceFault::NoSuchPrinter: return "NoSuchPrinter";
    case DeviceFault::Cancelled: return "Cancelled";
    case DeviceFault::UnusableTarget: return "UnusableTarget";
    case DeviceFault::CannotRemove: return "CannotRemove";
    case DeviceFault::BrokenArtwork: return "BrokenArtwork";
  }
  // The switch has no default, so that a compiler can warn about an enumerator without a case; a
  // value that matches none ends here.
  return "Unknown";
}

std::ostream& operator<<(std::ostream& out, const DeviceError& error) {
  return out << FaultName(error.fault) << ' ' << error.target << ": " << error.reason;
}

}  // namespace dotdrill
