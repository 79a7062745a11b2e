// What the terminal receives, byte for byte, from the real editor in a
// pseudo-terminal: a typed character is sent alone, without colours or a
// cursor move, as the terminal already has both.
#include <gtest/gtest.h>

#include "support/file_bytes.h"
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

}  // namespace
}  // namespace korvane::test
