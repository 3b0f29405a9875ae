// `dotdrill print` run as the built program against what its outputs name: FIFOs and devices
// written in place, sockets and directories refused, links followed, read-only files, control
// characters in paths, descriptors; and against what happens to a run: signals, runs side by
// side in one directory, a kill, too little memory.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "file_system_fixture.h"

namespace {

namespace fs = std::filesystem;
using dotdrill::filetest::Entries;
using dotdrill::filetest::IsKind;
using dotdrill::filetest::ReadText;
using dotdrill::filetest::WriteText;

int CountLines(const std::string& text, const std::string& prefix = "") {
  int n = 0;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) n += line.rfind(prefix, 0) == 0;
  return n;
}

struct Outcome {
  int status = -1;  // the exit status, or -1 when a signal ended the program
  int signal = 0;
  std::string out, err;
};

struct Launch {
  bool as_other_user = false;  // as "nobody" when the test runs as root
  rlim_t address_space = 0;    // a limit in bytes, or none
};

// A run of dotdrill in the background, its output in files of `scratch`.
class Program {
 public:
  Program(const std::vector<std::string>& args, const std::string& scratch, const Launch& launch = {})
      : out_(scratch + "/out." + std::to_string(++runs_)), err_(scratch + "/err." + std::to_string(runs_)) {
    pid_ = fork();
    if (pid_ != 0) return;
    const int out = open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    const int err = open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(120);
    if (launch.address_space) {
      const rlimit limit{launch.address_space, launch.address_space};
      if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(121);
    }
    if (launch.as_other_user && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(122);
    std::vector<char*> argv = {const_cast<char*>(DOTDRILL_BINARY), const_cast<char*>("print")};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(DOTDRILL_BINARY, argv.data());
    _exit(123);
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;
  ~Program() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  void Signal(int sig) { kill(pid_, sig); }
  pid_t Pid() const { return pid_; }
  // Sends `sig` to one of the program's threads other than its first; false when it has none.
  bool SignalAnotherThread(int sig) {
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid_) + "/task")) {
      const pid_t tid = std::stoi(task.path().filename().string());
      if (tid != pid_) return syscall(SYS_tgkill, pid_, tid, sig) == 0;
    }
    return false;
  }

  Outcome Wait() {
    Outcome o;
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    if (WIFEXITED(status)) o.status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) o.signal = WTERMSIG(status);
    o.out = ReadText(out_);
    o.err = ReadText(err_);
    unlink(out_.c_str());
    unlink(err_.c_str());
    return o;
  }

 private:
  static inline int runs_ = 0;
  std::string out_, err_;
  pid_t pid_ = -1;
};

