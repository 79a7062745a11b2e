// What the terminal receives, byte for byte, from the real editor in a
// pseudo-terminal: a typed character is sent alone, without colours or a
// cursor move, as the terminal already has both; the modes of bracketed
// paste and of the keypad come and go with the editor; a progress box's
// every step, the first after the box too, sends a move, its digits and
// the way back.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>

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
  // at row 13, column 1, one CR LF away.
  std::string steps;
  for (char digit = '2'; digit <= '9'; ++digit) steps += std::string("\x1b[12;38H") + digit + "\r\n";
  // Ten widens the band by a cell, which takes the band's colours.
  steps += "\x1b[12;38H10 \r\n";
  steps += "\x1b[12;39H1\r\n";
  // The box shown alone and given back; then the box, its ten steps and the
  // same end: the steps send their bytes one after the other and nothing else.
  const std::string alone = BytesOfSteps(1);
  const std::string stepped = BytesOfSteps(11);
  const std::size_t at = stepped.find(steps);
  ASSERT_NE(at, std::string::npos) << stepped;
  EXPECT_EQ(stepped.substr(0, at) + stepped.substr(at + steps.size()), alone);
}

}  // namespace
}  // namespace korvane::test
