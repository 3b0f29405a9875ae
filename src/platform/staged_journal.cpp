// The journal of a one-by-one commit of pages: the hidden folder, the record written into it,
// and the steps carried forward (or back) from whatever point a run stopped at. Every step is
// decided by comparing inodes with the record, so that doing it again after a stop is harmless.
#include "platform/staged_journal.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "platform/staged_temporaries.h"
#include "platform/staged_turn.h"

namespace dotdrill::staging {
namespace {

// The record's name in the hidden folder: never a page's name, never a temporary name.
constexpr const char* kRecord = ".dotdrill-commit";
constexpr std::string_view kHeader = "dotdrill commit 1\n";
constexpr std::string_view kEnd = "end";
constexpr off_t kLongestRecord = 64 << 20;

// A descriptor closed when it goes.
struct Held {
  int fd = -1;
  explicit Held(int held) : fd(held) {}
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  ~Held() {
    if (fd >= 0) close(fd);
  }
};

// The inode of `name` in the folder open as `fd`, or 0 when there is nothing of that name.
ino_t InodeOf(int fd, const std::string& name, mode_t* kind = nullptr) {
  struct stat st;
  if (fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return 0;
  if (kind) *kind = st.st_mode & S_IFMT;
  return st.st_ino;
}

int Move(int from_fd, const std::string& name, int to_fd, unsigned flags) {
  return renameat2(from_fd, name.c_str(), to_fd, name.c_str(), flags) == 0 ? 0 : errno;
}

int SyncFolder(int fd) { return fsync(fd) == 0 || errno == EINVAL ? 0 : errno; }

// Every step of the record not yet done, done: each new page exchanged with the earlier one of
// its name (or moved in where there is none), then each earlier page that goes moved into the
// hidden folder. A new page no longer there and an earlier page no longer there are passed by.
std::optional<JournalFailure> Forward(int folder, int hidden, const std::vector<JournalStep>& steps) {
  for (const JournalStep& s : steps) {
    if (!s.put) continue;
    mode_t kind = 0;
    const ino_t there = InodeOf(folder, s.name, &kind);
    if (there == s.inode || InodeOf(hidden, s.name) != s.inode) continue;
    int reason = 0;
    if (there == 0)
      reason = Move(hidden, s.name, folder, RENAME_NOREPLACE);
    else
      reason = kind == S_IFDIR ? EISDIR : Move(hidden, s.name, folder, RENAME_EXCHANGE);
    if (reason) return JournalFailure{reason, s.name, true, {}};
  }
  for (const JournalStep& s : steps) {
    if (s.put || InodeOf(folder, s.name) != s.inode || InodeOf(hidden, s.name) != 0) continue;
    if (const int reason = Move(folder, s.name, hidden, RENAME_NOREPLACE)) return JournalFailure{reason, s.name, false, {}};
  }
  return std::nullopt;
}

// The steps undone, last first: each earlier page taken out is moved back where its name is
// still free, and each new page in place is exchanged back with the earlier one (or moved out).
void Back(int folder, int hidden, const std::vector<JournalStep>& steps) {
  for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
    const JournalStep& s = *it;
    if (s.put) {
      if (InodeOf(folder, s.name) != s.inode) continue;
      if (InodeOf(hidden, s.name) != 0)
        Move(hidden, s.name, folder, RENAME_EXCHANGE);
      else
        Move(folder, s.name, hidden, RENAME_NOREPLACE);
    } else if (InodeOf(hidden, s.name) == s.inode && InodeOf(folder, s.name) == 0) {
      Move(hidden, s.name, folder, RENAME_NOREPLACE);
    }
  }
}

// Removes the hidden folder `name` of `folder` with what the record names in it (the earlier
// pages after a commit, the new ones after a roll-back), then the record.
void RemoveHidden(int folder, const std::string& name, const std::vector<JournalStep>& steps) {
  {
    const Held hidden(openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (hidden.fd >= 0) {
      for (const JournalStep& s : steps) {
        mode_t kind = 0;
        if (InodeOf(hidden.fd, s.name, &kind) != 0 && kind != S_IFDIR) unlinkat(hidden.fd, s.name.c_str(), 0);
      }
      unlinkat(hidden.fd, kRecord, 0);
    }
  }
  unlinkat(folder, name.c_str(), AT_REMOVEDIR);
}

// Carries the record through in the folders open as `folder` and `hidden` (named `name`), or
// back where a step fails, and removes the hidden folder.
std::optional<JournalFailure> Carry(int folder, int hidden, const std::string& name,
                                    const std::vector<JournalStep>& steps) {
  std::optional<JournalFailure> failed = Forward(folder, hidden, steps);
  if (failed) Back(folder, hidden, steps);
  // The new names survive a power cut before the record goes.
  SyncFolder(folder);
  RemoveHidden(folder, name, steps);
  return failed;
}

std::string RecordText(const std::vector<JournalStep>& steps) {
  std::string text(kHeader);
  for (const JournalStep& s : steps) {
    text += s.put ? 'P' : 'D';
    text += std::to_string(static_cast<unsigned long long>(s.inode)) + ' ' + s.name;
    text += '\0';
  }
  text += kEnd;
  text += '\0';
  return text;
}

// The steps of a complete record; false for one cut short or not written by this program.
bool ReadRecord(int hidden, std::vector<JournalStep>& steps) {
  const Held fd(openat(hidden, kRecord, O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  struct stat st;
  if (fd.fd < 0 || fstat(fd.fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kLongestRecord) return false;
  std::string text(static_cast<std::size_t>(st.st_size), '\0');
  std::size_t got = 0;
  while (got < text.size()) {
    const ssize_t n = read(fd.fd, text.data() + got, text.size() - got);
    if (n <= 0) return false;
    got += static_cast<std::size_t>(n);
  }
  if (text.compare(0, kHeader.size(), kHeader) != 0) return false;
  for (std::size_t at = kHeader.size(); at < text.size();) {
    const std::size_t end = text.find('\0', at);
    if (end == std::string::npos) return false;
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    if (line == kEnd) return at == text.size();
    const std::size_t space = line.find(' ');
    if (line.size() < 4 || (line[0] != 'P' && line[0] != 'D') || space == std::string::npos || space == 1 ||
        line.find_first_not_of("0123456789", 1) != space)
      return false;
    const std::string name = line.substr(space + 1);
    if (name.empty() || name == "." || name == ".." || name == kRecord || name.find('/') != std::string::npos)
      return false;
    steps.push_back({name, static_cast<ino_t>(std::stoull(line.substr(1, space - 1))), line[0] == 'P'});
  }
  return false;
}

int WriteRecord(int hidden, const std::vector<JournalStep>& steps) {
  const std::string text = RecordText(steps);
  const Held fd(openat(hidden, kRecord, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  if (fd.fd < 0) return errno;
  for (std::size_t at = 0; at < text.size();) {
    const ssize_t n = write(fd.fd, text.data() + at, text.size() - at);
    if (n <= 0) return n < 0 ? errno : ENOSPC;
    at += static_cast<std::size_t>(n);
  }
  if (fsync(fd.fd) != 0 && errno != EINVAL) return errno;
  return SyncFolder(hidden);
}

// The hidden folder `name` of the folder open as `fd`, holding a complete record: taken over
// first, so that two runs finding it at once do not both carry it (the one whose rename fails
// leaves it to the other), then carried through.
void TakeOver(int fd, const std::string& name, const std::vector<JournalStep>& steps) {
  std::string mine;
  for (;;) {
    mine = TemporaryName();
    if (renameat2(fd, name.c_str(), fd, mine.c_str(), RENAME_NOREPLACE) == 0) break;
    if (errno != EEXIST) return;
  }
  const Held hidden(openat(fd, mine.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (hidden.fd >= 0) Carry(fd, hidden.fd, mine, steps);
}

// Every commit record in the folder open as `fd` that a run now gone left, carried through; the
// caller holds the folder's turn, so no live commit is exchanging pages there meanwhile.
void CarryGone(int fd) {
  for (const std::string& name : TemporaryNamesIn(fd)) {
    struct stat st;
    if (!LeftByGoneRun(fd, name, st) || !S_ISDIR(st.st_mode)) continue;
    std::vector<JournalStep> steps;
    {
      const Held hidden(openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
      if (hidden.fd < 0 || !ReadRecord(hidden.fd, steps)) continue;
    }
    TakeOver(fd, name, steps);
  }
}

// The earlier pages in the folder open as `fd` as they are now: every entry `earlier` accepts
// that is not among `names`. False with `failed` set when the folder cannot be read.
bool EarlierPages(int fd, const std::function<bool(std::string_view name)>& earlier,
                  const std::vector<std::string>& names, std::vector<std::string>& drops,
                  std::optional<JournalFailure>& failed) {
  DIR* dir = ListingOf(fd);
  if (!dir) {
    failed = JournalFailure{errno, names.empty() ? std::string() : names.front(), true, {}};
    return false;
  }
  const int reason = ForEachEntry(dir, [&](const std::string& name) {
    if (!earlier(name)) return true;
    bool written = false;
    for (const std::string& n : names) written = written || n == name;
    if (!written) drops.push_back(name);
    return true;
  });
  closedir(dir);
  if (reason) failed = JournalFailure{reason, names.empty() ? std::string() : names.front(), true, {}};
  return reason == 0;
}

}  // namespace

std::optional<JournalFailure> CommitThroughJournal(const std::string& folder_path,
                                                   const std::vector<std::string>& temporaries,
                                                   const std::vector<std::string>& names,
                                                   const std::vector<std::string>& given_drops,
                                                   const std::function<bool(std::string_view name)>& earlier) {
  // A failure of the journal itself is told as one of the first new page.
  const std::string first = names.empty() ? std::string() : names.front();
  const Held folder(open(folder_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.fd < 0) return JournalFailure{errno, first, true, {}};
  // One commit at a time exchanges pages in this folder; a commit that was killed on the way is
  // finished first, and only then are the earlier pages to take out known: the run before may
  // have left more or fewer than there were when this run began.
  CommitTurn turn;
  if (auto refused = CommitTurn::Take(folder.fd, folder_path, kTurnWait, turn))
    return JournalFailure{refused->reason, first, true, refused->text};
  CarryGone(folder.fd);
  std::vector<std::string> drops = given_drops;
  if (earlier) {
    drops.clear();
    std::optional<JournalFailure> unreadable;
    if (!EarlierPages(folder.fd, earlier, names, drops, unreadable)) return unreadable;
  }
  std::string name;
  for (;;) {
    name = TemporaryName();
    if (mkdirat(folder.fd, name.c_str(), 0700) == 0) break;
    if (errno != EEXIST) return JournalFailure{errno, first, true, {}};
  }
  const Held hidden(openat(folder.fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  std::vector<JournalStep> steps;
  // Until the record is complete nothing of the folder has moved: a failure only removes the
  // hidden folder with the new pages in it.
  auto give_up = [&](int reason, const std::string& what, bool put) {
    RemoveHidden(folder.fd, name, steps);
    return JournalFailure{reason, what, put, {}};
  };
  if (hidden.fd < 0) return give_up(errno, first, true);
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == kRecord) return give_up(EINVAL, names[i], true);
    if (renameat(AT_FDCWD, temporaries[i].c_str(), hidden.fd, names[i].c_str()) != 0)
      return give_up(errno, names[i], true);
    steps.push_back({names[i], InodeOf(hidden.fd, names[i]), true});
  }
  for (const std::string& drop : drops) {
    mode_t kind = 0;
    const ino_t inode = InodeOf(folder.fd, drop, &kind);
    if (inode == 0) continue;  // gone already
    if (kind == S_IFDIR) return give_up(EISDIR, drop, false);
    steps.push_back({drop, inode, false});
  }
  if (const int reason = SyncFolder(hidden.fd)) return give_up(reason, first, true);
  if (const int reason = WriteRecord(hidden.fd, steps)) return give_up(reason, first, true);
  return Carry(folder.fd, hidden.fd, name, steps);
}

bool RecoverJournal(int fd, const std::string& name) {
  {
    std::vector<JournalStep> steps;
    const Held hidden(openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (hidden.fd < 0 || !ReadRecord(hidden.fd, steps)) return false;
  }
  CommitTurn turn;
  if (!CommitTurn::Take(fd, ".", kTurnWait, turn)) CarryGone(fd);
  return true;
}

}  // namespace dotdrill::staging