// Waits until `ready` holds, for at most a minute.
bool WaitFor(const std::function<bool()>& ready) {
  for (int i = 0; i < 6000; ++i) {
    if (ready()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// Whether some file under `dir` (hidden directories included) is named `name`.
bool HasFileNamed(const std::string& dir, const std::string& name) {
  std::error_code ignored;
  for (auto it = fs::recursive_directory_iterator(dir, ignored); it != fs::recursive_directory_iterator(); it.increment(ignored))
    if (it->path().filename().string().find(name) != std::string::npos) return true;
  return false;
}

class PrintOutputsTest : public dotdrill::filetest::ScratchDirectoryTest {
 protected:
  PrintOutputsTest() : ScratchDirectoryTest("print_outputs", /*work=*/true) {}

  Outcome Run(const std::vector<std::string>& args, const Launch& launch = {}) {
    Program p(args, scratch_, launch);
    return p.Wait();
  }
};

void ExpectOneLineError(const Outcome& o, int status, const std::string& words) {
  EXPECT_EQ(o.status, status) << o.err;
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(CountLines(o.err), 1) << o.err;
  EXPECT_EQ(o.err.rfind("dotdrill: ", 0), 0u) << o.err;
  EXPECT_NE(o.err.find(words), std::string::npos) << o.err;
}

const std::vector<std::string> kSheet = {"--category", "1", "--count", "10", "--seed", "3"};

std::vector<std::string> With(std::vector<std::string> more) {
  std::vector<std::string> args = kSheet;
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// --- What the outputs name -------------------------------------------------------------------

struct TargetRow {
  const char* name;
  void (*make)();  // makes "target" in the current directory
  std::vector<std::string> options;
  int status;
  const char* says;    // on standard output for 0, on standard error otherwise
  const char* starts;  // what a reader of a FIFO receives first; empty: no reader
  mode_t stays;        // the kind "target" still is (links followed)
};

void PrintTo(const TargetRow& row, std::ostream* os) { *os << row.name; }

void MakeFifo() { dotdrill::filetest::MakeFifo("target"); }
void MakeFullDevice() { dotdrill::filetest::MakeCharacterDevice("target", "full", 7); }
void MakeSocket() { dotdrill::filetest::MakeSocket("target"); }
void MakeDirectory() { dotdrill::filetest::MakeDirectory("target"); }

class PrintTargetTest : public PrintOutputsTest, public ::testing::WithParamInterface<TargetRow> {};

TEST_P(PrintTargetTest, IsWrittenInPlaceOrRefusedAndStaysWhatItWas) {
  const TargetRow& row = GetParam();
  row.make();
  std::string received;
  std::thread reader;
  if (*row.starts) reader = std::thread([&received] { received = ReadText("target"); });
  const Outcome o = Run(With(row.options));
  if (reader.joinable()) reader.join();
  if (row.status == 0) {
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.out.find(row.says), std::string::npos) << o.out;
  } else {
    ExpectOneLineError(o, row.status, row.says);
  }
  EXPECT_EQ(received.substr(0, std::strlen(row.starts)), row.starts);
  EXPECT_TRUE(IsKind("target", row.stays, /*follow=*/true));
  EXPECT_EQ(Entries(), std::set<std::string>{"target"}) << "nothing beside it";
}

INSTANTIATE_TEST_SUITE_P(
    Targets, PrintTargetTest,
    ::testing::Values(
        TargetRow{"FifoAsOutput", MakeFifo, {"--output", "target"}, 0, "printed 1 document to target", "%PDF-", S_IFIFO},
        TargetRow{"FifoAsTrace", MakeFifo, {"--page", "4000x6000", "--trace", "target"}, 0,
                  "wrote the trace of 1 document to target", "run 4000 6000\n", S_IFIFO},
        TargetRow{"FullDeviceAsOutput", MakeFullDevice, {"--output", "target"}, 1,
                  "cannot write target: No space left on device", "", S_IFCHR},
        TargetRow{"FullDeviceAsTrace", MakeFullDevice, {"--page", "4000x6000", "--trace", "target"}, 1,
                  "cannot write target: No space left on device", "", S_IFCHR},
        TargetRow{"SocketAsOutput", MakeSocket, {"--output", "target"}, 2, "cannot write target: it is a socket", "",
                  S_IFSOCK},
        TargetRow{"SocketAsTrace", MakeSocket, {"--page", "4000x6000", "--trace", "target"}, 2,
                  "cannot write target: it is a socket", "", S_IFSOCK},
        TargetRow{"DirectoryAsOutput", MakeDirectory, {"--output", "target"}, 2, "cannot write target: Is a directory",
                  "", S_IFDIR}),
    [](const ::testing::TestParamInfo<TargetRow>& info) { return std::string(info.param.name); });

TEST_F(PrintOutputsTest, StandardOutputTakesThePdfWithoutTheReport) {
  const Outcome o = Run(With({"--output", "/dev/stdout"}));
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out.rfind("%PDF-", 0), 0u);
  EXPECT_EQ(o.out.find("printed"), std::string::npos) << "the report would end up in the PDF";
  EXPECT_EQ(Entries(), std::set<std::string>{});
}

// --- Descriptors written in place ------------------------------------------------------------

// What a descriptor handed to the run is: a file the shell opened (with `>` or `>>`), a file with
// no name, or a socket.
enum class Handed { File, AppendedFile, AnonymousFile, Socket };

struct DescriptorRow {
  const char* name;
  Handed handed;
  int fd;              // the run's descriptor number that holds it
  const char* output;  // the --output naming it
  int status;
};

void PrintTo(const DescriptorRow& row, std::ostream* os) { *os << row.name; }

class PrintDescriptorTest : public PrintOutputsTest, public ::testing::WithParamInterface<DescriptorRow> {};

// The run writes into the open descriptor where it stands: what the shell wrote before is kept
// and what it writes after follows the PDF, as with `>`; nothing is made beside it.
TEST_P(PrintDescriptorTest, IsWrittenWhereItStands) {
  const DescriptorRow& row = GetParam();
  int fd = -1, other = -1;
  switch (row.handed) {
    case Handed::File: fd = open("log.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644); break;
    case Handed::AppendedFile:
      WriteText("log.txt", "line one\n");
      fd = open("log.txt", O_WRONLY | O_APPEND);
      break;
    case Handed::AnonymousFile: fd = open(".", O_RDWR | O_TMPFILE, 0600); break;
    case Handed::Socket: {
      int pair[2];
      ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
      fd = pair[0];
      other = pair[1];
      break;
    }
  }
  if (fd < 0 && row.handed == Handed::AnonymousFile) GTEST_SKIP() << "no O_TMPFILE here: " << std::strerror(errno);
  ASSERT_GE(fd, 0) << std::strerror(errno);
  ASSERT_EQ(write(fd, "header\n", 7), 7);
  const std::string err = scratch_ + "/err";
  const pid_t child = fork();
  if (child == 0) {
    const int err_fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (err_fd < 0 || dup2(err_fd, 2) < 0 || dup2(fd, row.fd) < 0) _exit(120);
    std::vector<std::string> args = With({"--output", row.output});
    std::vector<char*> argv = {const_cast<char*>(DOTDRILL_BINARY), const_cast<char*>("print")};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(DOTDRILL_BINARY, argv.data());
    _exit(123);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), row.status) << ReadText(err);
  if (other >= 0) close(other);
  if (row.status != 0) {
    EXPECT_NE(ReadText(err).find("it is a socket"), std::string::npos) << ReadText(err);
    close(fd);
    return;
  }
  ASSERT_EQ(write(fd, "footer\n", 7), 7);
  std::string written;
  if (row.handed == Handed::AnonymousFile) {
    char buffer[1 << 16];
    ASSERT_EQ(lseek(fd, 0, SEEK_SET), 0);
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) written.append(buffer, static_cast<std::size_t>(n));
  } else {
    written = ReadText("log.txt");
  }
  close(fd);
  const std::string before = row.handed == Handed::AppendedFile ? "line one\nheader\n" : "header\n";
  EXPECT_EQ(written.rfind(before + "%PDF-", 0), 0u) << written.substr(0, 40);
  EXPECT_EQ(written.substr(written.size() - 13), "%%EOF\nfooter\n");
  EXPECT_EQ(Entries(), row.handed == Handed::AnonymousFile ? std::set<std::string>{}
                                                          : std::set<std::string>{"log.txt"});
}

INSTANTIATE_TEST_SUITE_P(
    Descriptors, PrintDescriptorTest,
    ::testing::Values(DescriptorRow{"StandardOutputIntoAFile", Handed::File, 1, "/dev/stdout", 0},
                      DescriptorRow{"StandardOutputAppended", Handed::AppendedFile, 1, "/dev/stdout", 0},
                      DescriptorRow{"StandardOutputWithoutAName", Handed::AnonymousFile, 1, "/dev/stdout", 0},
                      DescriptorRow{"DevFd", Handed::File, 5, "/dev/fd/5", 0},
                      DescriptorRow{"ProcSelfFd", Handed::AppendedFile, 6, "/proc/self/fd/6", 0},
                      DescriptorRow{"SocketIsRefused", Handed::Socket, 1, "/dev/stdout", 2}),
    [](const ::testing::TestParamInfo<DescriptorRow>& info) { return std::string(info.param.name); });

TEST_F(PrintOutputsTest, LinksAreFollowedAndCollideWithWhatTheyNameBeforeAnythingExists) {
  ASSERT_EQ(mkdir("real", 0755), 0);
  ASSERT_EQ(symlink("real", "link"), 0);
  WriteText("real/sheets.pdf", "earlier");
  ASSERT_EQ(symlink("real/sheets.pdf", "sheets.pdf"), 0);

  Outcome o = Run(With({"--output", "sheets.pdf"}));
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_TRUE(IsKind("sheets.pdf", S_IFLNK)) << "the link stays";
  EXPECT_EQ(ReadText("real/sheets.pdf").rfind("%PDF-", 0), 0u) << "the file it names is replaced";

  o = Run(With({"--output", "link/new.pdf", "--trace", "real/new.pdf"}));
  ExpectOneLineError(o, 2, "give the trace another name");
  o = Run(With({"--png", "link", "--trace", "real/page-001.png"}));
  ExpectOneLineError(o, 2, "give the trace another name");
  EXPECT_EQ(Entries("real"), std::set<std::string>{"sheets.pdf"});
}

TEST_F(PrintOutputsTest, ReadOnlyFileKeepsItsModeAndIsNotReplacedForAUserWhoMayNotWriteIt) {
  WriteText("locked.pdf", "earlier");
  ASSERT_EQ(chmod("locked.pdf", 0444), 0);
  // Another user than root may not write it: refused with the system's reason, left as it was.
  const Outcome refused = Run(With({"--output", "locked.pdf"}), {.as_other_user = true});
  ExpectOneLineError(refused, 1, "cannot write locked.pdf: Permission denied");
  EXPECT_EQ(ReadText("locked.pdf"), "earlier");

  if (geteuid() == 0) {  // root may write it: replaced, and still read-only
    const Outcome o = Run(With({"--output", "locked.pdf"}));
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(ReadText("locked.pdf").rfind("%PDF-", 0), 0u);
  }
  struct stat st;
  ASSERT_EQ(stat("locked.pdf", &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0444u);
  EXPECT_EQ(Entries(), std::set<std::string>{"locked.pdf"});
}

TEST_F(PrintOutputsTest, ControlCharactersInPathsAreWrittenOut) {
  Outcome o = Run(With({"--output", "new\nline.pdf"}));
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, "printed 1 document to new\\nline.pdf\n");
  o = Run(With({"--output", "no\x1b[2Jdir\t/x.pdf"}));
  ExpectOneLineError(o, 1, "cannot write no\\x1b[2Jdir\\t/x.pdf: No such file or directory");
  EXPECT_EQ(Entries(), std::set<std::string>{"new\nline.pdf"});
}

// --- What happens to a run -------------------------------------------------------------------

// A long PNG run into a directory it makes, with a trace, interrupted once its second page is
// written: it ends by the signal and leaves nothing.
TEST_F(PrintOutputsTest, InterruptedRunLeavesNothing) {
  for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(sig));
    Program run(With({"--sheets", "300", "--png", "out/pages", "--dpi", "300", "--trace", "t.trace"}), scratch_);
    ASSERT_TRUE(WaitFor([] { return HasFileNamed(".", "page-002.png"); }));
    run.Signal(sig);
    const Outcome o = run.Wait();
    EXPECT_EQ(o.signal, sig) << o.err;
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(Entries(), std::set<std::string>{});
  }
}

