// What the terminal receives, byte for byte, from the real editor in a
// pseudo-terminal: a typed character is sent alone, without colours or a
// cursor move, as the terminal already has both; the modes of bracketed
// paste and of the keypad come and go with the editor; a progress box's
// every step, the first after the box too, sends a move, its digits and
// the way back; a cell's colours go out in one sequence; a step of the
// frame list past its last row scrolls the list and sends the row that
// comes in.
#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <cstdint>
#include <filesystem>
#include <regex>
#include <string>

#include "editor/shell/dialogs.h"
#include "platform/screen.h"
#include "platform/terminal.h"
#include "support/file_bytes.h"
#include "support/progress_steps.h"
#include "support/pseudo_terminal.h"
#include "support/temporary_directory.h"

namespace korvane::test {
namespace {

TEST(Presenter, ATypedCharacterIsSentAloneAndBackspaceOnlyBlanksItsCell) {
  TemporaryDirectory dir;
  WriteBytes(dir.path() / "KORVANE.KEY", "end,-1\r\n");
  PseudoTerminal terminal(KORVANE_BINARY, dir.path());
  terminal.ReadUntil("Load Menu");
  terminal.Answer("s", "demo to load");
  for (const std::string typed : {"a", "b", "c"}) EXPECT_EQ(terminal.Answer(typed, typed), typed);
  EXPECT_EQ(terminal.Answer("\x7f", " "), "\b \b");
  terminal.Answer("\r", "Enter choice");  // no name: the load menu again
  terminal.Answer("q", "Proceed anyway");
  terminal.Send("y");
  terminal.Finish();
}

// The editor asks the terminal for bracketed pastes and the keypad's own
// sequences as it starts, and takes both back on every way out: a quit, a
// stop by Ctrl-C and the error report.
TEST(Presenter, BracketedPasteAndKeypadModeAreOnWhileItRunsAndOffOnEveryWayOut) {
  const std::string pasteOn = "\x1b[?2004h", pasteOff = "\x1b[?2004l", keypadOn = "\x1b[?1h", keypadOff = "\x1b[?1l";
  for (const std::string keys : {"qy", "\x03", "l"}) {
    SCOPED_TRACE(keys);
    TemporaryDirectory dir;
    WriteBytes(dir.path() / "KORVANE.KEY", "end,-1\r\n");
    PseudoTerminal terminal(KORVANE_BINARY, dir.path());
    const std::string start = terminal.ReadUntil("Load Menu");
    EXPECT_NE(start.find(pasteOn), std::string::npos);
    EXPECT_NE(start.find(keypadOn), std::string::npos);
    terminal.Send(keys);
    std::string end;
    for (const std::string& picture : terminal.Pictures()) end += picture;
    EXPECT_NE(end.find(pasteOff), std::string::npos);
    EXPECT_NE(end.find(keypadOff), std::string::npos);
    EXPECT_EQ(end.find(pasteOn), std::string::npos);
  }
}

// Everything the terminal receives while the progress box takes its steps.
std::string BytesOfSteps(std::int16_t last) {
  TemporaryDirectory dir;
  PseudoTerminal terminal([&] { StepProgressBox(dir.path(), last, std::chrono::milliseconds(40)); }, dir.path());
  std::string bytes;
  for (const std::string& picture : terminal.Pictures()) bytes += picture;
  return bytes;
}

TEST(Presenter, EveryProgressStepSendsOnlyItsChangedDigits) {
  // The band " Frame:  1 " stands in row 12 from column 29; the cursor waits
  // at row 13, column 1: a row up (reverse index) and to column 38, and one
  // CR LF back.
  std::string steps;
  for (char digit = '2'; digit <= '9'; ++digit) steps += std::string("\x1bM\x1b[38G") + digit + "\r\n";
  // Ten widens the band by a cell, which takes the band's colours.
  steps += "\x1bM\x1b[38G10 \r\n";
  steps += "\x1bM\x1b[39G1\r\n";
  // The box shown alone and given back; then the box, its ten steps and the
  // same end: the steps send their bytes one after the other and nothing else.
  const std::string alone = BytesOfSteps(1);
  const std::string stepped = BytesOfSteps(11);
  const std::size_t at = stepped.find(steps);
  ASSERT_NE(at, std::string::npos) << stepped;
  EXPECT_EQ(stepped.substr(0, at) + stepped.substr(at + steps.size()), alone);
}

// The sample demos in a directory of their own, CLIMB.DEM loaded and the
// frame menu shown.
class SampleTerminal {
 public:
  SampleTerminal() {
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(KORVANE_SOURCE_DIR) / "examples"))
      std::filesystem::copy(entry.path(), dir.path() / entry.path().filename());
    terminal.ReadUntil("Load Menu");
    terminal.Answer("s", "demo to load");
    terminal.Answer("climb\r", "status report");
    terminal.Answer("v", "Frame View/Edit Menu");
  }
  ~SampleTerminal() {
    terminal.Answer("\x1b");  // back to the main menu
    terminal.Answer("q", "Proceed anyway");
    terminal.Send("y");
    terminal.Finish();
  }
  TemporaryDirectory dir;
  PseudoTerminal terminal{KORVANE_BINARY, dir.path()};
};

