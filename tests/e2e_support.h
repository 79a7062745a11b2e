// End-to-end harness: runs the built editor in a detached tmux session of
// 80 x 25, presses keys by tmux's own key names, reads the screen back with
// its characters and colours, and gets the exit status; plus a plain process
// runner for command-line checks.
#pragma once

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace korvane::test {

// One cell of the terminal as the emulator holds it.
struct TerminalCell {
  std::string glyph = " ";  // the character, UTF-8
  int fg = -1;              // terminal colour 0-255, -1 the terminal's default
  int bg = -1;
  bool bold = false;
  // The text colour shown: terminal colours 0-15 in the order of the 16 text colours, a bold base
  // foreground counting as the bright one (as on 8-colour terminals).
  int TextForeground() const;
  int TextBackground() const;
  bool operator==(const TerminalCell&) const = default;
};

// The whole pane at one moment; rows and columns count from 1.
class TerminalPicture {
 public:
  // From the output of capture-pane -p -e -N (text with SGR colour codes).
  TerminalPicture(std::string_view captured, int rows, int columns);
  int Rows() const { return static_cast<int>(cells_.size()); }
  const TerminalCell& At(int row, int column) const;
  std::string Row(int row) const;
  std::string Text(int row, int column, int length) const;
  bool Contains(std::string_view text) const;
  // Every row, for failure messages.
  std::string Dump() const;
  // Cell for cell: characters, colours and bold.
  bool operator==(const TerminalPicture&) const = default;

 private:
  std::vector<std::vector<TerminalCell>> cells_;
};

// A wait on the screen or on the editor's end that ran out of time.
struct SessionTimedOut : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct SessionOptions {
  std::filesystem::path directory;        // the editor's working directory
  std::vector<std::string> arguments;     // command-line arguments
  std::vector<std::string> environment;   // extra NAME=value settings
  std::string term;                       // TERM; empty: a 256-colour tmux type
  std::string locale = "C.UTF-8";         // LC_ALL of the editor
  std::string redirections;               // shell redirections, such as "</dev/null"
  std::string before;                     // a line printed before the editor starts
  std::vector<std::string> launcher;      // a program the editor is started through, with its options
  std::filesystem::path program;          // run instead of the built editor (a script that starts it)
};

// The editor running in its own tmux server (a private socket), killed with
// the server when the session ends. The pane stays after the editor exits,
// so the restored terminal can still be read.
class TerminalSession {
 public:
  // Whether tmux can be run at all (tests skip without it).
  static bool Available();

  explicit TerminalSession(const SessionOptions& options);
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Keys by tmux name ("Up", "Escape", "Enter", "BSpace", "C-p", "F1", "q").
  void Press(std::initializer_list<std::string_view> keyNames);
  void Press(const std::vector<std::string>& keyNames);
  // Text typed as it stands (UTF-8).
  void Type(std::string_view text);
  // The text, then Enter.
  void TypeLine(std::string_view text);
  // The bytes as they stand, as a terminal sends a key's sequence.
  void SendBytes(std::string_view bytes);
  // The text pasted as the terminal pastes it: between the marks of a
  // bracketed paste when the editor has turned that mode on, else bare.
  void Paste(std::string_view text);
  void Resize(int columns, int rows);
  // Sends a signal to the editor's process, however its launcher started it.
  void Signal(int signal);
  // Closes the terminal under the editor, as a closed window or a dropped
  // link does: the pane goes, with its screen and the editor's status.
  void Close();

  TerminalPicture Capture() const;
  // Polls the screen until the condition holds; throws SessionTimedOut
  // (with the screen) when it does not within the time limit.
  TerminalPicture WaitFor(const std::function<bool(const TerminalPicture&)>& condition, std::string_view what);
  TerminalPicture WaitForText(std::string_view text);
  // Waits for the editor to end and gives its exit status (-1 when a
  // signal killed it).
  int WaitForExit();

  // A tmux format of the pane, such as "#{alternate_on}".
  std::string Format(std::string_view format) const;
  bool AlternateScreen() const { return Format("#{alternate_on}") == "1"; }
  bool KeypadMode() const { return Format("#{keypad_cursor_flag}") == "1"; }
  bool BellRang() const { return Format("#{window_bell_flag}") == "1"; }

 private:
  // Runs tmux on this session's server and gives its output; throws when
  // tmux fails.
  std::string RunTmux(const std::vector<std::string>& arguments) const;
  std::string socket_;
};

struct ProcessResult {
  int status = -1;  // exit status, -1 when a signal ended it
  std::string out;
  std::string err;
};

// Runs a program (looked up on PATH) with standard input from a file and
// waits for it.
ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& input = "/dev/null");

}  // namespace korvane::test