// A signal delivered to one of the threads Qt starts is handled as one delivered to the
// program: the run ends by it and leaves nothing, however far the main thread has got.
TEST_F(PrintOutputsTest, InterruptOnAnotherThreadLeavesNothing) {
  for (const int sig : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(strsignal(sig));
    Program run(With({"--sheets", "300", "--png", "out/pages", "--dpi", "300", "--trace", "t.trace"}), scratch_);
    ASSERT_TRUE(WaitFor([] { return HasFileNamed(".", "page-002.png"); }));
    if (!run.SignalAnotherThread(sig)) GTEST_SKIP() << "the program runs on one thread here";
    const Outcome o = run.Wait();
    EXPECT_EQ(o.signal, sig) << o.err;
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(Entries(), std::set<std::string>{});
  }
}

// Runs into one directory go side by side. Killed outright, a run leaves nothing: its files have
// no name until the commit.
TEST_F(PrintOutputsTest, RunsGoSideBySideAndAKilledOneLeavesNothing) {
  ASSERT_EQ(mkdir("pages", 0755), 0);
  WriteText("pages/page-001.png", "earlier");
  WriteText("pages/notes.txt", "the user's");  // so the pages are put in place one by one
  Program first(With({"--sheets", "300", "--png", "pages", "--dpi", "300"}), scratch_);
  // The pages it has written so far, open without a name.
  auto unnamed = [&] {
    int n = 0;
    std::error_code ignored;
    for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(first.Pid()) + "/fd", ignored)) {
      const std::string target = fs::read_symlink(fd.path(), ignored).string();
      n += target.find("/pages/#") != std::string::npos && target.find("(deleted)") != std::string::npos;
    }
    return n;
  };
  ASSERT_TRUE(WaitFor([&] { return unnamed() >= 2; }));

  const Outcome second = Run(With({"--output", "pages/sheets.pdf"}));
  ASSERT_EQ(second.status, 0) << second.err;

  first.Signal(SIGKILL);
  EXPECT_EQ(first.Wait().signal, SIGKILL);
  EXPECT_EQ(Entries("pages"), (std::set<std::string>{"notes.txt", "page-001.png", "sheets.pdf"}));
  EXPECT_EQ(ReadText("pages/page-001.png"), "earlier");
}

