// Comparison of a whole-run trace with a file in tests/golden/. After a change meant to move
// pictures, `make rebaseline` rewrites every file (it runs core_test's *GoldenTrace* tests with
// DOTDRILL_REBASELINE=1); read the difference before committing it, and never edit a file by hand.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/recording_canvas.h"

namespace dotdrill::test {

inline std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Compares the trace of `canvas` with tests/golden/`file`, reporting the first line that
// differs; with DOTDRILL_REBASELINE=1 writes the file instead and skips the test. `make
// rebaseline` finds the tests that compare by name, so a test named otherwise fails here.
inline void ExpectGoldenTrace(const RecordingCanvas& canvas, const std::string& file) {
  const std::string path = std::string(DOTDRILL_SOURCE_DIR) + "/tests/golden/" + file;
  const std::string test_name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  ASSERT_NE(test_name.find("GoldenTrace"), std::string::npos)
      << test_name << " compares with " << path
      << " but make rebaseline runs only tests named *GoldenTrace*, so it would not refresh the file";
  const char* rebaseline = std::getenv("DOTDRILL_REBASELINE");
  if (rebaseline && std::string(rebaseline) == "1") {
    std::ofstream(path) << canvas.Text();
    GTEST_SKIP() << "wrote " << path;
  }
  const std::vector<std::string> golden = ReadLines(path);
  ASSERT_FALSE(golden.empty()) << path << " is missing; create it with make rebaseline";
  const std::vector<std::string>& lines = canvas.Lines();
  for (std::size_t i = 0; i < std::min(lines.size(), golden.size()); ++i)
    ASSERT_EQ(lines[i], golden[i]) << "first difference at line " << i + 1 << " of " << path;
  EXPECT_EQ(lines.size(), golden.size()) << path;
}

}  // namespace dotdrill::test
