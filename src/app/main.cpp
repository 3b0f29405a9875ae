// dotdrill: the command line, and (without arguments) the window.
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return dotdrill::RunCommandLine(args, std::cout, std::cerr);
}
