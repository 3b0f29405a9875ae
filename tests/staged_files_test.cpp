// The staging of a run's files: what each kind of existing target becomes (replaced, written in
// place, refused), places compared by directory identity, runs side by side in one directory,
// the temporaries of killed runs cleared by the next run there and nothing else, a new directory
// that appears only at the commit, the earlier files removed with the commit, and the signals
// that remove an unfinished run's temporaries.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "file_system_fixture.h"
#include "platform/interrupt_cleanup.h"
#include "platform/staged_files.h"
#include "platform/staged_turn.h"

namespace dotdrill {
namespace {

namespace fs = std::filesystem;
using filetest::Entries;
using filetest::IsKind;
using filetest::ReadText;
using filetest::WriteText;

// Stages `path`, writes `text` into it and closes it; the staging error, if any.
std::optional<DeviceError> StageText(StagedFiles& staged, const std::string& path, const std::string& text) {
  const StagedFiles::Staged s = staged.Stage(path);
  if (s.error) return s.error;
  const bool written = write(s.fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  close(s.fd);
  EXPECT_TRUE(written) << path;
  return std::nullopt;
}

// A process id that no process has now: a child that has ended and been waited for.
pid_t DeadPid() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

// Runs `body` in a child process, as the unprivileged user "nobody" when the test runs as root,
// and returns its exit status (-1 when it did not exit).
int InChildAsAnotherUser(const std::function<int()>& body) {
  const pid_t child = fork();
  if (child == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
    _exit(body());
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class StagedFilesTest : public filetest::ScratchDirectoryTest {
 protected:
  StagedFilesTest() : ScratchDirectoryTest("staged_files") {}
};

// --- What an existing target becomes ---------------------------------------------------------

enum class Becomes { Replaced, WrittenInPlace, Refused };

struct TargetRow {
  const char* name;
  void (*make)();                 // makes "out" (and what it needs) in the current directory
  Becomes becomes;
  const char* reason;             // Refused: part of the reason
  std::set<std::string> after;    // the directory's names after the commit
  void (*check)();                // what "out" is after the commit
};

void PrintTo(const TargetRow& row, std::ostream* os) { *os << row.name; }

void MakeNothing() {}
void MakeFile() { WriteText("out", "old"); }
void MakeLinkToFile() {
  WriteText("real", "old");
  ASSERT_EQ(symlink("real", "out"), 0);
}
void MakeDanglingLink() { ASSERT_EQ(symlink("made", "out"), 0); }
void MakeLinkChain() {
  WriteText("real", "old");
  ASSERT_EQ(symlink("real", "middle"), 0);
  ASSERT_EQ(symlink("middle", "out"), 0);
}
void MakeFifo() { filetest::MakeFifo("out"); }
void MakeCharacterDevice() { filetest::MakeCharacterDevice("out", "null", 3); }
void MakeSocket() { filetest::MakeSocket("out"); }
void MakeDirectory() { filetest::MakeDirectory("out"); }
void MakeLinkToDirectory() {
  ASSERT_EQ(mkdir("real", 0755), 0);
  ASSERT_EQ(symlink("real", "out"), 0);
}

void OutHoldsNew() {
  EXPECT_TRUE(IsKind("out", S_IFREG));
  EXPECT_EQ(ReadText("out"), "new");
}
void LinkStaysAndRealHoldsNew() {
  EXPECT_TRUE(IsKind("out", S_IFLNK));
  EXPECT_TRUE(IsKind("real", S_IFREG));
  EXPECT_EQ(ReadText("real"), "new");
}
void DanglingLinkLedToTheNewFile() {
  EXPECT_TRUE(IsKind("out", S_IFLNK));
  EXPECT_EQ(ReadText("made"), "new");
}
void StillAFifo() { EXPECT_TRUE(IsKind("out", S_IFIFO)); }
void StillACharacterDevice() { EXPECT_TRUE(IsKind("out", S_IFCHR, /*follow=*/true)); }
void StillASocket() { EXPECT_TRUE(IsKind("out", S_IFSOCK)); }
void StillADirectory() { EXPECT_TRUE(IsKind("out", S_IFDIR, /*follow=*/true)); }

class StagedTargetTest : public StagedFilesTest, public ::testing::WithParamInterface<TargetRow> {};

TEST_P(StagedTargetTest, BecomesWhatItsKindAllows) {
  const TargetRow& row = GetParam();
  row.make();
  // A FIFO is written in place: it needs a reader, here one that does not wait for a writer.
  const int reader = row.make == MakeFifo ? open("out", O_RDONLY | O_NONBLOCK) : -1;
  {
    StagedFiles staged;
    const StagedFiles::Staged s = staged.Stage("out");
    if (row.becomes == Becomes::Refused) {
      ASSERT_TRUE(s.error);
      EXPECT_EQ(s.error->fault, DeviceFault::UnusableTarget) << *s.error;
      EXPECT_EQ(s.error->target, "out");
      EXPECT_NE(s.error->reason.find(row.reason), std::string::npos) << *s.error;
    } else {
      ASSERT_FALSE(s.error) << *s.error;
      ASSERT_EQ(write(s.fd, "new", 3), 3);
      close(s.fd);
      ASSERT_FALSE(staged.Commit());
    }
  }
  if (reader >= 0) {
    char got[8] = {};
    EXPECT_EQ(read(reader, got, sizeof got), 3);
    EXPECT_STREQ(got, "new");
    close(reader);
  }
  row.check();
  EXPECT_EQ(Entries(), row.after);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, StagedTargetTest,
    ::testing::Values(TargetRow{"Missing", MakeNothing, Becomes::Replaced, "", {"out"}, OutHoldsNew},
                      TargetRow{"RegularFile", MakeFile, Becomes::Replaced, "", {"out"}, OutHoldsNew},
                      TargetRow{"LinkToFile", MakeLinkToFile, Becomes::Replaced, "", {"out", "real"},
                                LinkStaysAndRealHoldsNew},
                      TargetRow{"LinkToLinkToFile", MakeLinkChain, Becomes::Replaced, "", {"middle", "out", "real"},
                                LinkStaysAndRealHoldsNew},
                      TargetRow{"DanglingLink", MakeDanglingLink, Becomes::Replaced, "", {"made", "out"},
                                DanglingLinkLedToTheNewFile},
                      TargetRow{"Fifo", MakeFifo, Becomes::WrittenInPlace, "", {"out"}, StillAFifo},
                      TargetRow{"CharacterDevice", MakeCharacterDevice, Becomes::WrittenInPlace, "", {"out"},
                                StillACharacterDevice},
                      TargetRow{"Socket", MakeSocket, Becomes::Refused, "socket", {"out"}, StillASocket},
                      TargetRow{"Directory", MakeDirectory, Becomes::Refused, "Is a directory", {"out"},
                                StillADirectory},
                      TargetRow{"LinkToDirectory", MakeLinkToDirectory, Becomes::Refused, "Is a directory",
                                {"out", "real"}, StillADirectory}),
    [](const ::testing::TestParamInfo<TargetRow>& info) { return std::string(info.param.name); });

TEST_F(StagedFilesTest, ReplacedFileKeepsItsModeAndOneTheUserMayNotWriteIsRefused) {
  WriteText("shared.pdf", "old");
  ASSERT_EQ(chmod("shared.pdf", 0640), 0);
  WriteText("locked.pdf", "old");
  ASSERT_EQ(chmod("locked.pdf", 0444), 0);
  {
    StagedFiles staged;
    ASSERT_FALSE(StageText(staged, "shared.pdf", "new"));
    // Root may write any file: the read-only one is replaced too, and stays read-only.
    if (geteuid() == 0) {
      ASSERT_FALSE(StageText(staged, "locked.pdf", "new"));
    }
    ASSERT_FALSE(staged.Commit());
  }
  struct stat st;
  ASSERT_EQ(stat("shared.pdf", &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(ReadText("shared.pdf"), "new");
  ASSERT_EQ(stat("locked.pdf", &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0444u);
  EXPECT_EQ(ReadText("locked.pdf"), geteuid() == 0 ? "new" : "old");

  // A user who may not write it (another user than root, here): refused with the system's reason,
  // before anything is written.
  WriteText("theirs.pdf", "theirs");
  ASSERT_EQ(chmod("theirs.pdf", 0444), 0);
  const int status = InChildAsAnotherUser([] {
    StagedFiles staged;
    const StagedFiles::Staged s = staged.Stage("theirs.pdf");
    return s.error && s.error->fault == DeviceFault::CannotWrite && s.error->reason == "Permission denied" ? 0 : 1;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadText("theirs.pdf"), "theirs");
  EXPECT_EQ(Entries(), (std::set<std::string>{"locked.pdf", "shared.pdf", "theirs.pdf"}));
}

// The replacement keeps the earlier file's extended attributes, its access control list among
// them (an entry granting "nobody" read access, in the kernel's own encoding).
TEST_F(StagedFilesTest, ReplacedFileKeepsItsExtendedAttributes) {
  WriteText("shared.pdf", "old");
  ASSERT_EQ(chmod("shared.pdf", 0640), 0);
  if (setxattr("shared.pdf", "user.note", "for class 3", 11, 0) != 0)
    GTEST_SKIP() << "no extended attributes here: " << std::strerror(errno);
  struct AclEntry {
    std::uint16_t tag, perm;
    std::uint32_t id;
  };
  struct Acl {
    std::uint32_t version = 2;
    AclEntry entries[5] = {{0x01, 6, ~0u}, {0x02, 4, 65534}, {0x04, 4, ~0u}, {0x10, 4, ~0u}, {0x20, 0, ~0u}};
  } acl;
  const bool with_acl = setxattr("shared.pdf", "system.posix_acl_access", &acl, sizeof acl, 0) == 0;
  {
    StagedFiles staged;
    ASSERT_FALSE(StageText(staged, "shared.pdf", "new"));
    ASSERT_FALSE(staged.Commit());
  }
  EXPECT_EQ(ReadText("shared.pdf"), "new");
  char note[32] = {};
  EXPECT_EQ(getxattr("shared.pdf", "user.note", note, sizeof note), 11);
  EXPECT_STREQ(note, "for class 3");
  if (with_acl) {
    Acl kept;
    ASSERT_EQ(getxattr("shared.pdf", "system.posix_acl_access", &kept, sizeof kept), static_cast<ssize_t>(sizeof acl));
    EXPECT_EQ(std::memcmp(&kept, &acl, sizeof acl), 0);
  }
  struct stat st;
  ASSERT_EQ(stat("shared.pdf", &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// --- Links in shared folders -----------------------------------------------------------------

struct SharedLinkRow {
  const char* name;
  const char* link_to;  // where shared/sheet.pdf leads, from inside the shared folder
  bool another_users;   // shared/sheet.pdf belongs to another user than the run's and the folder's
  bool refused;
};

void PrintTo(const SharedLinkRow& row, std::ostream* os) { *os << row.name; }

class SharedFolderLinkTest : public StagedFilesTest, public ::testing::WithParamInterface<SharedLinkRow> {};

// In a sticky folder anyone may write, a link is followed only when it belongs to the run's user
// or to the folder's owner, as the kernel follows links there; otherwise nothing is written, and
// the reason says why.
TEST_P(SharedFolderLinkTest, IsFollowedOnlyAsTheKernelWould) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to make another user's link";
  const SharedLinkRow& row = GetParam();
  ASSERT_EQ(mkdir("shared", 0777), 0);
  ASSERT_EQ(chmod("shared", 01777), 0);
  WriteText("important.conf", "root's settings");
  ASSERT_EQ(chmod("important.conf", 0600), 0);
  // Another user's link on to the file, for a chain to lead through.
  ASSERT_EQ(symlink("../important.conf", "shared/next.pdf"), 0);
  ASSERT_EQ(lchown("shared/next.pdf", 65534, 65534), 0);
  ASSERT_EQ(symlink(row.link_to, "shared/sheet.pdf"), 0);
  if (row.another_users) {
    ASSERT_EQ(lchown("shared/sheet.pdf", 65534, 65534), 0);
  }
  StagedFiles staged;
  const StagedFiles::Staged s = staged.Stage("shared/sheet.pdf");
  if (row.refused) {
    ASSERT_TRUE(s.error);
    EXPECT_EQ(s.error->fault, DeviceFault::CannotWrite) << *s.error;
    EXPECT_NE(s.error->reason.find("a link another user made in a shared folder"), std::string::npos) << *s.error;
    EXPECT_TRUE(staged.Reserve("shared/sheet.pdf"));
  } else {
    ASSERT_FALSE(s.error) << *s.error;
    ASSERT_EQ(write(s.fd, "new", 3), 3);
    close(s.fd);
    ASSERT_FALSE(staged.Commit());
  }
  EXPECT_EQ(ReadText("important.conf"), row.refused ? "root's settings" : "new");
  EXPECT_EQ(Entries(), (std::set<std::string>{"important.conf", "shared"}));
  EXPECT_EQ(Entries("shared"), (std::set<std::string>{"next.pdf", "sheet.pdf"}));
}

INSTANTIATE_TEST_SUITE_P(
    Links, SharedFolderLinkTest,
    ::testing::Values(SharedLinkRow{"AnotherUsersLinkToAFile", "../important.conf", true, true},
                      SharedLinkRow{"AnotherUsersDanglingLink", "../made.pdf", true, true},
                      SharedLinkRow{"OwnLinkOnThroughAnotherUsers", "next.pdf", false, true},
                      SharedLinkRow{"OwnLink", "../important.conf", false, false}),
    [](const ::testing::TestParamInfo<SharedLinkRow>& info) { return std::string(info.param.name); });

// --- Reasons that name what refuses --------------------------------------------------------

struct RefusalRow {
  const char* name;
  void (*make)();
  const char* output;
  bool pages;               // the output is a directory of pages (MakeDirectory) rather than a file
  const char* names;        // what the error names: relative to the test's directory
  bool absolute;            // ... and made absolute, as a folder is named
  const char* reason;
};

void PrintTo(const RefusalRow& row, std::ostream* os) { *os << row.name; }

// A folder no one but root may write, holding a file everyone may write.
void MakeClosedFolderWithOpenFile() {
  ASSERT_EQ(mkdir("closed", 0777), 0);
  WriteText("closed/open.pdf", "earlier");
  ASSERT_EQ(chmod("closed/open.pdf", 0666), 0);
  ASSERT_EQ(chmod("closed", 0555), 0);
}
void MakeReadOnlyFile() {
  WriteText("locked.pdf", "earlier");
  ASSERT_EQ(chmod("locked.pdf", 0444), 0);
}
void MakeLinkToNothing() { ASSERT_EQ(symlink("nowhere", "pages"), 0); }

class RefusalReasonTest : public StagedFilesTest, public ::testing::WithParamInterface<RefusalRow> {};

// Checked before anything is made (Reserve) and when the run makes it, as a user who is not
// root: the folder is named when the folder refuses, the file when the file does.
TEST_P(RefusalReasonTest, NamesWhatRefuses) {
  const RefusalRow& row = GetParam();
  row.make();
  const std::string names = row.absolute ? dir_ + "/" + row.names : std::string(row.names);
  const int status = InChildAsAnotherUser([&] {
    StagedFiles staged;
    const auto reserved = row.pages ? staged.ReserveDirectory(row.output) : staged.Reserve(row.output);
    const auto made = row.pages ? staged.MakeDirectory(row.output) : staged.Stage(row.output).error;
    for (const auto& error : {reserved, made}) {
      if (!error) return 2;
      if (error->target != names) return 3;
      if (error->reason.find(row.reason) == std::string::npos) return 4;
    }
    return 0;
  });
  EXPECT_EQ(status, 0) << "2: not refused, 3: names something else, 4: another reason";
  chmod("closed", 0755);
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, RefusalReasonTest,
    ::testing::Values(
        RefusalRow{"OpenFileInAClosedFolder", MakeClosedFolderWithOpenFile, "closed/open.pdf", false, "closed", true,
                   "Permission denied"},
        RefusalRow{"NewFileInAClosedFolder", MakeClosedFolderWithOpenFile, "closed/new.pdf", false, "closed", true,
                   "Permission denied"},
        RefusalRow{"PagesInAClosedFolder", MakeClosedFolderWithOpenFile, "closed/pages", true, "closed", true,
                   "Permission denied"},
        RefusalRow{"ReadOnlyFile", MakeReadOnlyFile, "locked.pdf", false, "locked.pdf", false, "Permission denied"},
        RefusalRow{"PagesAtALinkToNothing", MakeLinkToNothing, "pages", true, "pages", false, "a link to nothing"}),
    [](const ::testing::TestParamInfo<RefusalRow>& info) { return std::string(info.param.name); });

// --- One place, many spellings ---------------------------------------------------------------

struct PlaceRow {
  const char* name;
  void (*make)();
  const char *a, *b;
  bool same;
};

void PrintTo(const PlaceRow& row, std::ostream* os) { *os << row.name; }

void MakeSubdirectory() { ASSERT_EQ(mkdir("sub", 0755), 0); }
void MakeLinkedDirectory() {
  ASSERT_EQ(mkdir("real", 0755), 0);
  ASSERT_EQ(symlink("real", "link"), 0);
}
void MakeLinkToExistingFile() {
  WriteText("x.pdf", "x");
  ASSERT_EQ(symlink("x.pdf", "l.pdf"), 0);
}
void MakeLinkToMissingFile() { ASSERT_EQ(symlink("x.pdf", "l.pdf"), 0); }
void MakeHardLink() {
  WriteText("x.pdf", "x");
  ASSERT_EQ(link("x.pdf", "h.pdf"), 0);
}
void MakeLinkToNull() { ASSERT_EQ(symlink("/dev/null", "null"), 0); }

class OutputPlaceTest : public StagedFilesTest, public ::testing::WithParamInterface<PlaceRow> {};

TEST_P(OutputPlaceTest, ComparesByTheDirectorysIdentityAndTheName) {
  GetParam().make();
  EXPECT_EQ(PlaceOf(GetParam().a) == PlaceOf(GetParam().b), GetParam().same);
}

INSTANTIATE_TEST_SUITE_P(
    Places, OutputPlaceTest,
    ::testing::Values(PlaceRow{"AnotherSpelling", MakeSubdirectory, "x.pdf", "./sub/../x.pdf", true},
                      PlaceRow{"LinkedDirectoryBeforeTheFileExists", MakeLinkedDirectory, "link/x.pdf", "real/x.pdf", true},
                      PlaceRow{"LinkToTheFile", MakeLinkToExistingFile, "l.pdf", "x.pdf", true},
                      PlaceRow{"LinkToAFileYetToBeMade", MakeLinkToMissingFile, "l.pdf", "x.pdf", true},
                      PlaceRow{"MissingDirectoryBySpelling", MakeNothing, "new/x.pdf", "new/./x.pdf", true},
                      PlaceRow{"DeviceThroughALink", MakeLinkToNull, "null", "/dev/null", true},
                      PlaceRow{"AnotherName", MakeLinkedDirectory, "link/x.pdf", "real/y.pdf", false},
                      // Two names of one file are replaced each on its own: nothing is lost.
                      PlaceRow{"NamesOfOneFile", MakeHardLink, "x.pdf", "h.pdf", false},
                      PlaceRow{"OtherMissingDirectory", MakeNothing, "new/x.pdf", "old/x.pdf", false}),
    [](const ::testing::TestParamInfo<PlaceRow>& info) { return std::string(info.param.name); });

TEST_F(StagedFilesTest, OneRunNamingAPlaceTwiceIsRefused) {
  MakeLinkedDirectory();
  StagedFiles staged;
  ASSERT_FALSE(StageText(staged, "real/x.pdf", "first"));
  const StagedFiles::Staged again = staged.Stage("link/x.pdf");
  ASSERT_TRUE(again.error);
  EXPECT_EQ(again.error->fault, DeviceFault::UnusableTarget);
}

// --- Runs side by side ------------------------------------------------------------------------

// Whether `name` is one of the staging's hidden temporaries.
bool IsTemporary(const std::string& name) { return name.rfind(".dotdrill-", 0) == 0; }

// Runs into one directory never refuse each other, whatever name of the directory they use;
// two into one file leave one whole file, the last commit's.
TEST_F(StagedFilesTest, RunsIntoOneDirectoryGoSideBySide) {
  MakeLinkedDirectory();
  StagedFiles first, second, third;
  ASSERT_FALSE(StageText(first, "real/a.pdf", "a"));
  ASSERT_FALSE(StageText(second, "link/b.pdf", "b"));
  ASSERT_FALSE(second.MakeDirectory("link/pages"));
  ASSERT_FALSE(StageText(third, "real/a.pdf", "a of the third run"));
  ASSERT_FALSE(third.Commit());
  ASSERT_FALSE(second.Commit());
  ASSERT_FALSE(first.Commit());
  EXPECT_EQ(Entries("real"), (std::set<std::string>{"a.pdf", "b.pdf", "pages"}));
  EXPECT_EQ(ReadText("real/a.pdf"), "a");
  EXPECT_EQ(ReadText("real/b.pdf"), "b");
}

// An earlier file that another run's commit takes out while this run looks at it (a page it
// moves into its hidden folder, one it renames aside) is a file this run makes anew, never a
// failure: here the name comes and goes all the time while runs reserve and stage it, and each
// of them can still write it and commit it.
TEST_F(StagedFilesTest, EarlierFileTakenOutMeanwhileIsMadeAnew) {
  ASSERT_EQ(mkdir("sub", 0755), 0);
  WriteText("sub/page-001.png", "earlier");
  std::atomic<bool> stop{false};
  std::thread other_run([&stop] {
    while (!stop.load()) {
      if (rename("sub/page-001.png", "sub/aside") == 0) rename("sub/aside", "sub/page-001.png");
    }
  });
  std::optional<DeviceError> failed;
  int attempts = 0;
  for (; attempts < 10000 && !failed; ++attempts) {
    StagedFiles staged;
    failed = staged.Reserve("sub/page-001.png");
    if (!failed) failed = StageText(staged, "sub/page-001.png", "new");
  }
  stop.store(true);
  other_run.join();
  EXPECT_FALSE(failed) << "attempt " << attempts << ": " << failed->target << ": " << failed->reason;
  // With the name left alone again, a run commits its file in place of the earlier one.
  StagedFiles staged;
  ASSERT_FALSE(StageText(staged, "sub/page-001.png", "new"));
  ASSERT_FALSE(staged.Commit());
  EXPECT_EQ(ReadText("sub/page-001.png"), "new");
  EXPECT_EQ(Entries("sub"), (std::set<std::string>{"page-001.png"}));
}

// Reserving finds what staging would refuse and creates nothing.
TEST_F(StagedFilesTest, ReserveFindsAnUnusablePlaceWithoutCreatingAnything) {
  WriteText("blocker", "a file where a directory is needed");
  ASSERT_EQ(mkdir("sub", 0777), 0);
  StagedFiles run;
  const auto through_file = run.Reserve("blocker/a.pdf");
  ASSERT_TRUE(through_file);
  EXPECT_EQ(through_file->reason, std::strerror(ENOTDIR));
  const auto directory = run.Reserve("sub");
  ASSERT_TRUE(directory);
  EXPECT_EQ(directory->fault, DeviceFault::UnusableTarget);
  const auto pages_in_file = run.ReserveDirectory("blocker/pages");
  ASSERT_TRUE(pages_in_file);
  EXPECT_EQ(pages_in_file->reason, std::strerror(ENOTDIR));

  EXPECT_FALSE(run.Reserve("sub/a.pdf"));
  EXPECT_FALSE(run.ReserveDirectory("new/pages"));
  EXPECT_EQ(Entries(), (std::set<std::string>{"blocker", "sub"}));
  EXPECT_EQ(Entries("sub"), std::set<std::string>{});
  ASSERT_FALSE(StageText(run, "sub/a.pdf", "a"));
  ASSERT_FALSE(run.Commit());
  EXPECT_EQ(Entries("sub"), std::set<std::string>{"a.pdf"});
}

// A final name of 255 bytes, the most a name may have, still has a temporary beside it.
TEST_F(StagedFilesTest, LongestFileNameIsWritten) {
  const std::string name = std::string(251, 'n') + ".pdf";
  StagedFiles staged;
  ASSERT_FALSE(StageText(staged, name, "new"));
  ASSERT_FALSE(staged.Commit());
  EXPECT_EQ(Entries(), std::set<std::string>{name});
}

// The next run into a directory removes what a killed run of the same user left there, and
// nothing else: no look-alike of the user's, no live run's, no other user's, never by renaming.
TEST_F(StagedFilesTest, KilledRunsTemporariesAreClearedAndNothingElse) {
  const std::string dead = std::to_string(DeadPid());
  const std::string living = std::to_string(getppid());  // the process that started this test
  const std::string random = "0123456789abcdef";
  WriteText(".dotdrill-" + dead + "-" + random, "half a new file");
  ASSERT_EQ(mkdir((".dotdrill-" + dead + "-fedcba9876543210").c_str(), 0755), 0);
  ASSERT_EQ(mkdir((".dotdrill-" + dead + "-fedcba9876543210/inner").c_str(), 0755), 0);
  WriteText(".dotdrill-" + dead + "-fedcba9876543210/inner/page-001.png", "page");
  const std::set<std::string> users = {
      // Date-stamped backups and a directory of photos that look like a program's temporaries.
      ".bashrc.earlier-2023-12", ".notes.earlier-2022-05", ".photos.dotdrill-2021-07",
      ".dotdrill-" + dead + "-0",                // no random part
      ".dotdrill-" + dead + "-0123456789ABCDEF",  // not as the program writes it
      ".dotdrill-" + living + "-" + random,      // a run that is still going
  };
  for (const std::string& name : users)
    if (name != ".photos.dotdrill-2021-07") WriteText(name, "the user's");
  ASSERT_EQ(mkdir(".photos.dotdrill-2021-07", 0755), 0);
  WriteText(".photos.dotdrill-2021-07/img1.jpg", "photo");
  std::set<std::string> expected = users;
  expected.insert("new.pdf");
  const std::string theirs = ".dotdrill-" + dead + "-aaaaaaaaaaaaaaaa";
  if (geteuid() == 0) {  // another user's temporary is theirs to clear
    WriteText(theirs, "another user's");
    ASSERT_EQ(chown(theirs.c_str(), 65534, 65534), 0);
    expected.insert(theirs);
  }
  {
    StagedFiles staged;
    ASSERT_FALSE(StageText(staged, "new.pdf", "new"));
    ASSERT_FALSE(staged.Commit());
  }
  EXPECT_EQ(Entries(), expected);
  EXPECT_EQ(ReadText(".bashrc.earlier-2023-12"), "the user's");
  EXPECT_EQ(ReadText(".photos.dotdrill-2021-07/img1.jpg"), "photo");
}

// --- Directories and earlier files -----------------------------------------------------------

TEST_F(StagedFilesTest, NewDirectoryAppearsOnlyAtTheCommit) {
  {
    StagedFiles abandoned;
    ASSERT_FALSE(abandoned.MakeDirectory("out/a/pages"));
    ASSERT_FALSE(StageText(abandoned, "out/a/pages/page-001.png", "page"));
    EXPECT_FALSE(fs::exists("out"));
    ASSERT_EQ(Entries().size(), 1u);
    EXPECT_TRUE(IsTemporary(*Entries().begin())) << *Entries().begin();
  }
  EXPECT_EQ(Entries(), std::set<std::string>{}) << "an abandoned run leaves no directory";

  StagedFiles staged;
  ASSERT_FALSE(staged.MakeDirectory("out/a/pages"));
  ASSERT_FALSE(StageText(staged, "out/a/pages/page-001.png", "page"));
  ASSERT_FALSE(StageText(staged, "out/a/pages/../trace.txt", "trace"));
  ASSERT_FALSE(staged.Commit());
  EXPECT_EQ(Entries(), std::set<std::string>{"out"});
  EXPECT_EQ(Entries("out/a"), (std::set<std::string>{"pages", "trace.txt"}));
  EXPECT_EQ(Entries("out/a/pages"), std::set<std::string>{"page-001.png"});
  EXPECT_EQ(ReadText("out/a/pages/page-001.png"), "page");
}

struct SpellingRow {
  const char* name;
  const char* asked;  // the directory as a user might write it
  const char* made;   // the directory it is
};

void PrintTo(const SpellingRow& row, std::ostream* os) { *os << row.name; }

class NewDirectorySpellingTest : public StagedFilesTest, public ::testing::WithParamInterface<SpellingRow> {};

TEST_P(NewDirectorySpellingTest, IsMadeWhereItsSpellingSays) {
  StagedFiles staged;
  ASSERT_FALSE(staged.MakeDirectory(GetParam().asked));
  ASSERT_FALSE(StageText(staged, std::string(GetParam().asked) + "/page-001.png", "page"));
  ASSERT_FALSE(staged.Commit());
  EXPECT_EQ(ReadText(std::string(GetParam().made) + "/page-001.png"), "page");
  for (const std::string& name : Entries()) EXPECT_NE(name[0], '.') << name;
}

INSTANTIATE_TEST_SUITE_P(Spellings, NewDirectorySpellingTest,
                         ::testing::Values(SpellingRow{"TrailingSlash", "pages/", "pages"},
                                           SpellingRow{"RepeatedSlashes", "a//b///", "a/b"},
                                           SpellingRow{"Dot", "c/./d", "c/d"},
                                           SpellingRow{"DotDot", "e/../f", "f"}),
                         [](const ::testing::TestParamInfo<SpellingRow>& info) { return std::string(info.param.name); });

bool PageName(std::string_view name) { return name.rfind("page-", 0) == 0; }

TEST_F(StagedFilesTest, EarlierFilesGoWithTheCommit) {
  MakeSubdirectory();
  for (const char* name : {"sub/page-001.png", "sub/page-002.png", "sub/page-003.png", "sub/notes.txt"})
    WriteText(name, "earlier");
  StagedFiles staged;
  ASSERT_FALSE(staged.MakeDirectory("sub"));
  ASSERT_FALSE(StageText(staged, "sub/page-001.png", "new"));
  ASSERT_FALSE(staged.ClearOnCommit("sub", PageName));
  EXPECT_EQ(ReadText("sub/page-003.png"), "earlier") << "nothing goes before the commit";
  ASSERT_FALSE(staged.Commit());
  EXPECT_EQ(Entries("sub"), (std::set<std::string>{"notes.txt", "page-001.png"}));
  EXPECT_EQ(ReadText("sub/page-001.png"), "new");
}

// A folder holding only earlier pages is exchanged as a whole: two runs into it leave the set of
// the last commit, nothing of the other, and the folder keeps its mode and attributes.
TEST_F(StagedFilesTest, FolderOfPagesIsExchangedAsAWhole) {
  MakeSubdirectory();
  for (const char* name : {"sub/page-001.png", "sub/page-002.png", "sub/page-003.png"}) WriteText(name, "earlier");
  ASSERT_EQ(chmod("sub", 0750), 0);
  const bool tagged = setxattr("sub", "user.class", "3", 1, 0) == 0;
  struct stat before;
  ASSERT_EQ(stat("sub", &before), 0);
  StagedFiles first, second;
  ASSERT_FALSE(first.MakeDirectory("sub", PageName));
  ASSERT_FALSE(second.MakeDirectory("sub", PageName));
  ASSERT_FALSE(StageText(first, "sub/page-001.png", "first 1"));
  ASSERT_FALSE(StageText(first, "sub/page-002.png", "first 2"));
  ASSERT_EQ(symlink("sub", "link"), 0);
  ASSERT_FALSE(StageText(second, "link/page-001.png", "second 1"));  // by another name of the folder
  EXPECT_EQ(ReadText("sub/page-003.png"), "earlier") << "nothing changes before the commit";
  ASSERT_FALSE(first.Commit());
  EXPECT_EQ(Entries("sub"), (std::set<std::string>{"page-001.png", "page-002.png"}));
  EXPECT_EQ(ReadText("sub/page-002.png"), "first 2");
  ASSERT_FALSE(second.Commit());
  EXPECT_EQ(Entries("sub"), std::set<std::string>{"page-001.png"});
  EXPECT_EQ(ReadText("sub/page-001.png"), "second 1");
  EXPECT_EQ(Entries(), (std::set<std::string>{"link", "sub"})) << "the folders exchanged out are gone";
  struct stat after;
  ASSERT_EQ(stat("sub", &after), 0);
  EXPECT_NE(after.st_ino, before.st_ino) << "the folder was exchanged, not filled page by page";
  EXPECT_EQ(after.st_mode & 07777, 0750u);
  EXPECT_EQ(after.st_uid, before.st_uid);
  if (tagged) {
    char value[4] = {};
    EXPECT_EQ(getxattr("sub", "user.class", value, sizeof value), 1);
    EXPECT_STREQ(value, "3");
  }
}

// Two runs into one folder of pages that neither found there: the one that commits second puts
// its set in place of the first one's whole. Where the folder made meanwhile holds a file of
// someone's, the second run fails and leaves that folder as it is.
TEST_F(StagedFilesTest, NewFolderOfPagesMadeMeanwhileByAnotherRunIsReplacedWhole) {
  for (const bool users_file : {false, true}) {
    SCOPED_TRACE(users_file ? "the folder holds a file of the user's" : "the folder holds the other run's pages");
    std::optional<DeviceError> error;
    {
      StagedFiles first, second;
      ASSERT_FALSE(first.MakeDirectory("pages", PageName));
      ASSERT_FALSE(second.MakeDirectory("pages", PageName));
      ASSERT_FALSE(StageText(first, "pages/page-001.png", "first 1"));
      ASSERT_FALSE(StageText(first, "pages/page-002.png", "first 2"));
      ASSERT_FALSE(StageText(second, "pages/page-001.png", "second 1"));
      ASSERT_FALSE(first.Commit());
      if (users_file) WriteText("pages/notes.txt", "the user's");
      error = second.Commit();
    }
    if (users_file) {
      ASSERT_TRUE(error);
      EXPECT_EQ(error->reason, std::strerror(EEXIST));
      EXPECT_EQ(Entries("pages"), (std::set<std::string>{"notes.txt", "page-001.png", "page-002.png"}));
      EXPECT_EQ(ReadText("pages/page-001.png"), "first 1");
    } else {
      ASSERT_FALSE(error) << *error;
      EXPECT_EQ(Entries("pages"), std::set<std::string>{"page-001.png"});
      EXPECT_EQ(ReadText("pages/page-001.png"), "second 1");
    }
    EXPECT_EQ(Entries(), std::set<std::string>{"pages"}) << "nothing hidden is left beside it";
    fs::remove_all("pages");
  }
}

// A file staged into the folder before its pages (the trace, beside them) keeps the pages from
// being exchanged as a whole: the two end up in it together.
TEST_F(StagedFilesTest, FileStagedInTheFolderFirstIsKeptWithThePages) {
  MakeSubdirectory();
  WriteText("sub/page-001.png", "earlier");
  WriteText("sub/page-002.png", "earlier");
  struct stat before;
  ASSERT_EQ(stat("sub", &before), 0);
  StagedFiles staged;
  ASSERT_FALSE(StageText(staged, "sub/notes.trace", "trace"));
  ASSERT_FALSE(staged.MakeDirectory("sub", PageName));
  ASSERT_FALSE(StageText(staged, "sub/page-001.png", "new"));
  ASSERT_FALSE(staged.ClearOnCommit("sub", PageName));
  ASSERT_FALSE(staged.Commit());
  EXPECT_EQ(Entries("sub"), (std::set<std::string>{"notes.trace", "page-001.png"}));
  EXPECT_EQ(ReadText("sub/notes.trace"), "trace");
  EXPECT_EQ(ReadText("sub/page-001.png"), "new");
  struct stat after;
  ASSERT_EQ(stat("sub", &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
}

// A folder of pages that holds the user's files too is filled page by page. A run killed at any
// moment of its commit leaves, once the next run has visited the folder, all the earlier pages
// or all the new ones, and the user's files, the folder's inode and mode as they were. The kills
// land at moments spread over the commit: after the Nth change the child makes in the folder.
TEST_F(StagedFilesTest, MixedFolderKilledInItsCommitEndsAllEarlierOrAllNew) {
  constexpr int kEarlier = 60, kNew = 40;
  auto page = [](int n) {
    char name[32];
    std::snprintf(name, sizeof name, "sub/page-%03d.png", n);
    return std::string(name);
  };
  auto set_up = [&] {
    std::error_code ignored;
    fs::remove_all("sub", ignored);
    ASSERT_EQ(mkdir("sub", 0750), 0);
    ASSERT_EQ(mkdir("sub/photos", 0755), 0);
    WriteText("sub/photos/img1.jpg", "photo");
    WriteText("sub/notes.txt", "the user's");
    for (int n = 1; n <= kEarlier; ++n) WriteText(page(n), "earlier " + std::to_string(n));
  };
  // The child's run: the new pages staged, the earlier ones beyond them to go, committed.
  auto commit = [&] {
    StagedFiles staged;
    if (staged.MakeDirectory("sub", PageName)) _exit(2);
    for (int n = 1; n <= kNew; ++n)
      if (StageText(staged, page(n), "new " + std::to_string(n))) _exit(3);
    if (staged.ClearOnCommit("sub", PageName) || staged.Commit()) _exit(4);
    _exit(0);
  };
  // What the folder holds once the next run has been there: "earlier", "new" or "mixed".
  auto outcome = [&]() -> std::string {
    { StagedFiles next; EXPECT_FALSE(next.Reserve("sub/next.pdf")); }
    std::set<std::string> names = Entries("sub");
    EXPECT_EQ(names.erase("notes.txt"), 1u);
    EXPECT_EQ(names.erase("photos"), 1u);
    EXPECT_EQ(ReadText("sub/notes.txt"), "the user's");
    EXPECT_EQ(ReadText("sub/photos/img1.jpg"), "photo");
    std::set<std::string> earlier, fresh;
    for (int n = 1; n <= kEarlier; ++n) earlier.insert(page(n).substr(4));
    for (int n = 1; n <= kNew; ++n) fresh.insert(page(n).substr(4));
    auto holds = [&](const std::set<std::string>& set, const char* text) {
      if (names != set) return false;
      for (int n = 1; n <= static_cast<int>(set.size()); ++n)
        if (ReadText(page(n)) != text + std::to_string(n)) return false;
      return true;
    };
    const bool all_earlier = holds(earlier, "earlier "), all_new = holds(fresh, "new ");
    if (!all_earlier && !all_new) {
      std::string seen;
      for (const std::string& n : names) seen += " " + n;
      ADD_FAILURE() << "a mix:" << seen;
      return "mixed";
    }
    return all_earlier ? "earlier" : "new";
  };

  set_up();
  // How many changes a whole commit makes in the folder.
  const int watch = inotify_init1(IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  const uint32_t changes = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
  int wd = -1;
  auto count_changes = [&](pid_t child, int kill_after) {
    int seen = 0;
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
      pollfd p{watch, POLLIN, 0};
      if (poll(&p, 1, 10) == 1) {
        const ssize_t n = read(watch, buffer, sizeof buffer);
        for (ssize_t at = 0; at < n;) {
          const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
          at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
          if (e->wd == wd && ++seen == kill_after) kill(child, SIGKILL);
        }
      }
      int status = 0;
      if (waitpid(child, &status, WNOHANG) == child) return std::pair{seen, status};
    }
  };
  wd = inotify_add_watch(watch, "sub", changes);
  ASSERT_GE(wd, 0);
  pid_t child = fork();
  if (child == 0) commit();
  const auto [total, whole_status] = count_changes(child, -1);
  ASSERT_TRUE(WIFEXITED(whole_status) && WEXITSTATUS(whole_status) == 0) << whole_status;
  EXPECT_EQ(outcome(), "new");
  ASSERT_GT(total, kNew);

  std::map<std::string, int> outcomes;
  for (int step = 1; step <= 30; ++step) {
    const int kill_after = 1 + (total - 1) * (step - 1) / 29;
    SCOPED_TRACE("killed after change " + std::to_string(kill_after) + " of " + std::to_string(total));
    set_up();
    struct stat before, after;
    ASSERT_EQ(stat("sub", &before), 0);
    wd = inotify_add_watch(watch, "sub", changes);
    ASSERT_GE(wd, 0);
    child = fork();
    if (child == 0) commit();
    count_changes(child, kill_after);
    ++outcomes[outcome()];
    ASSERT_EQ(stat("sub", &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode & 07777, 0750u);
    for (const std::string& name : Entries()) EXPECT_FALSE(IsTemporary(name)) << name;
  }
  close(watch);
  EXPECT_GT(outcomes["earlier"], 0);
  EXPECT_GT(outcomes["new"], 0);
}

// A folder holding the user's files besides earlier pages, as the commit tests below use it.
void MakeMixedFolder(int earlier_pages) {
  ASSERT_EQ(mkdir("sub", 0750), 0);
  WriteText("sub/notes.txt", "the user's");
  for (int n = 1; n <= earlier_pages; ++n) WriteText("sub/page-" + std::to_string(100 + n) + ".png", "earlier");
}

// Run `run`'s pages "page-101.png" on, `count` of them, staged and committed with the earlier
// pages cleared; with `ready` and `start` given, a byte is written to `ready` once all is staged
// and the commit waits until `start` reaches its end. 0 on success.
int CommitPages(int run, int count, int ready = -1, int start = -1) {
  StagedFiles staged;
  if (staged.MakeDirectory("sub", PageName)) return 2;
  for (int n = 1; n <= count; ++n)
    if (StageText(staged, "sub/page-" + std::to_string(100 + n) + ".png", "run " + std::to_string(run))) return 3;
  if (staged.ClearOnCommit("sub", PageName)) return 4;
  char go = 'r';
  if (ready >= 0 && (write(ready, &go, 1) != 1 || read(start, &go, 1) != 0)) return 6;
  return staged.Commit() ? 5 : 0;
}

// Which run's whole set the folder holds besides the user's file, or -1 for anything else.
int WholeSetIn(const std::vector<int>& counts) {
  std::set<std::string> names = Entries("sub");
  if (names.erase("notes.txt") != 1 || ReadText("sub/notes.txt") != "the user's") return -1;
  for (int run = 0; run < static_cast<int>(counts.size()); ++run) {
    bool whole = static_cast<int>(names.size()) == counts[run];
    for (int n = 1; whole && n <= counts[run]; ++n) {
      const std::string name = "page-" + std::to_string(100 + n) + ".png";
      whole = names.count(name) == 1 && ReadText("sub/" + name) == "run " + std::to_string(run);
    }
    if (whole) return run;
  }
  return -1;
}

// Runs committing page sets of different sizes into one mixed folder at the same moment, again
// and again: each time the folder ends with one run's whole set (no pages of another run, none
// of a larger set left beyond it) and the user's file, and every run succeeds.
TEST_F(StagedFilesTest, RunsCommittingIntoOneMixedFolderLeaveOneWholeSet) {
  const std::vector<int> counts = {150, 160, 140, 170, 130, 180};
  std::map<int, int> winners;
  for (int round = 0; round < 25; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::error_code ignored;
    fs::remove_all("sub", ignored);
    MakeMixedFolder(12);
    // All children stage first and commit only once all have staged, so that the commits meet.
    int ready[2], start[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(start), 0);
    std::vector<pid_t> children;
    for (int run = 0; run < static_cast<int>(counts.size()); ++run) {
      const pid_t child = fork();
      if (child == 0) {
        close(start[1]);
        _exit(CommitPages(run, counts[run], ready[1], start[0]));
      }
      children.push_back(child);
    }
    close(ready[1]);
    close(start[0]);
    char byte;
    for (std::size_t staged = 0; staged < counts.size() && read(ready[0], &byte, 1) == 1;) ++staged;
    close(ready[0]);
    close(start[1]);
    for (const pid_t child : children) {
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    const int winner = WholeSetIn(counts);
    ++winners[winner];
    if (winner < 0) {
      std::map<std::string, int> held;  // how many pages of each run, or of earlier ones
      for (const std::string& name : Entries("sub"))
        if (PageName(name)) ++held[ReadText("sub/" + name)];
      std::string seen;
      for (const auto& [text, pages] : held) seen += " " + text + " x" + std::to_string(pages);
      ADD_FAILURE() << "not one run's whole set:" << seen;
    }
  }
  EXPECT_EQ(winners.count(-1), 0u);
}

// A child process, killed and waited for when it goes, however the test ends.
struct KilledAtTheEnd {
  explicit KilledAtTheEnd(pid_t child) : pid(child) {}
  KilledAtTheEnd(const KilledAtTheEnd&) = delete;
  KilledAtTheEnd& operator=(const KilledAtTheEnd&) = delete;
  pid_t pid;
  ~KilledAtTheEnd() {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
};

// A turn held by another live holder is waited for only as long as the commit allows, then
// refused in words; meanwhile a file of another kind still goes into the folder at once. The
// turn of a holder that was killed is the next commit's at once.
TEST_F(StagedFilesTest, CommitTurnIsWaitedForWithABoundByPagesAloneAndFreeWhenItsHolderIsKilled) {
  MakeMixedFolder(4);
  const int folder = open("sub", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(folder, 0);
  int taken[2];
  ASSERT_EQ(pipe(taken), 0);
  const pid_t holder = fork();
  if (holder == 0) {
    staging::CommitTurn turn;
    if (staging::CommitTurn::Take(folder, "sub", staging::kTurnWait, turn)) _exit(1);
    if (write(taken[1], "x", 1) != 1) _exit(1);
    pause();
    _exit(0);
  }
  std::optional<KilledAtTheEnd> killed;
  killed.emplace(holder);
  close(taken[1]);
  char got = 0;
  ASSERT_EQ(read(taken[0], &got, 1), 1);
  close(taken[0]);
  {
    staging::CommitTurn turn;
    const auto refused = staging::CommitTurn::Take(folder, "sub", std::chrono::milliseconds(100), turn);
    ASSERT_TRUE(refused);
    EXPECT_FALSE(turn.held());
    EXPECT_NE(refused->text.find("another process of this user has held the commit turn"), std::string::npos)
        << refused->text;
  }
  {
    StagedFiles staged;
    ASSERT_FALSE(StageText(staged, "sub/sheet.pdf", "a sheet"));
    const std::optional<DeviceError> failed = staged.Commit();
    EXPECT_FALSE(failed) << failed->reason;
  }
  EXPECT_EQ(ReadText("sub/sheet.pdf"), "a sheet");
  killed.reset();
  EXPECT_EQ(ReadText("sub/page-101.png"), "earlier") << "a turn alone changes no page";
  // The killed holder's turn file is still there, and free.
  ASSERT_EQ(CommitPages(1, 2), 0);
  EXPECT_EQ(Entries("sub"), (std::set<std::string>{"notes.txt", "page-101.png", "page-102.png", "sheet.pdf"}))
      << "the turn file goes with the commit";
  EXPECT_EQ(ReadText("sub/page-101.png"), "run 1");
  EXPECT_EQ(ReadText("sub/page-102.png"), "run 1");
  close(folder);
}

struct ForeignTurnRow {
  const char* name;
  void (*make)();  // makes "sub/.dotdrill-turn"
  bool needs_root;
};

void PrintTo(const ForeignTurnRow& row, std::ostream* os) { *os << row.name; }

void TurnAsLink() { ASSERT_EQ(symlink("notes.txt", "sub/.dotdrill-turn"), 0); }
void TurnAsDirectory() { ASSERT_EQ(mkdir("sub/.dotdrill-turn", 0700), 0); }
void TurnWithText() { WriteText("sub/.dotdrill-turn", "a file of the user's"); }
void TurnOfAnotherUser() {
  WriteText("sub/.dotdrill-turn", "");
  ASSERT_EQ(chmod("sub/.dotdrill-turn", 0600), 0);
  ASSERT_EQ(chown("sub/.dotdrill-turn", 65534, 65534), 0);
}

class ForeignTurnTest : public StagedFilesTest, public ::testing::WithParamInterface<ForeignTurnRow> {};

// Something at the turn's name that is not a turn this user's runs made is neither used nor
// removed: the commit fails at once, saying what is in the way, and every page stays.
TEST_P(ForeignTurnTest, RefusesTheCommitAndStays) {
  if (GetParam().needs_root && geteuid() != 0) GTEST_SKIP() << "needs root to give a file away";
  MakeMixedFolder(3);
  GetParam().make();
  struct stat before;
  ASSERT_EQ(lstat("sub/.dotdrill-turn", &before), 0);
  {
    StagedFiles staged;
    ASSERT_FALSE(staged.MakeDirectory("sub", PageName));
    ASSERT_FALSE(StageText(staged, "sub/page-101.png", "new"));
    ASSERT_FALSE(staged.ClearOnCommit("sub", PageName));
    const std::optional<DeviceError> failed = staged.Commit();
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->target, "sub");
    EXPECT_NE(failed->reason.find("sub/.dotdrill-turn is not the commit turn"), std::string::npos) << failed->reason;
  }
  EXPECT_EQ(Entries("sub"), (std::set<std::string>{".dotdrill-turn", "notes.txt", "page-101.png", "page-102.png",
                                                    "page-103.png"}));
  for (const char* page : {"sub/page-101.png", "sub/page-102.png", "sub/page-103.png"})
    EXPECT_EQ(ReadText(page), "earlier") << page;
  struct stat after;
  ASSERT_EQ(lstat("sub/.dotdrill-turn", &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  if (S_ISREG(after.st_mode)) {
    EXPECT_EQ(after.st_size, before.st_size);
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ForeignTurnTest,
                         ::testing::Values(ForeignTurnRow{"Link", TurnAsLink, false},
                                           ForeignTurnRow{"Directory", TurnAsDirectory, false},
                                           ForeignTurnRow{"FileWithText", TurnWithText, false},
                                           ForeignTurnRow{"AnotherUsersFile", TurnOfAnotherUser, true}),
                         [](const ::testing::TestParamInfo<ForeignTurnRow>& info) { return std::string(info.param.name); });

TEST_F(StagedFilesTest, EarlierDirectoryOrUnremovableFileFailsBeforeAnythingIsPlaced) {
  MakeSubdirectory();
  ASSERT_EQ(mkdir("sub/page-002.png", 0755), 0);
  {
    StagedFiles staged;
    const auto error = staged.ClearOnCommit("sub", PageName);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->fault, DeviceFault::CannotRemove);
    EXPECT_EQ(error->target, "sub/page-002.png");
  }
  ASSERT_EQ(rmdir("sub/page-002.png"), 0);

  // Another user's page in a directory with the sticky bit (like /tmp): this user may add files
  // there but not remove that one.
  if (geteuid() != 0) GTEST_SKIP() << "needs root to make another user's file";
  ASSERT_EQ(chmod("sub", 01777), 0);
  WriteText("sub/page-001.png", "earlier 1");
  ASSERT_EQ(chown("sub/page-001.png", 65534, 65534), 0);
  WriteText("sub/page-002.png", "root's");
  // Put in place one by one, and through the journal of a folder of pages (which this user may
  // not exchange as a whole: it is root's).
  for (const bool journal : {false, true}) {
    SCOPED_TRACE(journal ? "through the journal" : "one by one");
    const int status = InChildAsAnotherUser([journal] {
      StagedFiles staged;
      if (staged.MakeDirectory("sub", journal ? PageName : nullptr) || StageText(staged, "sub/page-001.png", "new") ||
          staged.ClearOnCommit("sub", PageName))
        return 2;
      const auto error = staged.Commit();
      return error && error->fault == DeviceFault::CannotRemove && error->target == "sub/page-002.png" ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadText("sub/page-001.png"), "earlier 1");
    EXPECT_EQ(Entries("sub"), (std::set<std::string>{"page-001.png", "page-002.png"}));
  }
}

// Commits that fail part-way put every earlier file back and leave nothing of the run: one where
// the folder of a new file has gone (its file cannot get its name there), and one where another
// program made a folder of the new folder's name (after the earlier files were given their
// second names and the earlier page moved aside).
TEST_F(StagedFilesTest, FailedCommitPutsEveryFileBack) {
  for (const bool folder_taken : {false, true}) {
    SCOPED_TRACE(folder_taken ? "the new folder's name taken" : "a new file's folder gone");
    WriteText("a.pdf", "earlier a");
    MakeSubdirectory();
    WriteText("sub/page-009.png", "earlier page");
    ASSERT_EQ(mkdir("out", 0755), 0);
    {
      StagedFiles staged;
      ASSERT_FALSE(StageText(staged, "a.pdf", "new a"));
      ASSERT_FALSE(StageText(staged, "out/b.txt", "new b"));
      ASSERT_FALSE(staged.ClearOnCommit("sub", PageName));
      ASSERT_FALSE(staged.MakeDirectory("pages"));
      ASSERT_FALSE(StageText(staged, "pages/page-001.png", "new page"));
      if (folder_taken) {
        ASSERT_EQ(mkdir("pages", 0755), 0);
      } else {
        ASSERT_EQ(rename("out", "moved"), 0);
      }
      const auto error = staged.Commit();
      ASSERT_TRUE(error);
      EXPECT_EQ(error->target, folder_taken ? "pages" : "out/b.txt");
      EXPECT_EQ(error->reason, std::strerror(folder_taken ? EEXIST : ENOENT));
    }
    EXPECT_EQ(ReadText("a.pdf"), "earlier a");
    EXPECT_EQ(ReadText("sub/page-009.png"), "earlier page");
    EXPECT_EQ(Entries("sub"), std::set<std::string>{"page-009.png"});
    const std::string folder = folder_taken ? "out" : "moved";
    EXPECT_EQ(Entries(), (std::set<std::string>{"a.pdf", "sub", folder, folder_taken ? "pages" : folder}));
    EXPECT_EQ(Entries(folder), std::set<std::string>{});
    if (folder_taken) {
      EXPECT_EQ(Entries("pages"), std::set<std::string>{});
    }
    std::error_code ignored;
    for (const char* name : {"a.pdf", "sub", "out", "moved", "pages"}) fs::remove_all(name, ignored);
  }
}

// --- Interrupted runs ------------------------------------------------------------------------

struct SignalRow {
  const char* name;
  int sig;
};

void PrintTo(const SignalRow& row, std::ostream* os) { *os << row.name; }

class InterruptedRunTest : public StagedFilesTest, public ::testing::WithParamInterface<SignalRow> {};

// A child stages a run (a new directory with a page, a trace, a replacement of an earlier file)
// and is then sent the signal: it ends by that signal, and only the earlier file is left.
TEST_P(InterruptedRunTest, LeavesNothingAndEndsByTheSignal) {
  WriteText("sheets.pdf", "earlier");
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  if (child == 0) {
    interrupt::InstallHandlers();
    StagedFiles staged;
    const bool staged_all = !staged.MakeDirectory("out/pages") && !StageText(staged, "out/pages/page-001.png", "p") &&
                            !StageText(staged, "trace.txt", "t") && !StageText(staged, "sheets.pdf", "new");
    if (write(ready[1], staged_all ? "y" : "n", 1) != 1) _exit(3);
    for (;;) pause();
  }
  close(ready[1]);
  char answer = 0;
  ASSERT_EQ(read(ready[0], &answer, 1), 1);
  close(ready[0]);
  EXPECT_EQ(answer, 'y');
  EXPECT_GT(Entries().size(), 1u) << "the run's temporaries exist while it runs";
  kill(child, GetParam().sig);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), GetParam().sig);
  EXPECT_EQ(Entries(), std::set<std::string>{"sheets.pdf"});
  EXPECT_EQ(ReadText("sheets.pdf"), "earlier");
}

INSTANTIATE_TEST_SUITE_P(Signals, InterruptedRunTest,
                         ::testing::Values(SignalRow{"Interrupt", SIGINT}, SignalRow{"Terminate", SIGTERM},
                                           SignalRow{"HangUp", SIGHUP}, SignalRow{"BrokenPipe", SIGPIPE},
                                           SignalRow{"Quit", SIGQUIT}, SignalRow{"Alarm", SIGALRM},
                                           SignalRow{"User1", SIGUSR1}, SignalRow{"User2", SIGUSR2},
                                           SignalRow{"CpuTimeLimit", SIGXCPU}),
                         [](const ::testing::TestParamInfo<SignalRow>& info) { return std::string(info.param.name); });

// A signal during a deferral (the commit) waits for its end, then acts.
TEST_F(StagedFilesTest, SignalDuringADeferralActsWhenItEnds) {
  const pid_t child = fork();
  if (child == 0) {
    interrupt::InstallHandlers();
    StagedFiles staged;
    if (StageText(staged, "sheets.pdf", "new")) _exit(3);
    {
      const interrupt::Deferral hold;
      raise(SIGTERM);
      WriteText("went-on", "the deferral went on");
    }
    _exit(4);  // not reached: the signal acts when the deferral ends
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_EQ(Entries(), std::set<std::string>{"went-on"});
}

}  // namespace
}  // namespace dotdrill
