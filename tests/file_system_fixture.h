// What the tests of a run's output files make and look at: a scratch directory the test works
// in (open to another user's child process too), files read and written whole, the names in a
// directory, and the kinds of things a path may name (a FIFO, a socket, a character device, a
// directory) made under a given name.
#pragma once

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace dotdrill::filetest {

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "(missing)";
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  ASSERT_TRUE(out.good()) << path;
}

// Every name in `dir`, hidden ones included.
inline std::set<std::string> Entries(const std::string& dir = ".") {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

// Whether `path` (or what it leads to, with `follow`) is of the kind `kind` (S_IFREG, ...).
inline bool IsKind(const std::string& path, mode_t kind, bool follow = false) {
  struct stat st;
  return (follow ? stat(path.c_str(), &st) : lstat(path.c_str(), &st)) == 0 && (st.st_mode & S_IFMT) == kind;
}

inline void MakeFifo(const char* name) { ASSERT_EQ(mkfifo(name, 0666), 0) << name; }

// A bound Unix socket; nobody listens on it.
inline void MakeSocket(const char* name) {
  const int s = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(s, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(std::strlen(name), sizeof address.sun_path);
  std::strcpy(address.sun_path, name);
  const int bound = bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  close(s);
  ASSERT_EQ(bound, 0) << name;
}

// The character device `/dev/<device>` (major 1, minor `minor`: 3 null, 7 full) under `name`: a
// node of its own where the test may make one (root), otherwise a link to the real one.
inline void MakeCharacterDevice(const char* name, const char* device, unsigned minor) {
  if (geteuid() == 0)
    ASSERT_EQ(mknod(name, S_IFCHR | 0666, makedev(1, minor)), 0) << name;
  else
    ASSERT_EQ(symlink((std::string("/dev/") + device).c_str(), name), 0) << name;
}

inline void MakeDirectory(const char* name) { ASSERT_EQ(mkdir(name, 0755), 0) << name; }

// A fresh directory under the test's temporary directory, made the current directory for the
// test and removed with everything in it afterwards. It and `Work()` are open to every user, so
// that a child process running as another user works there too.
class ScratchDirectoryTest : public ::testing::Test {
 protected:
  // `prefix` names the directory; with `work`, the test runs in a directory "work" inside it, so
  // that files beside the work (a run's captured output) are not among its entries.
  explicit ScratchDirectoryTest(const char* prefix, bool work = false) : prefix_(prefix), work_(work) {}

  void SetUp() override {
    std::string pattern = ::testing::TempDir() + prefix_ + "_XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    scratch_ = pattern;
    dir_ = work_ ? scratch_ + "/work" : scratch_;
    if (work_) {
      ASSERT_EQ(mkdir(dir_.c_str(), 0777), 0);
    }
    chmod(scratch_.c_str(), 0777);
    chmod(dir_.c_str(), 0777);
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    previous_ = cwd;
    ASSERT_EQ(chdir(dir_.c_str()), 0);
  }
  void TearDown() override {
    EXPECT_EQ(chdir(previous_.c_str()), 0);
    std::error_code ignored;
    std::filesystem::remove_all(scratch_, ignored);
  }

  std::string scratch_, dir_, previous_;

 private:
  std::string prefix_;
  bool work_;
};

}  // namespace dotdrill::filetest
