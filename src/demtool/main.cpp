// korvane-dem: the demo files of the editor as text and back, from the
// command line.
#include <clocale>
#include <csignal>
#include <string>
#include <vector>

#include "demtool/command_line.h"

int main(int argc, char** argv) {
  // A write past a file size limit fails like one on a full disk: the
  // output is not replaced and the tool says why.
  std::signal(SIGXFSZ, SIG_IGN);
  // Text given on the command line is in the locale's encoding; numbers
  // keep the C locale's form.
  std::setlocale(LC_CTYPE, "");
  const std::vector<std::string> args(argv + 1, argv + argc);
  return korvane::RunDemTool(args);
}
