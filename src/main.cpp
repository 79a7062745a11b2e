// Terminal start-up, the run, the restored terminal and the final line.
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "editor/demo/recovery_copy.h"
#include "editor/shell/main_program.h"
#include "editor/shell/program.h"
#include "platform/devices.h"
#include "platform/stop_signals.h"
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

// How a run ended: its exit status, its last line and the stream that line
// goes to, and whether unsaved changes are to be kept (every way out but
// the successful exit).
struct RunEnd {
  int status;
  std::string line;
  std::FILE* stream;
  bool keepChanges;
};

// Runs the program on the terminal to its end, whichever way it comes:
// the successful exit, the error report, a stop (a signal, Ctrl-C, the
// terminal gone), or an unexpected failure.
RunEnd RunOnTerminal(Program& program, Terminal& terminal) {
  try {
    const ProgramEnded ended = RunProgram(program);
    terminal.Show(program.screen);  // stays visible where the terminal has no alternate screen
    return {ended.status, ended.lastLine, stdout, ended.status != 0};
  } catch (const Interrupted& stop) {
    return {128 + stop.signal, "korvane: stopped by signal " + std::to_string(stop.signal) + " (" +
                                   strsignal(stop.signal) + ")", stderr, true};
  } catch (const std::exception& error) {
    // Anything no failure code stands for still gives the terminal back.
    return {1, std::string("korvane: internal error: ") + error.what(), stderr, true};
  }
}

// The recovery copy is written while the stop signals are still only
// noted, so that a second signal cannot end the run half-way through it.
std::string KeepChanges(Program& program, const RunEnd& end) {
  if (!end.keepChanges) return "";
  ForgetStopSignal();
  return KeepUnsavedChanges(program);
}

// The lines on the restored terminal: the run's last line, then where
// unsaved changes went.
int FinalLines(const RunEnd& end, const std::string& kept) {
  std::fprintf(end.stream, "%s\n", end.line.c_str());
  std::fflush(end.stream);
  if (!kept.empty()) std::fprintf(stderr, "%s\n", kept.c_str());
  return end.status;
}

// Runs the editor on the terminal. The terminal is given back before
// anything more is written, on every way out; the Program outlives it for
// the recovery copy.
int RunEditor() {
  SystemClock clock;
  try {
    Terminal terminal;
    const Files files(std::filesystem::current_path());
    FilePrinter printer = FilePrinter::Default(files);
    Program program(Platform{terminal, terminal, printer, clock}, files);
    const RunEnd end = RunOnTerminal(program, terminal);
    const std::string kept = KeepChanges(program, end);
    terminal.Restore();
    return FinalLines(end, kept);
  } catch (const TerminalUnavailable& error) {
    const char* term = std::getenv("TERM");
    std::fprintf(stderr, "korvane: %s (TERM=%s)\n", error.what(), term ? term : "");
    return UsageStatus;
  }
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
