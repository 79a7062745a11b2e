// The progress box and the memory status.
#include "editor/shell/progress.h"
#include "support/test_program.h"

#include <gtest/gtest.h>

namespace korvane::test {
namespace {

TEST(PrintFrame, FrameBandStartsInColumn29) {
  TestProgram t;
  PrintFrame(t.p, "Loading TRIP.DEM", "Frame", 7);
  EXPECT_EQ(t.Text(12, 29, 11), " Frame:  7 ");
  EXPECT_EQ(t.p.screen.At(12, 29).bg, 4);
  EXPECT_EQ(t.p.screen.At(12, 28).bg, 3);
  EXPECT_EQ(t.Text(10, 4, 21), "\xC9\xCD Loading TRIP.DEM \xCD");
  EXPECT_EQ(t.p.screen.At(10, 64).ch, 187);
  EXPECT_EQ(t.p.screen.At(14, 4).ch, 200);
  EXPECT_EQ(t.p.screen.At(13, 64).ch, 186);
  EXPECT_EQ(t.p.screen.At(10, 5).bg, 1);
  EXPECT_EQ(t.p.shell.ModuleName, "PrintFrame module");
  EXPECT_EQ(t.p.screen.Foreground(), 1);
  EXPECT_EQ(t.p.screen.Background(), 3);
  EXPECT_EQ(t.p.screen.CursorRow(), 13);
  EXPECT_EQ(t.p.screen.CursorColumn(), 1);
  EXPECT_EQ(t.console.updates, 1);
}

TEST(PrintFrame, TitleLengthRule) {
  struct Case {
    std::size_t length;
    std::string expected;
  };
  const std::string letters(60, 't');
  const Case cases[] = {
      {34, std::string(34, 't')},
      {35, std::string(35, 't') + "... "},
      {60, std::string(52, 't') + "... "},
  };
  for (const Case& c : cases) {
    TestProgram t;
    std::string title = letters.substr(0, c.length);
    PrintFrame(t.p, title, "Frame", 1);
    EXPECT_EQ(title, c.expected) << c.length;
    EXPECT_EQ(t.Text(10, 7, static_cast<int>(c.expected.size())), c.expected) << c.length;
  }
}

TEST(PrintFrame, NumbersAndOnlyTheLatestStays) {
  TestProgram t;
  PrintFrame(t.p, "T", "Frame", 100);
  PrintFrame(t.p, "T", "Frame", -3);
  EXPECT_EQ(t.Text(12, 29, 11), " Frame: -3 ");
  EXPECT_EQ(t.p.screen.At(12, 40).ch, ' ');
  EXPECT_EQ(t.p.screen.At(12, 40).bg, 3);
  EXPECT_EQ(ErrorCodeOf([&] { PrintFrame(t.p, "T", std::string(62, 'l'), 1); }), 5);
}

TEST(CheckMem, ShowsTheFigureBelowTheBoxAndRestoresNormalColours) {
  TestProgram t;
  t.clock.memory = 123456;
  PrintFrame(t.p, "T", "Frame", 1);
  CheckMem(t.p);
  EXPECT_EQ(t.Text(18, 10, 18), " Memory Status... ");
  EXPECT_NE(t.Row(20).find("  123456 "), std::string::npos);
  EXPECT_EQ(t.Text(12, 29, 11), " Frame:  1 ");
  EXPECT_EQ(t.p.screen.Foreground(), 0);
  EXPECT_EQ(t.p.screen.Background(), 7);
  EXPECT_EQ(t.p.shell.ModuleName, "Warning$ module");
  EXPECT_TRUE(t.speaker.tones.empty());
}

}  // namespace
}  // namespace korvane::test
