// korvane-dem: the demo files of the editor as text and back, from the
// command line.
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "demtool/command_line.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> args(argv + 1, argv + argc);
  return korvane::RunDemTool(args, {std::cin, std::cout, std::cerr, isatty(STDOUT_FILENO) == 1});
}
