// korvane-dem: the demo files of the editor as text and back, from the
// command line.
#include <unistd.h>

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "demtool/command_line.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  // A write past a file size limit fails like one on a full disk: the
  // output is not replaced and the tool says why.
  std::signal(SIGXFSZ, SIG_IGN);
  const std::vector<std::string> args(argv + 1, argv + argc);
  return korvane::RunDemTool(args, {std::cin, std::cout, std::cerr, isatty(STDOUT_FILENO) == 1});
}
