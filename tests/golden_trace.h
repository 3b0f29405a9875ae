// Comparison of a whole-run trace with a file in tests/golden/. After an intended change,
// refresh the files with DOTDRILL_REBASELINE=1 (ctest -R Golden) and review the difference in
// version control; never edit them by hand.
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
// differs; with DOTDRILL_REBASELINE=1 writes the file instead and skips the test.
inline void ExpectGoldenTrace(const RecordingCanvas& canvas, const std::string& file) {
  const std::string path = std::string(DOTDRILL_SOURCE_DIR) + "/tests/golden/" + file;
  const char* rebaseline = std::getenv("DOTDRILL_REBASELINE");
  if (rebaseline && std::string(rebaseline) == "1") {
    std::ofstream(path) << canvas.Text();
    GTEST_SKIP() << "wrote " << path;
  }
  const std::vector<std::string> golden = ReadLines(path);
  ASSERT_FALSE(golden.empty()) << path << " is missing; create it with DOTDRILL_REBASELINE=1";
  const std::vector<std::string>& lines = canvas.Lines();
  for (std::size_t i = 0; i < std::min(lines.size(), golden.size()); ++i)
    ASSERT_EQ(lines[i], golden[i]) << "first difference at line " << i + 1 << " of " << path;
  EXPECT_EQ(lines.size(), golden.size()) << path;
}

}  // namespace dotdrill::test