struct KilledPngRow {
  const char* name;
  bool users_file;  // the folder holds a file of the user's too, so its pages go in one by one
};

void PrintTo(const KilledPngRow& row, std::ostream* os) { *os << row.name; }

class KilledPngRunTest : public PrintOutputsTest, public ::testing::WithParamInterface<KilledPngRow> {};

// A PNG run into a folder of earlier pages, killed outright at moments spread over its whole
// length, leaves the earlier pages or the new ones, never a mix, by the end of the next run into
// the folder at the latest; the folder keeps its inode (where it holds the user's file), its mode
// and the user's file.
TEST_P(KilledPngRunTest, LeavesAllEarlierOrAllNewPages) {
  const bool users_file = GetParam().users_file;
  const std::vector<std::string> args = With({"--sheets", "40", "--png", "pages", "--dpi", "20"});
  const std::set<std::string> earlier = {"page-001.png", "page-002.png", "page-003.png"};
  auto set_up = [&] {
    std::error_code ignored;
    fs::remove_all("pages", ignored);
    ASSERT_EQ(mkdir("pages", 0750), 0);
    for (const std::string& name : earlier) WriteText("pages/" + name, "earlier");
    if (users_file) WriteText("pages/notes.txt", "the user's");
  };
  // The longer of two whole runs: a busy machine slows some runs down.
  std::chrono::steady_clock::duration whole{};
  for (int i = 0; i < 2; ++i) {
    set_up();
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(Run(args).status, 0);
    whole = std::max(whole, std::chrono::steady_clock::now() - started);
  }
  ASSERT_EQ(Entries("pages").size(), 40u + users_file);
  int all_new = 0;
  // Kills spread over the run and a little past it; on a machine busier than during the two
  // whole runs, later kills until one run has gone as far as its commit.
  for (int step = 0; step <= 24 || (all_new == 0 && step <= 80); ++step) {
    SCOPED_TRACE("killed after " + std::to_string(step) + "/20 of a run");
    set_up();
    struct stat before, after;
    ASSERT_EQ(stat("pages", &before), 0);
    Program run(args, scratch_);
    std::this_thread::sleep_for(whole * step / 20);
    run.Signal(SIGKILL);
    run.Wait();
    if (users_file) {
      // The next run into the folder finishes what the killed one left.
      ASSERT_EQ(Run(With({"--output", "pages/next.pdf"})).status, 0);
      ASSERT_EQ(unlink("pages/next.pdf"), 0);
      EXPECT_EQ(ReadText("pages/notes.txt"), "the user's");
    }
    std::set<std::string> pages = Entries("pages");
    pages.erase("notes.txt");
    if (pages == earlier) {
      for (const std::string& name : earlier) EXPECT_EQ(ReadText("pages/" + name), "earlier");
    } else {
      ASSERT_EQ(pages.size(), 40u) << "a mix of earlier and new pages";
      for (const std::string& name : earlier) EXPECT_EQ(ReadText("pages/" + name).rfind("\x89PNG", 0), 0u) << name;
      ++all_new;
    }
    ASSERT_EQ(stat("pages", &after), 0);
    EXPECT_EQ(after.st_mode & 07777, 0750u);
    if (users_file) {
      EXPECT_EQ(after.st_ino, before.st_ino);
    }
  }
  EXPECT_GT(all_new, 0) << "no run got as far as its commit";
  // The next run clears the hidden folders the killed ones left beside the pages.
  ASSERT_EQ(Run(args).status, 0);
  EXPECT_EQ(Entries(), std::set<std::string>{"pages"});
}

