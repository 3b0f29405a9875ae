#include "platform/output_place.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

namespace dotdrill {
namespace staging {

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// `path` made absolute and clean ("." and ".." and repeated slashes taken out by their spelling,
// without looking at the disk).
std::string AbsoluteClean(const std::string& path) {
  std::string whole = path;
  if (whole.empty() || whole[0] != '/') {
    char cwd[PATH_MAX];
    whole = std::string(getcwd(cwd, sizeof cwd) ? cwd : ".") + "/" + whole;
  }
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= whole.size()) {
    std::size_t slash = whole.find('/', start);
    if (slash == std::string::npos) slash = whole.size();
    const std::string part = whole.substr(start, slash - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = slash + 1;
  }
  std::string clean;
  for (const std::string& part : parts) clean += "/" + part;
  return clean.empty() ? "/" : clean;
}

namespace {

// Follows symbolic links at the end of `path` for as long as they lead somewhere, even to a file
// that does not exist yet: the path where the file is (or will be).
std::string FollowLinks(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::string target(PATH_MAX, '\0');
    const ssize_t n = readlink(path.c_str(), target.data(), target.size());
    if (n <= 0) return path;
    target.resize(static_cast<std::size_t>(n));
    path = target[0] == '/' ? target : DirectoryOf(path) + "/" + target;
  }
  return path;
}

// The descriptor number `clean` (absolute and clean) names as the process's own open file:
// /dev/stdin, /dev/stdout, /dev/stderr, /dev/fd/N, /proc/self/fd/N, /proc/thread-self/fd/N or
// /proc/PID/fd/N with this process's id; -1 for any other path.
int DescriptorNamed(const std::string& clean) {
  if (clean == "/dev/stdin") return 0;
  if (clean == "/dev/stdout") return 1;
  if (clean == "/dev/stderr") return 2;
  const std::string own = "/proc/" + std::to_string(static_cast<long>(getpid())) + "/fd/";
  for (const std::string& prefix : {std::string("/dev/fd/"), std::string("/proc/self/fd/"),
                                    std::string("/proc/thread-self/fd/"), own}) {
    if (clean.size() <= prefix.size() || clean.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string number = clean.substr(prefix.size());
    if (number.size() > 9 || number.find_first_not_of("0123456789") != std::string::npos) return -1;
    return std::stoi(number);
  }
  return -1;
}

// The open descriptor `path` leads to, through any symbolic links the user made to one of the
// names above; -1 when it leads to none, or to a descriptor that is not open.
int DescriptorOf(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    const int fd = DescriptorNamed(AbsoluteClean(path));
    if (fd >= 0) return fcntl(fd, F_GETFD) == -1 ? -1 : fd;
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return -1;
    std::string target(PATH_MAX, '\0');
    const ssize_t n = readlink(path.c_str(), target.data(), target.size());
    if (n <= 0) return -1;
    target.resize(static_cast<std::size_t>(n));
    path = target[0] == '/' ? target : DirectoryOf(path) + "/" + target;
  }
  return -1;
}

// The link at `link` (its lstat in `st`) would be followed by the kernel under its protection
// of shared folders: a link in a sticky folder that anyone may write (/tmp, a class folder) is
// followed only when it belongs to the caller or to the folder's owner. Applied whatever the
// system's setting (fs.protected_symlinks), since the staging follows links by hand.
bool MayFollow(const std::string& link, const struct stat& st) {
  struct stat folder;
  if (stat(DirectoryOf(link).c_str(), &folder) != 0) return true;  // then nothing is written there
  const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
  return !shared || st.st_uid == geteuid() || st.st_uid == folder.st_uid;
}

// The first link at the end of `path`, or in the chain of links it leads through, that may not
// be followed; empty when there is none.
std::string ForbiddenLink(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return {};
    if (!MayFollow(path, st)) return path;
    std::string target(PATH_MAX, '\0');
    const ssize_t n = readlink(path.c_str(), target.data(), target.size());
    if (n <= 0) return {};
    target.resize(static_cast<std::size_t>(n));
    path = target[0] == '/' ? target : DirectoryOf(path) + "/" + target;
  }
  return {};
}

}  // namespace

