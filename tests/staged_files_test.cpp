// The staging of a run's files: what each kind of existing target becomes (replaced, written in
// place, refused), places compared by directory identity, the lock of one run per directory, the
// temporaries of killed runs cleared by the next run there, a new directory that appears only at
// the commit, the earlier files removed with the commit, and the signals that remove an
// unfinished run's temporaries.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "file_system_fixture.h"
#include "platform/interrupt_cleanup.h"
#include "platform/staged_files.h"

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

// --- One run at a time -----------------------------------------------------------------------

TEST_F(StagedFilesTest, SecondRunInTheSameDirectoryIsRefusedUntilTheFirstIsOver) {
  MakeLinkedDirectory();
  StagedFiles first;
  ASSERT_FALSE(StageText(first, "real/a.pdf", "a"));
  {
    // By another name of the directory, and for another file in it: still the same directory.
    StagedFiles second;
    const StagedFiles::Staged s = second.Stage("link/b.pdf");
    ASSERT_TRUE(s.error);
    EXPECT_EQ(s.error->fault, DeviceFault::InUse);
    EXPECT_EQ(s.error->target, dir_ + "/link");
    StagedFiles pages;
    ASSERT_TRUE(pages.MakeDirectory("link"));
  }
  ASSERT_FALSE(first.Commit());
  StagedFiles later;
  EXPECT_FALSE(StageText(later, "link/b.pdf", "b"));
}

// Reserving finds what staging would refuse, creates nothing, and takes the directory's lock.
TEST_F(StagedFilesTest, ReserveFindsAnUnusablePlaceAndLocksWithoutCreatingAnything) {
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
  {
    StagedFiles second;  // the reserved directories are this run's until it is over
    const auto in_use = second.Reserve("sub/b.pdf");
    ASSERT_TRUE(in_use);
    EXPECT_EQ(in_use->fault, DeviceFault::InUse);
    const auto beside_new = second.Stage("c.pdf");
    ASSERT_TRUE(beside_new.error);
    EXPECT_EQ(beside_new.error->fault, DeviceFault::InUse);
  }
  ASSERT_FALSE(StageText(run, "sub/a.pdf", "a"));  // staging after reserving takes the same lock
  ASSERT_FALSE(run.Commit());
  EXPECT_EQ(Entries("sub"), std::set<std::string>{"a.pdf"});
}

TEST_F(StagedFilesTest, KilledRunsTemporariesAreClearedByTheNextRunThere) {
  const std::string dead = std::to_string(DeadPid());
  const std::string living = std::to_string(getppid());  // the process that started this test
  WriteText(".a.pdf.dotdrill-" + dead + "-0", "half a new file");
  ASSERT_EQ(mkdir((".pages.dotdrill-" + dead + "-3").c_str(), 0755), 0);
  ASSERT_EQ(mkdir((".pages.dotdrill-" + dead + "-3/inner").c_str(), 0755), 0);
  WriteText(".pages.dotdrill-" + dead + "-3/inner/page-001.png", "page");
  WriteText(".b.pdf.earlier-" + dead + "-0", "b moved aside");  // b.pdf itself is gone
  WriteText("c.pdf", "c of the killed run");
  WriteText(".c.pdf.earlier-" + dead + "-1", "c before");       // its second name
  WriteText(".d.pdf.dotdrill-" + living + "-0", "a living run's");
  WriteText("e.dotdrill-" + dead + "-0", "not hidden: not ours");
  WriteText(".f.pdf.dotdrill-x-0", "no process number: not ours");
  {
    StagedFiles staged;
    ASSERT_FALSE(StageText(staged, "new.pdf", "new"));
    ASSERT_FALSE(staged.Commit());
  }
  EXPECT_EQ(Entries(), (std::set<std::string>{"b.pdf", "c.pdf", ".d.pdf.dotdrill-" + living + "-0",
                                              "e.dotdrill-" + dead + "-0", ".f.pdf.dotdrill-x-0", "new.pdf"}));
  EXPECT_EQ(ReadText("b.pdf"), "b moved aside");
  EXPECT_EQ(ReadText("c.pdf"), "c of the killed run");
}

// --- Directories and earlier files -----------------------------------------------------------

TEST_F(StagedFilesTest, NewDirectoryAppearsOnlyAtTheCommit) {
  {
    StagedFiles abandoned;
    ASSERT_FALSE(abandoned.MakeDirectory("out/a/pages"));
    ASSERT_FALSE(StageText(abandoned, "out/a/pages/page-001.png", "page"));
    EXPECT_FALSE(fs::exists("out"));
    ASSERT_EQ(Entries().size(), 1u);
    EXPECT_EQ(Entries().begin()->rfind(".out.dotdrill-", 0), 0u);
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
  const int status = InChildAsAnotherUser([] {
    StagedFiles staged;
    if (staged.MakeDirectory("sub") || StageText(staged, "sub/page-001.png", "new") ||
        staged.ClearOnCommit("sub", PageName))
      return 2;
    const auto error = staged.Commit();
    return error && error->fault == DeviceFault::CannotRemove && error->target == "sub/page-002.png" ? 0 : 1;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadText("sub/page-001.png"), "earlier 1");
  EXPECT_EQ(Entries("sub"), (std::set<std::string>{"page-001.png", "page-002.png"}));
}

// The commit fails after the first file is in place (the second one's temporary file is gone):
// the first file's earlier content and the earlier file to remove are back, and the run leaves
// nothing.
TEST_F(StagedFilesTest, FailedCommitPutsEveryFileBack) {
  WriteText("a.pdf", "earlier a");
  MakeSubdirectory();
  WriteText("sub/page-009.png", "earlier page");
  {
    StagedFiles staged;
    ASSERT_FALSE(StageText(staged, "a.pdf", "new a"));
    ASSERT_FALSE(StageText(staged, "b.txt", "new b"));
    ASSERT_FALSE(staged.ClearOnCommit("sub", PageName));
    for (const std::string& name : Entries()) {
      if (name.rfind(".b.txt.dotdrill-", 0) == 0) {
        ASSERT_EQ(unlink(name.c_str()), 0);
      }
    }
    const auto error = staged.Commit();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->target, "b.txt");
    EXPECT_EQ(error->reason, "No such file or directory");
  }
  EXPECT_EQ(ReadText("a.pdf"), "earlier a");
  EXPECT_EQ(ReadText("sub/page-009.png"), "earlier page");
  EXPECT_EQ(Entries(), (std::set<std::string>{"a.pdf", "sub"}));
  EXPECT_EQ(Entries("sub"), std::set<std::string>{"page-009.png"});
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
                                           SignalRow{"HangUp", SIGHUP}, SignalRow{"BrokenPipe", SIGPIPE}),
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
