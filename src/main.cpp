// Terminal start-up, the run, the restored terminal and the final line.
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "editor/shell/main_program.h"
#include "editor/shell/program.h"
#include "platform/devices.h"
#include "platform/terminal.h"

namespace {

using namespace korvane;

// Wrong use of the command line: a bad argument, or no terminal to run in.
constexpr int UsageStatus = 2;

constexpr const char* HelpText =
    "Usage: korvane [--help | --version]\n"
    "Full-screen editor for the demos (.dem) in the current directory.\n"
    "Run it in the directory of the demos; it reads KORVANE.KEY there at start-up.\n"
    "It needs a terminal of at least 80 x 25.\n"
    "\n"
    "Environment:\n"
    "  KORVANE_PRINTER  file or device that receives the printer lines\n"
    "                   (default: KORVANE.PRN, appended in the current directory)\n"
    "  KORVANE_SOUND    'off' silences the terminal bell\n"
    "  ESCDELAY         milliseconds to tell Esc from a key sequence (default 25)\n";

int CommandLine(int argc, char** argv) {
  const std::string_view option = argv[1];
  if (argc == 2 && option == "--help") {
    std::fputs(HelpText, stdout);
    return 0;
  }
  if (argc == 2 && option == "--version") {
    std::puts("KORVANE v 1.0");
    return 0;
  }
  const bool known = option == "--help" || option == "--version";
  std::fprintf(stderr, "korvane: unexpected argument '%s' (try korvane --help)\n", argv[known ? 2 : 1]);
  return UsageStatus;
}

// Runs the editor on the terminal. The Terminal's destructor gives the
// terminal back before anything more is written, on every way out: the
// successful exit, the error report, and a stop signal (Interrupted).
int RunEditor() {
  SystemClock clock;
  ProgramEnded ended{};
  try {
    Terminal terminal;
    const Files files(std::filesystem::current_path());
    FilePrinter printer = FilePrinter::Default(files);
    Program program(Platform{terminal, terminal, printer, clock}, files);
    ended = RunProgram(program);
    terminal.Show(program.screen);  // stays visible where the terminal has no alternate screen
  } catch (const TerminalUnavailable& error) {
    const char* term = std::getenv("TERM");
    std::fprintf(stderr, "korvane: %s (TERM=%s)\n", error.what(), term ? term : "");
    return UsageStatus;
  } catch (const Interrupted& stop) {
    std::fprintf(stderr, "korvane: stopped by signal %d (%s)\n", stop.signal, strsignal(stop.signal));
    return 128 + stop.signal;
  } catch (const std::exception& error) {
    // Anything no failure code stands for still gives the terminal back.
    std::fprintf(stderr, "korvane: internal error: %s\n", error.what());
    return 1;
  }
  std::printf("%s\n", ended.lastLine.c_str());
  return ended.status;
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  if (argc > 1) return CommandLine(argc, argv);
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fprintf(stderr, "korvane: standard input and output must be a terminal\n");
    return UsageStatus;
  }
  // A write past a file size limit then fails like one on a full disk, and
  // the save ends in its error report instead of the editor being killed.
  std::signal(SIGXFSZ, SIG_IGN);
  return RunEditor();
}
