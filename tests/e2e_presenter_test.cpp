// What the terminal receives, byte for byte, from the real editor in a
// pseudo-terminal: a typed character is sent alone, without colours or a
// cursor move, as the terminal already has both; a progress box's every
// step, the first after the box too, sends a move, its digits and the way
// back.
#include <gtest/gtest.h>

#include <chrono>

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

TEST(Presenter, EveryProgressStepSendsOnlyItsChangedDigits) {
  TemporaryDirectory dir;
  PseudoTerminal terminal([&] { StepProgressBox(dir.path(), 11, std::chrono::milliseconds(40)); }, dir.path());
  const std::vector<std::string> pictures = terminal.Pictures();
  // The box, ten steps, the terminal given back.
  ASSERT_EQ(pictures.size(), 12U);
  // The band " Frame:  1 " stands in row 12 from column 29; the cursor waits
  // at row 13, column 1, one CR LF away.
  for (char digit = '2'; digit <= '9'; ++digit)
    EXPECT_EQ(pictures[digit - '1'], std::string("\x1b[12;38H") + digit + "\r\n");
  // Ten widens the band by a cell, which takes the band's colours.
  EXPECT_EQ(pictures[9], "\x1b[12;38H10 \r\n");
  EXPECT_EQ(pictures[10], "\x1b[12;39H1\r\n");
}

}  // namespace
}  // namespace korvane::test
