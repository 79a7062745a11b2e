// The tmux session harness and the process runner.
#include "e2e_support.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

extern char** environ;

namespace korvane::test {
namespace {

using namespace std::chrono_literals;

// Generous: it only bounds a hang, and sanitizer builds on a busy machine are slow.
constexpr auto WaitLimit = 15s;
constexpr auto PollInterval = 10ms;
const std::string Target = "korvane";

// The text colour of each terminal colour 0-7 (terminal 1 is red, text colour 4).
constexpr std::array<int, 8> TextColourOfTerminal = {0, 4, 2, 6, 1, 5, 3, 7};

int TextColour(int colour, bool bold) {
  if (colour < 0 || colour > 15) return -1;
  return TextColourOfTerminal[colour & 7] + ((colour & 8) || bold ? 8 : 0);
}

// --- Reading SGR colour codes ---

struct Pen {
  int fg = -1;
  int bg = -1;
  bool bold = false;
};

// Extended colour: 5;n gives colour n; 2;r;g;b a colour outside the palette.
int ExtendedColour(const std::vector<int>& codes, std::size_t& i) {
  if (i + 2 < codes.size() && codes[i + 1] == 5) {
    i += 2;
    return codes[i];
  }
  if (i + 4 < codes.size() && codes[i + 1] == 2) i += 4;
  return -2;
}

void ApplySgr(Pen& pen, const std::vector<int>& codes) {
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const int code = codes[i];
    if (code == 0) pen = Pen{};
    else if (code == 1) pen.bold = true;
    else if (code == 22) pen.bold = false;
    else if (code >= 30 && code <= 37) pen.fg = code - 30;
    else if (code == 38) pen.fg = ExtendedColour(codes, i);
    else if (code == 39) pen.fg = -1;
    else if (code >= 40 && code <= 47) pen.bg = code - 40;
    else if (code == 48) pen.bg = ExtendedColour(codes, i);
    else if (code == 49) pen.bg = -1;
    else if (code >= 90 && code <= 97) pen.fg = code - 90 + 8;
    else if (code >= 100 && code <= 107) pen.bg = code - 100 + 8;
  }
}

std::vector<int> SgrCodes(std::string_view parameters) {
  std::vector<int> codes(1, 0);
  for (char c : parameters) {
    if (c == ';' || c == ':')
      codes.push_back(0);
    else if (c >= '0' && c <= '9')
      codes.back() = codes.back() * 10 + (c - '0');
  }
  return codes;
}

// Skips an escape sequence starting at i (the ESC), applying it when it
// sets colours; gives the index after it.
std::size_t ReadEscape(std::string_view text, std::size_t i, Pen& pen) {
  if (i + 1 >= text.size() || text[i + 1] != '[') return i + 2;  // not a CSI: two bytes
  std::size_t end = i + 2;
  while (end < text.size() && !(text[end] >= 0x40 && text[end] <= 0x7E)) ++end;
  if (end < text.size() && text[end] == 'm') ApplySgr(pen, SgrCodes(text.substr(i + 2, end - i - 2)));
  return end + 1;
}

// The glyphs of the VT100 line-drawing set, which tmux reports as the
// letters between SO and SI.
std::string LineDrawingGlyph(char letter) {
  static const std::string letters = "jklmnqtuvwxa0`f~os";
  static const char* const glyphs[] = {"┘", "┐", "┌", "└", "┼", "─", "├", "┤", "┴",
                                       "┬", "│", "▒", "█", "◆", "°", "·", "⎺", "⎽"};
  const std::size_t at = letters.find(letter);
  return at == std::string::npos ? std::string(1, letter) : glyphs[at];
}

std::size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// --- Running programs ---

using File = std::unique_ptr<FILE, int (*)(FILE*)>;

std::string ReadAll(FILE* file) {
  std::string text;
  std::rewind(file);
  std::array<char, 4096> buffer;
  std::size_t n;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), file)) > 0) text.append(buffer.data(), n);
  return text;
}