INSTANTIATE_TEST_SUITE_P(Folders, KilledPngRunTest,
                         ::testing::Values(KilledPngRow{"OnlyPages", false}, KilledPngRow{"PagesAndTheUsersFile", true}),
                         [](const ::testing::TestParamInfo<KilledPngRow>& info) { return std::string(info.param.name); });

// Eight runs at once into different files of one folder all print.
TEST_F(PrintOutputsTest, ParallelRunsIntoOneFolderAllPrint) {
  ASSERT_EQ(mkdir("out", 0755), 0);
  std::vector<std::unique_ptr<Program>> runs;
  std::set<std::string> expected;
  for (int i = 0; i < 8; ++i) {
    const std::string name = "s" + std::to_string(i) + ".pdf";
    runs.push_back(std::make_unique<Program>(With({"--sheets", "3", "--output", "out/" + name}), scratch_));
    expected.insert(name);
  }
  for (auto& run : runs) {
    const Outcome o = run->Wait();
    EXPECT_EQ(o.status, 0) << o.err;
  }
  EXPECT_EQ(Entries("out"), expected);
}

// PNG runs of different lengths at once into one folder that holds a file of the user's, again
// and again: each time the folder holds the user's file and one run's pages, all of them and
// nothing else, byte for byte as that run alone writes them, and every run prints.
TEST_F(PrintOutputsTest, ParallelPngRunsIntoOneMixedFolderLeaveOneWholeSet) {
  const std::vector<std::string> sheets = {"4", "9", "6", "12"};
  auto args = [&](std::size_t run, const std::string& folder) {
    return With({"--sheets", sheets[run], "--seed", std::to_string(10 + run), "--png", folder, "--dpi", "20"});
  };
  // What each run writes alone.
  std::vector<std::map<std::string, std::string>> alone(sheets.size());
  for (std::size_t run = 0; run < sheets.size(); ++run) {
    const std::string folder = "alone" + std::to_string(run);
    ASSERT_EQ(Run(args(run, folder)).status, 0);
    for (const std::string& name : Entries(folder)) alone[run][name] = ReadText(folder + "/" + name);
    fs::remove_all(folder);
  }
  ASSERT_EQ(mkdir("pages", 0755), 0);
  WriteText("pages/notes.txt", "the user's");
  struct stat folder;
  ASSERT_EQ(stat("pages", &folder), 0);
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::vector<std::unique_ptr<Program>> runs;
    for (std::size_t run = 0; run < sheets.size(); ++run)
      runs.push_back(std::make_unique<Program>(args(run, "pages"), scratch_));
    for (auto& run : runs) {
      const Outcome o = run->Wait();
      EXPECT_EQ(o.status, 0) << o.err;
    }
    std::map<std::string, std::string> held;
    for (const std::string& name : Entries("pages")) held[name] = ReadText("pages/" + name);
    ASSERT_EQ(held.erase("notes.txt"), 1u);
    EXPECT_EQ(ReadText("pages/notes.txt"), "the user's");
    bool whole = false;
    for (const auto& set : alone) whole = whole || held == set;
    std::string seen;
    for (const auto& [name, bytes] : held) seen += " " + name;
    EXPECT_TRUE(whole) << "not one run's whole set:" << seen;
    struct stat now;
    ASSERT_EQ(stat("pages", &now), 0);
    EXPECT_EQ(now.st_ino, folder.st_ino) << "the folder itself is kept";
  }
}

