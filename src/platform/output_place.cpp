/*
 * Works out where an output path leads, without opening or changing a file. Resolve() classifies
 * the path with stat(), PlaceOf() turns the result into a directory and a name, and
 * DirectoryPlace() adds the directory's device and inode where it exists, which SameDirectory()
 * compares. The answers hold for the disk as it was at the time of the call.
 */
#include "platform/output_place.h"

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
    // A ".." takes back the part before it and is dropped at the root: "/a/b/../c" becomes "/a/c",
    // and "/../c" becomes "/c".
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
  // Links that lead in a circle would keep this going for ever; after 40 hops the path reached so
  // far is returned.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::string target(PATH_MAX, '\0');
    const ssize_t n = readlink(path.c_str(), target.data(), target.size());
    if (n <= 0) return path;
    target.resize(static_cast<std::size_t>(n));
    // A relative target counts from the link's own directory, not the working one: "/a/link" to
    // "b/f" gives "/a/b/f".
    path = target[0] == '/' ? target : DirectoryOf(path) + "/" + target;
  }
  return path;
}

}  // namespace

Resolved Resolve(const std::string& path) {
  Resolved r;
  r.path = path;
  // An empty path or one ending in a slash has no file name, so it is refused before the disk is
  // asked.
  if (NameOf(path).empty()) {
    r.kind = Resolved::Kind::Unusable;
    r.unusable = std::strerror(EISDIR);
    return r;
  }
  if (stat(path.c_str(), &r.st) != 0) {
    // Only ENOENT leaves a file to be created; other errors, such as a directory that may not be
    // searched, keep their errno for the caller.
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
  // A directory that exists and one that does not are different, even when spelled alike.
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
  // For Failed and Unusable, r.path is still the path as given, so the place comes from its
  // spelling and the error is not passed on.
  place = DirectoryPlace(DirectoryOf(r.path));
  place.name = NameOf(r.path);
  return place;
}

OutputPlace DirectoryPlace(const std::string& directory) {
  OutputPlace place;
  place.directory = AbsoluteClean(directory);
  struct stat st;
  // stat() follows links, so a link to a directory gets the identity of the directory itself.
  if (stat(directory.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    place.exists = true;
    place.device = st.st_dev;
    place.inode = st.st_ino;
  }
  return place;
}

}  // namespace dotdrill