std::string ShellQuote(std::string_view text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string BestTerminalType() {
  static const std::string type =
      RunProcess({"infocmp", "tmux-256color"}).status == 0 ? "tmux-256color" : "screen-256color";
  return type;
}

// The pane's command: the optional line and set-up first, then the editor
// (through its launcher, if any) in a known environment (no sound, printer
// or Esc delay settings of the user). tmux 3.3 can close a pane whose
// process has just ended before that process's last output has reached it,
// and the restored screen and the last lines are then lost on a busy
// machine; so the pane's shell waits for the editor, gives tmux a moment to
// read to the end, and ends with the editor's status.
std::string EditorCommand(const SessionOptions& options) {
  std::string command;
  if (!options.before.empty()) command += "printf '%s\\n' " + ShellQuote(options.before) + "; ";
  for (const std::string& word : options.launcher) command += ShellQuote(word) + " ";
  command += "env -u KORVANE_SOUND -u KORVANE_PRINTER -u ESCDELAY LC_ALL=" + ShellQuote(options.locale);
  for (const std::string& setting : options.environment) command += " " + ShellQuote(setting);
  command += " " + ShellQuote(options.program.empty() ? std::string(KORVANE_BINARY) : options.program.string());
  for (const std::string& argument : options.arguments) command += " " + ShellQuote(argument);
  return command + " " + options.redirections + "; status=$?; sleep 0.2; exit $status";
}

std::string UniqueSocket() {
  static std::atomic<int> count{0};
  return "korvane-e2e-" + std::to_string(getpid()) + "-" + std::to_string(++count);
}

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

}  // namespace

int TerminalCell::TextForeground() const { return TextColour(fg, bold); }
int TerminalCell::TextBackground() const { return TextColour(bg, false); }

TerminalPicture::TerminalPicture(std::string_view captured, int rows, int columns)
    : cells_(static_cast<std::size_t>(rows), std::vector<TerminalCell>(static_cast<std::size_t>(columns))) {
  Pen pen;
  bool lineDrawing = false;
  std::size_t row = 0, column = 0;
  for (std::size_t i = 0; i < captured.size() && row < cells_.size();) {
    const char c = captured[i];
    if (c == '\x1b') {
      i = ReadEscape(captured, i, pen);
    } else if (c == '\x0e' || c == '\x0f') {
      lineDrawing = c == '\x0e';
      ++i;
    } else if (c == '\n') {
      ++row;
      column = 0;
      ++i;
    } else {
      const std::size_t length = Utf8Length(static_cast<unsigned char>(c));
      const std::string glyph = lineDrawing ? LineDrawingGlyph(c) : std::string(captured.substr(i, length));
      if (column < cells_[row].size()) cells_[row][column++] = TerminalCell{glyph, pen.fg, pen.bg, pen.bold};
      i += length;
    }
  }
}

const TerminalCell& TerminalPicture::At(int row, int column) const {
  return cells_.at(static_cast<std::size_t>(row - 1)).at(static_cast<std::size_t>(column - 1));
}

std::string TerminalPicture::Row(int row) const {
  return Text(row, 1, static_cast<int>(cells_.at(static_cast<std::size_t>(row - 1)).size()));
}

std::string TerminalPicture::Text(int row, int column, int length) const {
  std::string text;
  for (int c = column; c < column + length; ++c) text += At(row, c).glyph;
  return text;
}

bool TerminalPicture::Contains(std::string_view text) const {
  for (int row = 1; row <= Rows(); ++row)
    if (Row(row).find(text) != std::string::npos) return true;
  return false;
}

std::string TerminalPicture::Dump() const {
  std::ostringstream out;
  for (int row = 1; row <= Rows(); ++row) out << (row < 10 ? " " : "") << row << "|" << Row(row) << "|\n";
  return out.str();
}

bool TerminalSession::Available() {
  static const bool available = RunProcess({"tmux", "-V"}).status == 0;
  return available;
}

TerminalSession::TerminalSession(const SessionOptions& options) : socket_(UniqueSocket()) {
  const std::string term = options.term.empty() ? BestTerminalType() : options.term;
  RunTmux({"start-server", ";",                                       //
           "set-option", "-g", "default-shell", "/bin/sh", ";",       //
           "set-option", "-g", "default-terminal", term, ";",         //
           "set-option", "-g", "remain-on-exit", "on", ";",           // keeps the restored screen
           "set-option", "-g", "remain-on-exit-format", "", ";",      //
           "new-session", "-d", "-s", Target, "-x", "80", "-y", "25",  //
           "-c", options.directory.string(), EditorCommand(options)});
}

TerminalSession::~TerminalSession() { RunProcess({"tmux", "-L", socket_, "kill-server"}); }

std::string TerminalSession::RunTmux(const std::vector<std::string>& arguments) const {
  std::vector<std::string> argv = {"tmux", "-u", "-L", socket_, "-f", "/dev/null"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  const ProcessResult result = RunProcess(argv);
  if (result.status != 0) throw std::runtime_error("tmux " + arguments.front() + " failed: " + result.err);
  return result.out;
}

void TerminalSession::Press(std::initializer_list<std::string_view> keyNames) {
  Press(std::vector<std::string>(keyNames.begin(), keyNames.end()));
}

void TerminalSession::Press(const std::vector<std::string>& keyNames) {
  std::vector<std::string> arguments = {"send-keys", "-t", Target};
  arguments.insert(arguments.end(), keyNames.begin(), keyNames.end());
  RunTmux(arguments);
}

void TerminalSession::Type(std::string_view text) { RunTmux({"send-keys", "-t", Target, "-l", std::string(text)}); }

void TerminalSession::TypeLine(std::string_view text) {
  Type(text);
  Press({"Enter"});
}

void TerminalSession::SendBytes(std::string_view bytes) {
  std::vector<std::string> arguments = {"send-keys", "-t", Target, "-H"};
  for (char byte : bytes) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(byte));
    arguments.emplace_back(hex);
  }
  RunTmux(arguments);
}

