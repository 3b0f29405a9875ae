/*
 * Copies ownership, extended attributes and mode from a path onto an open descriptor as far as the
 * system allows, reporting no failure to the caller.
 */
#include "platform/kept_attributes.h"

#include <sys/xattr.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace dotdrill::staging {
namespace {

// Each attribute the process may not set (another's security label, a trusted attribute) is
// left out.
void CopyExtendedAttributes(const std::string& path, int fd) {
  const ssize_t size = listxattr(path.c_str(), nullptr, 0);
  if (size <= 0) return;
  std::vector<char> names(static_cast<std::size_t>(size));
  // A list that grew since its size was asked for no longer fits, so the call fails and no
  // attribute is copied.
  const ssize_t listed = listxattr(path.c_str(), names.data(), names.size());
  if (listed <= 0) return;
  // The names lie end to end, each closed by a zero byte: "user.a" and "user.b" fill 14 bytes and
  // start at 0 and 7.
  for (std::size_t at = 0; at < static_cast<std::size_t>(listed);) {
    const char* name = names.data() + at;
    at += std::strlen(name) + 1;
    const ssize_t length = getxattr(path.c_str(), name, nullptr, 0);
    if (length < 0) continue;
    std::vector<char> value(static_cast<std::size_t>(length));
    const ssize_t got = getxattr(path.c_str(), name, value.data(), value.size());
    if (got >= 0) fsetxattr(fd, name, value.data(), static_cast<std::size_t>(got), 0);
  }
}

}  // namespace

void KeepAttributes(const std::string& earlier, const struct stat& st, int fd) {
  if (fchown(fd, st.st_uid, st.st_gid) != 0 && fchown(fd, static_cast<uid_t>(-1), st.st_gid) != 0) {
  }
  CopyExtendedAttributes(earlier, fd);
  fchmod(fd, st.st_mode & 07777);
}

}  // namespace dotdrill::staging
