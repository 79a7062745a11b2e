// Terminal start-up, the run, the restored terminal and the final line.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/devices.h"
#include "platform/terminal.h"
#include "shell/main_program.h"
#include "shell/program.h"

int main(int argc, char** argv) {
  using namespace korvane;
  if (argc > 1) {
    if (std::strcmp(argv[1], "--help") == 0) {
      std::puts("Usage: korvane\n"
                "Full-screen editor for the demos (.dem) of the current directory.\n"
                "Takes no arguments; reads KORVANE.KEY at start-up.\n"
                "KORVANE_PRINTER names the printer file (default KORVANE.PRN);\n"
                "KORVANE_SOUND=off silences the bell.");
      return 0;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
      std::puts("KORVANE v 1.0");
      return 0;
    }
    std::fprintf(stderr, "korvane: takes no arguments (try --help)\n");
    return 2;
  }
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fprintf(stderr, "korvane: standard input and output must be a terminal\n");
    return 2;
  }
  SystemClock clock;
  FilePrinter printer(FilePrinter::DefaultPath());
  ProgramEnded ended{};
  {
    Terminal terminal;
    Program program(Platform{terminal, terminal, printer, clock}, Files(std::filesystem::current_path()));
    ended = RunProgram(program);
    terminal.Update(program.screen);
    terminal.Restore();
  }
  std::printf("%s\n", ended.lastLine.c_str());
  return ended.status;
}
