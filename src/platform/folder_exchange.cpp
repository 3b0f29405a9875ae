/*
 * Prepares a hidden folder that can trade names with an existing one, and clears away the old one
 * afterwards. MakeExchangeFolder does the checks that change nothing first, then creates the
 * folder and tries an exchange beside it. After ExchangeNames has swapped the two, the path it
 * returned names the earlier folder, and that is the path to give to RemoveExchangedOut.
 */
#include "platform/folder_exchange.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/kept_attributes.h"
#include "platform/output_place.h"
#include "platform/staged_temporaries.h"

namespace dotdrill::staging {
namespace {

// Whether every entry of the folder open as `fd` is a regular file `accepted` takes; closes fd.
bool HoldsOnly(int fd, const std::function<bool(std::string_view name)>& accepted) {
  // On success the DIR owns fd and closedir closes it; only on failure must it be closed here.
  DIR* dir = fdopendir(fd);
  if (!dir) {
    close(fd);
    return false;
  }
  // An empty folder passes.
  bool only = true;
  while (const dirent* e = readdir(dir)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    struct stat st;
    // Links are not followed, so a link to a regular file counts as something else and makes the
    // answer false.
    only = only && accepted(e->d_name) && fstatat(dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISREG(st.st_mode);
  }
  closedir(dir);
  return only;
}

}  // namespace

int ExchangeNames(const std::string& a, const std::string& b) {
#ifdef RENAME_EXCHANGE
  return renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0 ? 0 : errno;
#else
  // Reported like a failed exchange, so ExchangesNamesIn answers false.
  return ENOSYS;
#endif
}

bool ExchangesNamesIn(const std::string& directory) {
  const std::string a = TemporaryBeside(directory + "/"), b = TemporaryBeside(directory + "/");
  // O_EXCL makes open fail on an existing name, so the files unlinked below are ones created here.
  const int a_fd = open(a.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  const int b_fd = a_fd >= 0 ? open(b.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600) : -1;
  const bool exchanges = b_fd >= 0 && ExchangeNames(a, b) == 0;
  for (const auto& [fd, path] : {std::pair{a_fd, a}, std::pair{b_fd, b}}) {
    if (fd < 0) continue;
    close(fd);
    unlink(path.c_str());
  }
  return exchanges;
}

std::optional<std::string> MakeExchangeFolder(const std::string& folder,
                                              const std::function<bool(std::string_view name)>& accepted) {
  const std::string clean = AbsoluteClean(folder);
  struct stat st, here;
  // lstat sees a link as a link, so a folder reached through one in its last component is refused.
  if (clean == "/" || lstat(clean.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
  if (st.st_uid != geteuid() && geteuid() != 0) return std::nullopt;
  // Compared by device and inode, which holds however the path is spelled. A process working in
  // the folder would stay in the earlier one after the exchange.
  if (stat(".", &here) == 0 && here.st_dev == st.st_dev && here.st_ino == st.st_ino) return std::nullopt;
  const int fd = open(clean.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  // HoldsOnly closes fd whatever it answers.
  if (fd < 0 || !HoldsOnly(fd, accepted)) return std::nullopt;

  std::string made;
  for (;;) {
    made = TemporaryBeside(clean);
    if (mkdir(made.c_str(), 0700) == 0) break;
    // Only a name already taken is worth another try; any other error would come back.
    if (errno != EEXIST) return std::nullopt;
  }
  // Tried in the parent directory, because that is where the two names to be exchanged stand.
  const int made_fd = ExchangesNamesIn(DirectoryOf(clean)) ? open(made.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
  if (made_fd < 0) {
    rmdir(made.c_str());
    return std::nullopt;
  }
  // The folder is private (0700) until the earlier folder's attributes are applied through the
  // open descriptor.
  KeepAttributes(clean, st, made_fd);
  close(made_fd);
  return made;
}

void RemoveExchangedOut(const std::string& old, const std::function<bool(std::string_view name)>& accepted) {
  const int fd = open(old.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  if (DIR* dir = fdopendir(fd)) {
    while (const dirent* e = readdir(dir)) {
      struct stat st;
      // The entries "." and ".." are directories, so S_ISREG leaves them out without a check by
      // name.
      if (accepted(e->d_name) && fstatat(dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
        unlinkat(dirfd(dir), e->d_name, 0);
    }
    closedir(dir);
  } else {
    close(fd);
  }
  // rmdir fails on a folder that still holds something, so entries not accepted stay where they
  // are, with the folder.
  rmdir(old.c_str());
}

}  // namespace dotdrill::staging
