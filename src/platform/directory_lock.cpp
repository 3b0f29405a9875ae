#include "platform/directory_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/output_place.h"
#include "platform/staged_temporaries.h"

namespace dotdrill::staging {

void DirectoryLocks::Release() {
  for (const Held& l : held_)
    if (l.fd >= 0) close(l.fd);
  held_.clear();
}

std::optional<DeviceError> DirectoryLocks::Lock(const std::string& directory, const std::string& target,
                                                dev_t& device, ino_t& inode) {
  const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    // A directory that may be written but not read cannot be locked; it is used unlocked.
    struct stat st;
    if (errno == EACCES && stat(directory.c_str(), &st) == 0) {
      device = st.st_dev;
      inode = st.st_ino;
      return std::nullopt;
    }
    return ErrorFromErrno(DeviceFault::CannotCreate, target, errno);
  }
  struct stat st;
  if (fstat(fd, &st) != 0) {
    const int reason = errno;
    close(fd);
    return ErrorFromErrno(DeviceFault::CannotCreate, target, reason);
  }
  device = st.st_dev;
  inode = st.st_ino;
  for (const Held& l : held_) {
    if (l.device == st.st_dev && l.inode == st.st_ino) {
      close(fd);
      return std::nullopt;
    }
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int reason = errno;
    if (reason == EWOULDBLOCK) {
      close(fd);
      return DeviceError{DeviceFault::InUse, AbsoluteClean(directory), {}};
    }
    // A file system without locks: written unlocked, and without clearing (a run there now
    // could not be told from a killed one).
    close(fd);
    held_.push_back({-1, st.st_dev, st.st_ino});
    return std::nullopt;
  }
  held_.push_back({fd, st.st_dev, st.st_ino});
  ClearStale(fd);
  return std::nullopt;
}

}  // namespace dotdrill::staging
