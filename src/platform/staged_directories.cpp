/*
 * Identifies a directory by device and inode and clears its stale temporaries the first time that
 * pair is seen, so two paths to one directory count as a single visit.
 */
#include "platform/staged_directories.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/staged_temporaries.h"

namespace dotdrill::staging {

std::optional<DeviceError> VisitedDirectories::Visit(const std::string& directory, const std::string& target,
                                                     dev_t& device, ino_t& inode) {
  const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    // A directory that may be written but not read cannot be listed; it is used as it is.
    struct stat st;
    // stat() needs no read permission on the directory itself, so its identity is still found; it
    // is not added to known_.
    if (errno == EACCES && stat(directory.c_str(), &st) == 0) {
      device = st.st_dev;
      inode = st.st_ino;
      return std::nullopt;
    }
    return ErrorFromErrno(DeviceFault::CannotCreate, target, errno);
  }
  struct stat st;
  if (fstat(fd, &st) != 0) {
    // Saved first, because close() may change errno.
    const int reason = errno;
    close(fd);
    return ErrorFromErrno(DeviceFault::CannotCreate, target, reason);
  }
  device = st.st_dev;
  inode = st.st_ino;
  bool seen = false;
  for (const Known& k : known_) seen = seen || (k.device == st.st_dev && k.inode == st.st_ino);
  if (!seen) {
    known_.push_back({st.st_dev, st.st_ino});
    ClearStale(fd);
  }
  close(fd);
  return std::nullopt;
}

}  // namespace dotdrill::staging
