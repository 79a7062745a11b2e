// Key scripts: the readable files of tests/sessions/ that replay a use of
// the editor on a TerminalSession, one step a line; and the directory of
// sample demos the session tests run them in.
//
// Steps (a text in double quotes keeps its leading and trailing blanks):
//   press KEY...          tmux key names: s, Enter, Escape, Space, C-p
//   type TEXT             the text as it stands
//   enter TEXT            the text, then Enter
//   bytes HEX...          raw bytes, as a terminal sends a key's sequence: bytes 1b 5b 34 7e
//   paste TEXT            the text pasted as the terminal pastes it
//   expect TEXT           waits until the text is on the screen
//   expect-gone TEXT      waits until the text is no longer on the screen
//   expect-row ROW TEXT   waits until the row, without its trailing blanks, is the text
//   call NAME             runs the test's own step of that name
//   # ...                 a comment; blank lines are skipped
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "e2e_support.h"
#include "support/file_bytes.h"
#include "support/test_program.h"

namespace korvane::test {

// The test's own steps, by the names the scripts call them.
using ScriptCalls = std::map<std::string, std::function<void()>>;

// Replays tests/sessions/NAME; a failure names the script line and shows
// the screen.
testing::AssertionResult Replay(TerminalSession& session, const std::string& name, const ScriptCalls& calls = {});

// The line the shell prints in the pane before the editor starts; the
// restored terminal shows it again above the editor's last line.
extern const std::string ShellLine;
// The last line of a run that ends in the successful exit.
extern const std::string SuccessfulExitLine;

// A fresh copy of examples/ (the sample demos, CLIMB.BRD and KORVANE.KEY)
// to run the editor in.
class SampleDirectory : public testing::Test {
 protected:
  void SetUp() override;
  SessionOptions Options() const;
  std::filesystem::path File(const std::string& name) const { return dir.path() / name; }
  TempDir dir;
};

// The end of a run: the exit status, the terminal given back (the shell's
// line on row 1, no alternate screen, no keypad mode) and the final line
// on row 2.
void ExpectEnded(TerminalSession& session, int status, const std::string& finalLine);
// Q in a menu, Y at the quit warning, and the successful exit.
void QuitWithoutSaving(TerminalSession& session);

}  // namespace korvane::test