// Whatever address-space limit the run gets, it ends with one line and status 1, or succeeds:
// never by a signal or an abort. The limits climb from where the program cannot even be loaded
// to where the run succeeds.
TEST_F(PrintOutputsTest, TooLittleMemoryIsOneLineAndStatusOne) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space for its shadow memory when the "
                  "program starts, so a sanitized program cannot start under any limit this test sets";
#endif
  int short_of_memory = 0;
  bool succeeded = false;
  for (rlim_t megabytes = 16; megabytes <= 2048 && !succeeded; megabytes += 4) {
    SCOPED_TRACE(std::to_string(megabytes) + " MB");
    const Outcome o = Run(With({"--output", "s.pdf", "--trace", "t.trace"}), {.address_space = megabytes << 20});
    if (o.status == 127) continue;  // the loader could not map the libraries: the program never ran
    ASSERT_EQ(o.signal, 0) << o.err;
    succeeded = o.status == 0;
    if (succeeded) break;
    ASSERT_EQ(o.status, 1) << o.err;
    // The font library may complain on its own lines on the way; the program's line is the last.
    ASSERT_EQ(CountLines(o.err, "dotdrill: "), 1) << o.err;
    const std::string last = o.err.substr(o.err.rfind('\n', o.err.size() - 2) + 1);
    ASSERT_EQ(last.rfind("dotdrill: ", 0), 0u) << o.err;
    short_of_memory += last.find("memory") != std::string::npos;
    EXPECT_EQ(Entries(), std::set<std::string>{});
  }
  EXPECT_TRUE(succeeded);
  EXPECT_GT(short_of_memory, 0);
}

}  // namespace