TEST(Presenter, ACellsForegroundAndBackgroundGoOutInOneSequence) {
  SampleTerminal sample;
  // An empty answer to the frame number prompt leaves the pen in the menu
  // bar's colours; the step to frame 2 (keys 62, 62) then sets both in one
  // sequence, and no other.
  sample.terminal.Answer("f", "frame number");
  sample.terminal.Answer("\r");
  const std::string step = sample.terminal.Answer("n");
  const std::size_t colours = step.find("\x1b[30;47m");
  ASSERT_NE(colours, std::string::npos) << step;
  EXPECT_FALSE(std::regex_search(step.substr(colours + 1), std::regex("\x1b\\[[0-9;]*m"))) << step;
  EXPECT_NE(step.find("2", colours), std::string::npos) << step;
  // No two settings of attributes follow each other anywhere, in the steps
  // to frame 12 (keys 70, 73 on frame 11, a comment on 12) and back.
  std::string steps;
  for (int i = 0; i < 10; ++i) steps += sample.terminal.Answer("n");
  for (int i = 0; i < 10; ++i) steps += sample.terminal.Answer("p");
  EXPECT_FALSE(std::regex_search(steps, std::regex("\x1b\\[[0-9;]+m\x1b\\[[0-9;]+m"))) << steps;
}

TEST(Presenter, AListStepPastTheLastRowScrollsTheListAndSendsTheRowThatComesIn) {
  SampleTerminal sample;
  sample.terminal.Answer("l", "List");
  for (int i = 0; i < 21; ++i) sample.terminal.Answer("\x1bOB");  // Down to frame 22, the last row
  const std::string step = sample.terminal.Answer("\x1bOB");
  // Rows 4 to 25 move up a row; row 25 is sent whole, with frame 23 highlighted.
  EXPECT_NE(step.find("\x1b[4;25r\x1b[1S\x1b[1;25r"), std::string::npos) << step;
  EXPECT_NE(step.find("   23   0:22  1s"), std::string::npos) << step;
  EXPECT_EQ(step.find("   21   0:20"), std::string::npos) << step;
  EXPECT_LT(step.size(), 200u) << step;
  sample.terminal.Answer("\x1b", "View/Edit Menu");
}

// Rows 4 to 25 of line 4 to line 25, each of its own letter, but row 20.
void ShowLines(Screen& screen, int shift) {
  for (int row = ScrollRegionTop; row <= ScreenRows; ++row) {
    if (row == 20) continue;
    screen.Locate(row, 1);
    screen.Print(std::string(40, static_cast<char>('a' + row + shift - ScrollRegionTop)) + std::string(40, ' '));
  }
}

TEST(Presenter, ARowThatStaysWhileTheRowsAroundItScrollIsSentAgainAtItsPlace) {
  TemporaryDirectory dir;
  PseudoTerminal terminal(
      [] {
        std::setlocale(LC_ALL, "");
        Terminal shown;
        Screen screen;
        ShowLines(screen, 0);
        PrintAt(screen, 20, 1, "the edge of a box");
        shown.Show(screen);
        ShowLines(screen, 1);  // every row a row up but row 20, whose stamp stays
        shown.Show(screen);
      },
      dir.path());
  std::string bytes;
  for (const std::string& picture : terminal.Pictures()) bytes += picture;
  const std::size_t scroll = bytes.find("\x1b[4;25r\x1b[1S\x1b[1;25r");
  ASSERT_NE(scroll, std::string::npos) << bytes;
  // The terminal's row 20 shows line 21 after the scroll: the edge goes back there.
  EXPECT_NE(bytes.find("the edge of a box", scroll), std::string::npos) << bytes.substr(scroll);
}

}  // namespace
}  // namespace korvane::test