void TerminalSession::Paste(std::string_view text) {
  RunTmux({"set-buffer", "-b", "korvane", std::string(text), ";", "paste-buffer", "-p", "-d", "-b", "korvane", "-t",
           Target});
}

void TerminalSession::Resize(int columns, int rows) {
  RunTmux({"resize-window", "-t", Target, "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

// The editor is the process of the pane that runs the built editor, a
// child of the pane's shell or of the launcher that the shell starts.
void TerminalSession::Signal(int signal) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path binary = fs::canonical(KORVANE_BINARY, ec);
  std::vector<std::string> look = {Format("#{pane_pid}")};
  while (!look.empty()) {
    const std::string parent = look.back();
    look.pop_back();
    std::ifstream children("/proc/" + parent + "/task/" + parent + "/children");
    for (std::string child; children >> child;) {
      if (fs::read_symlink("/proc/" + child + "/exe", ec) == binary) {
        kill(std::stoi(child), signal);
        return;
      }
      look.push_back(child);
    }
  }
}

void TerminalSession::Close() { RunTmux({"kill-pane", "-t", Target}); }

std::string TerminalSession::Format(std::string_view format) const {
  return FirstLine(RunTmux({"display-message", "-p", "-t", Target, std::string(format)}));
}

// The size and the cells in one tmux call, so that a resize cannot fall
// between them.
TerminalPicture TerminalSession::Capture() const {
  const std::string output = RunTmux({"display-message", "-p", "-t", Target, "#{pane_height} #{pane_width}", ";",
                                      "capture-pane", "-p", "-e", "-N", "-t", Target});
  int rows = 0, columns = 0;
  std::istringstream(FirstLine(output)) >> rows >> columns;
  return TerminalPicture(std::string_view(output).substr(output.find('\n') + 1), rows, columns);
}

TerminalPicture TerminalSession::WaitFor(const std::function<bool(const TerminalPicture&)>& condition,
                                         std::string_view what) {
  const auto deadline = std::chrono::steady_clock::now() + WaitLimit;
  for (;;) {
    TerminalPicture picture = Capture();
    if (condition(picture)) return picture;
    if (std::chrono::steady_clock::now() > deadline)
      throw SessionTimedOut("waited in vain for " + std::string(what) + "; the screen:\n" + picture.Dump());
    std::this_thread::sleep_for(PollInterval);
  }
}

TerminalPicture TerminalSession::WaitForText(std::string_view text) {
  return WaitFor([&](const TerminalPicture& picture) { return picture.Contains(text); },
                 "\"" + std::string(text) + "\"");
}

// The pane is dead once all output has been read, and has its status once
// tmux has reaped the process: two separate events. A tmux built with
// libutempter can miss the SIGCHLD of a pane that ends while it removes the
// pane's utmp record, so a dead pane without a status gets tmux a SIGCHLD of
// its own to look again.
int TerminalSession::WaitForExit() {
  std::string status, signal;
  WaitFor(
      [&](const TerminalPicture&) {
        std::istringstream fields(Format("#{pane_dead} #{pane_dead_status}x #{pane_dead_signal}x #{pid}"));
        std::string dead, server;
        fields >> dead >> status >> signal >> server;
        if (dead != "1") return false;
        if (status != "x" || signal != "x") return true;
        kill(std::stoi(server), SIGCHLD);
        return false;
      },
      "the editor to end");
  return status != "x" ? std::stoi(status) : -1;
}

ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& input) {
  File out(std::tmpfile(), &std::fclose), err(std::tmpfile(), &std::fclose);
  if (!out || !err) throw std::runtime_error("no temporary file for a program's output");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, input.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, fileno(out.get()), STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, fileno(err.get()), STDERR_FILENO);
  std::vector<char*> args;
  for (const std::string& argument : argv) args.push_back(const_cast<char*>(argument.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int failed = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ProcessResult result;
  if (failed) {
    result.status = 127;  // as the shell reports a program it cannot find
    return result;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = ReadAll(out.get());
  result.err = ReadAll(err.get());
  return result;
}

}  // namespace korvane::test
