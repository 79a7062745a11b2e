// Terminal start-up, the run, the restored terminal and the final line.
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "base/errors.h"
#include "base/visible_text.h"
#include "editor/demo/recovery_copy.h"
#include "editor/shell/main_program.h"
#include "editor/shell/program.h"
#include "platform/cp437_text.h"
#include "platform/devices.h"
#include "platform/files.h"
#include "platform/stop_signals.h"
#include "platform/terminal.h"

namespace {

using namespace korvane;

// Wrong use of the command line: a bad argument, or no terminal to run in.
constexpr int UsageStatus = 2;

constexpr const char* HelpText =
    "Usage: korvane [DIRECTORY | DEMO-FILE]\n"
    "       korvane --help | --version\n"
    "Full-screen editor for the demos (.dem) of a directory.\n"
    "  korvane             runs in the current directory\n"
    "  korvane DIRECTORY   runs in that directory\n"
    "  korvane DEMO-FILE   runs in the file's directory and loads the file at once,\n"
    "                      whatever its name (TRIP.REC too), skipping the load menu\n"
    "It reads KORVANE.KEY in that directory at start-up and writes only there.\n"
    "It needs a terminal of at least 80 x 25. F1 or ? in a menu lists its keys.\n"
    "\n"
    "Environment:\n"
    "  KORVANE_PRINTER  file or device that receives the printer lines\n"
    "                   (default: KORVANE.PRN, appended in the editor's directory)\n"
    "  KORVANE_SOUND    'off' silences the terminal bell\n"
    "  ESCDELAY         milliseconds to tell Esc from a key sequence (default 25)\n";

// Writes one line on the terminal outside the screen: a file name in it,
// or a text from the system, shows its control characters as escapes.
void SayLine(std::FILE* stream, const std::string& line) {
  std::fprintf(stream, "%s\n", VisibleText(line, LocaleIsUtf8() ? TextCoding::Utf8 : TextCoding::Bytes).c_str());
}

// The screens show the name of a demo named on the command line in their
// titles and messages; a longer name would not fit them.
constexpr std::size_t LongestDemoName = 60;

// Where the run starts: its directory becomes the working directory, and a
// named demo file is loaded without the load menu.
struct StartPoint {
  std::string demo;  // empty: the load menu
};

// Why a path cannot be started on, or nothing: a directory, or a demo
// file that is not empty and whose name the screens can show.
std::string StartPathRefusal(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (ec) return ErrorInWords(NumberOf(FileErrorNumber(ec.value())), path.string());
  if (fs::is_directory(status)) return "";
  if (!fs::is_regular_file(status)) return ErrorInWords(NumberOf(ErrorNumber::PathFileAccessError), path.string());
  const std::uintmax_t size = fs::file_size(path, ec);
  if (ec) return ErrorInWords(NumberOf(FileErrorNumber(ec.value())), path.string());
  if (size == 0) return path.string() + " is empty: no demo to load";
  if (path.filename().string().size() > LongestDemoName)
    return path.string() + ": a demo's name may have at most " + std::to_string(LongestDemoName) + " characters";
  return "";
}

// The demo file as named, or where that name does not exist, the file of
// its directory whose name differs from it only in letter case (climb.dem
// for CLIMB.DEM), as the load menu finds names.
std::filesystem::path ExistingStartPath(const std::filesystem::path& given) {
  std::error_code ec;
  if (std::filesystem::symlink_status(given, ec).type() != std::filesystem::file_type::not_found) return given;
  try {
    return given.parent_path() / FilesBeside(given).Resolve(given.filename().string());
  } catch (const ErrorCode&) {
    return given;  // the refusal names the path as given
  }
}

// Makes the directory, or the demo file's directory, the working directory.
std::optional<int> EnterStartPath(const std::filesystem::path& given, StartPoint& start) {
  const std::filesystem::path path = ExistingStartPath(given);
  std::string refusal = StartPathRefusal(path);
  if (refusal.empty()) {
    std::filesystem::path directory = path;
    if (!std::filesystem::is_directory(path)) {
      start.demo = path.filename().string();
      directory = path.parent_path();
    }
    std::error_code ec;
    if (!directory.empty()) std::filesystem::current_path(directory, ec);
    if (!ec) return std::nullopt;
    refusal = ErrorInWords(NumberOf(FileErrorNumber(ec.value())), directory.string());
  }
  SayLine(stderr, "korvane: " + refusal + " (try korvane --help)");
  return UsageStatus;
}

// --help, --version or the start path; a result ends the program with
// that status before the editor starts.
std::optional<int> CommandLine(int argc, char** argv, StartPoint& start) {
  const std::string_view option = argv[1];
  if (argc == 2 && option == "--help") {
    std::fputs(HelpText, stdout);
    return 0;
  }
  if (argc == 2 && option == "--version") {
    std::puts("KORVANE v 1.0");
    return 0;
  }
  if (argc == 2 && !option.starts_with("-")) return EnterStartPath(argv[1], start);
  const bool known = option == "--help" || option == "--version" || !option.starts_with("-");
  SayLine(stderr, std::string("korvane: unexpected argument '") + argv[known ? 2 : 1] + "' (try korvane --help)");
  return UsageStatus;
}

// How a run ended: its exit status, its last line and the stream that line
// goes to, after a numbered failure (or a stop after the successful exit)
// the words that follow it, and whether unsaved changes are to be kept
// (every way out but the successful exit).
struct RunEnd {
  int status;
  std::string line;
  std::FILE* stream;
  bool keepChanges;
  std::string words;
};

// Runs the program on the terminal to its end, whichever way it comes:
// the successful exit, the error report, a stop (a signal, Ctrl-C, the
// terminal gone), or an unexpected failure.
RunEnd RunOnTerminal(Program& program, Terminal& terminal, const std::string& startDemo) {
  try {
    const ProgramEnded ended = RunProgram(program, startDemo);
    terminal.Show(program.screen);  // stays visible where the terminal has no alternate screen
    return {ended.status, ended.lastLine, stdout, !ended.successfulExit, ended.wordsLine};
  } catch (const Interrupted& stop) {
    return {128 + stop.signal, StopLine(stop.signal), stderr, true, {}};
  } catch (const std::exception& error) {
    // Anything no failure code stands for still gives the terminal back.
    return {1, std::string("korvane: internal error: ") + error.what(), stderr, true, {}};
  }
}

// The recovery copy is written while the stop signals are still only
// noted, so that a second signal cannot end the run half-way through it.
std::string KeepChanges(Program& program, const RunEnd& end) {
  if (!end.keepChanges) return "";
  ForgetStopSignal();
  return KeepUnsavedChanges(program);
}

// The lines on the restored terminal: the run's last line, the same in
// words after a numbered failure, then where unsaved changes went.
int FinalLines(const RunEnd& end, const std::string& kept) {
  SayLine(end.stream, end.line);
  std::fflush(end.stream);
  if (!end.words.empty()) SayLine(stderr, end.words);
  if (!kept.empty()) SayLine(stderr, kept);
  return end.status;
}

// Runs the editor on the terminal. The recovery copy is written before the
// terminal is given back, and the terminal is given back before anything
// more is written, on every way out.
int RunEditor(const StartPoint& start) {
  SystemClock clock;
  try {
    Terminal terminal;
    const Files files(std::filesystem::current_path());
    FilePrinter printer = FilePrinter::Default(files);
    Program program(Platform{terminal, terminal, printer, clock}, files);
    const RunEnd end = RunOnTerminal(program, terminal, start.demo);
    const std::string kept = KeepChanges(program, end);
    terminal.Restore();
    return FinalLines(end, kept);
  } catch (const TerminalUnavailable& error) {
    const char* term = std::getenv("TERM");
    SayLine(stderr, std::string("korvane: ") + error.what() + " (TERM=" + (term ? term : "") + ")");
    return UsageStatus;
  } catch (const ErrorCode& error) {
    // The working directory cannot be opened (removed, or not readable)
    // before the program runs; the terminal is given back first.
    SayLine(stderr, "korvane: " + ErrorInWords(error.code(), error.file()));
    return 1;
  } catch (const std::system_error& error) {
    SayLine(stderr, "korvane: " + ErrorInWords(NumberOf(FileErrorNumber(error.code().value()))));
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  // The character set only: numbers are typed, read and written with a full
  // stop, as the demo's own texts have them, whatever the locale.
  std::setlocale(LC_CTYPE, "");
  StartPoint start;
  if (argc > 1) {
    if (const std::optional<int> status = CommandLine(argc, argv, start)) return *status;
  }
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fprintf(stderr, "korvane: standard input and output must be a terminal\n");
    return UsageStatus;
  }
  // A write past a file size limit then fails like one on a full disk, and
  // the save ends in its error report instead of the editor being killed.
  std::signal(SIGXFSZ, SIG_IGN);
  return RunEditor(start);
}