Resolved Resolve(const std::string& path) {
  Resolved r;
  r.path = path;
  // One of the process's own descriptors: written where it stands, whatever it is (a file the
  // shell opened, at its offset, a pipe, a terminal), never replaced by name.
  if (const int fd = DescriptorOf(path); fd >= 0 && fstat(fd, &r.st) == 0) {
    if (S_ISSOCK(r.st.st_mode) || S_ISDIR(r.st.st_mode)) {
      r.kind = Resolved::Kind::Unusable;
      r.unusable = S_ISDIR(r.st.st_mode) ? std::string(std::strerror(EISDIR)) : std::string("it is a socket, not a file");
      return r;
    }
    r.kind = Resolved::Kind::InPlace;
    r.descriptor = fd;
    return r;
  }
  if (const std::string link = ForbiddenLink(path); !link.empty()) {
    r.kind = Resolved::Kind::Forbidden;
    r.unusable = link == path ? "it is a link another user made in a shared folder"
                              : "it leads through " + link + ", a link another user made in a shared folder";
    return r;
  }
  if (NameOf(path).empty()) {
    r.kind = Resolved::Kind::Unusable;
    r.unusable = std::strerror(EISDIR);
    return r;
  }
  if (stat(path.c_str(), &r.st) != 0) {
    if (errno != ENOENT) {
      r.kind = Resolved::Kind::Failed;
      r.error = errno;
      return r;
    }
    r.kind = Resolved::Kind::Missing;  // or a link to a file yet to be made
    r.path = FollowLinks(path);
    return r;
  }
  if (S_ISREG(r.st.st_mode)) {
    r.kind = Resolved::Kind::Regular;
    struct stat link;
    if (lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
      // /dev/stdout and the like lead through /proc; realpath() reads those links right.
      char real[PATH_MAX];
      r.path = realpath(path.c_str(), real) ? std::string(real) : FollowLinks(path);
    }
    return r;
  }
  if (S_ISCHR(r.st.st_mode) || S_ISFIFO(r.st.st_mode)) {
    r.kind = Resolved::Kind::InPlace;
    return r;
  }
  r.kind = Resolved::Kind::Unusable;
  r.unusable = S_ISDIR(r.st.st_mode)    ? std::string(std::strerror(EISDIR))
               : S_ISSOCK(r.st.st_mode) ? std::string("it is a socket, not a file")
               : S_ISBLK(r.st.st_mode)  ? std::string("it is a block device, not a file")
                                        : std::string("it is not a file");
  return r;
}

}  // namespace staging

using staging::AbsoluteClean;
using staging::DirectoryOf;
using staging::NameOf;
using staging::Resolve;
using staging::Resolved;

bool OutputPlace::SameDirectory(const OutputPlace& other) const {
  if (exists && other.exists) return device == other.device && inode == other.inode;
  return !exists && !other.exists && directory == other.directory;
}

OutputPlace PlaceOf(const std::string& path) {
  const Resolved r = Resolve(path);
  OutputPlace place;
  if (r.kind == Resolved::Kind::InPlace) {
    place.directory = AbsoluteClean(path);
    place.exists = true;
    place.device = r.st.st_dev;
    place.inode = r.st.st_ino;
    return place;
  }
  place = DirectoryPlace(DirectoryOf(r.path));
  place.name = NameOf(r.path);
  return place;
}

OutputPlace DirectoryPlace(const std::string& directory) {
  OutputPlace place;
  place.directory = AbsoluteClean(directory);
  struct stat st;
  if (stat(directory.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    place.exists = true;
    place.device = st.st_dev;
    place.inode = st.st_ino;
  }
  return place;
}

}  // namespace dotdrill
