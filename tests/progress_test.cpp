// The progress box and the memory status.
#include "editor/shell/progress.h"
#include "editor/shell/dialogs.h"
#include "support/screen_compare.h"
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

// A step that only changes the number writes only the band's row, and
// leaves the same screen as a box drawn whole: also where the number grows
// or shrinks, and where the band was wider than the box.
TEST(PrintFrame, AStepChangesOnlyTheNumberAndLeavesTheSameScreen) {
  struct Case {
    std::string label;
    std::int16_t from, to;
  };
  const Case cases[] = {
      {"Frame", 1, 2},       {"Frame", 9, 10},    {"Frame", 100, -3}, {"Frame", 1999, 2000},
      {"Frame", 5, 5},       {"Command #", 99, 100}, {std::string(56, 'l'), 1, 2000},
      {"Frame", 2000, 1999}, {"Frame", 0, 7},     {"Frame", 10, 9},   {"Frame", -3, -4},
      {"Frame", 1090, 1109}, {"Frame", 32767, 0},
  };
  for (const Case& c : cases) {
    const std::string trace = c.label.substr(0, 9) + " " + std::to_string(c.from) + " to " + std::to_string(c.to);
    TestProgram stepped, whole;
    for (TestProgram* t : {&stepped, &whole}) {
      t->p.screen.Colour(0, 7, 3);
      t->p.screen.Clear();
      PrintFrame(t->p, "Loading TRIP.DEM", c.label, c.from);
    }
    Screen& s = whole.p.screen;
    s.Put(11, 5, Cell{'x', 1, 3});  // written over: the next step draws the box whole
    std::uint64_t stamps[5];
    for (int row = 10; row <= 14; ++row) stamps[row - 10] = stepped.p.screen.RowStamp(row);
    PrintFrame(stepped.p, "Loading TRIP.DEM", c.label, c.to);
    PrintFrame(whole.p, "Loading TRIP.DEM", c.label, c.to);
    EXPECT_EQ(ScreenDifference(stepped.p.screen, whole.p.screen), "") << trace;
    if (c.label.size() < 40) {
      for (int row : {10, 11, 13, 14}) EXPECT_EQ(stepped.p.screen.RowStamp(row), stamps[row - 10]) << trace << row;
    }
    EXPECT_EQ(stepped.p.shell.ModuleName, "PrintFrame module");
    EXPECT_EQ(stepped.console.updates, 2) << trace;
  }
}

// A loop's steps leave the screen that the same steps given with their
// title and label leave: also where another loop's box stood in between,
// where the box was written over, and with a title cut for its length,
// which is cut once however many steps it shows.
TEST(PrintFrame, ALoopsStepsLeaveTheScreenOfStepsGivenTheirTitle) {
  enum class Between { Nothing, OtherLoop, WrittenOver };
  struct Case {
    std::string title;
    Between between;
  };
  const std::string longTitle(40, 't');
  const Case cases[] = {
      {"Loading TRIP.DEM", Between::Nothing},
      {"Loading TRIP.DEM", Between::OtherLoop},
      {"Loading TRIP.DEM", Between::WrittenOver},
      {longTitle, Between::Nothing},
  };
  for (const Case& c : cases) {
    const std::string trace = c.title + " " + std::to_string(static_cast<int>(c.between));
    TestProgram looped, given;
    ProgressLoop loop{c.title, "Frame"};
    ProgressLoop other{"Translating...", "Frame #"};
    for (std::int16_t frame = 9; frame <= 12; ++frame) {
      PrintFrame(looped.p, loop, frame);
      PrintFrame(given.p, c.title, "Frame", frame);
      EXPECT_EQ(ScreenDifference(looped.p.screen, given.p.screen), "") << trace << " frame " << frame;
      if (frame != 10) continue;
      if (c.between == Between::OtherLoop) {
        PrintFrame(looped.p, other, 7);
        PrintFrame(given.p, "Translating...", "Frame #", 7);
        EXPECT_EQ(ScreenDifference(looped.p.screen, given.p.screen), "") << trace << " other loop";
      }
      if (c.between == Between::WrittenOver) {
        for (TestProgram* t : {&looped, &given}) t->p.screen.Put(11, 5, Cell{'x', 1, 3});
      }
    }
    EXPECT_EQ(loop.title, c.title) << trace;
    EXPECT_EQ(looped.Text(12, 29, 12), " Frame:  12 ") << trace;
  }
  TestProgram t;
  ProgressLoop loop{longTitle, "Frame"};
  for (std::int16_t frame = 1; frame <= 3; ++frame) PrintFrame(t.p, loop, frame);
  EXPECT_EQ(t.Text(10, 6, 46), " " + longTitle + "...  ");
}

// A change of the border between two steps writes over no row of the box:
// the next step still changes only the cells of its number.
TEST(PrintFrame, ABorderChangeBetweenStepsLeavesTheBoxAsDrawn) {
  TestProgram t;
  ProgressLoop loop{"Loading TRIP.DEM", "Frame"};
  PrintFrame(t.p, loop, 11);
  t.p.screen.Colour(0, 7, 5);
  std::uint64_t stamps[5];
  for (int row = 10; row <= 14; ++row) stamps[row - 10] = t.p.screen.RowStamp(row);
  PrintFrame(t.p, loop, 12);
  for (int row = 10; row <= 14; ++row) EXPECT_EQ(t.p.screen.RowStamp(row) != stamps[row - 10], row == 12) << row;
  EXPECT_EQ(t.Text(12, 29, 12), " Frame:  12 ");
  EXPECT_EQ(t.p.screen.Border(), 3);
}

TEST(PrintFrame, ANewTitleOrLabelOrAnOverwrittenBoxIsDrawnWhole) {
  TestProgram t;
  PrintFrame(t.p, "Loading TRIP.DEM", "Frame", 40);
  PrintFrame(t.p, "TRIP.DEM status report...", "(-)  Com: 7  Frames", 40);
  EXPECT_EQ(t.Text(10, 7, 25), "TRIP.DEM status report...");
  EXPECT_EQ(t.Text(12, 22, 26), " (-)  Com: 7  Frames:  40 ");
  EXPECT_EQ(t.p.screen.At(12, 21).bg, 3);
  t.p.screen.Colour(0, 7, 3);
  t.p.screen.Clear();
  PrintFrame(t.p, "TRIP.DEM status report...", "(-)  Com: 7  Frames", 41);
  EXPECT_EQ(t.p.screen.At(10, 4).ch, 201);
  EXPECT_EQ(t.p.screen.At(14, 64).ch, 188);
  EXPECT_EQ(t.Text(12, 22, 26), " (-)  Com: 7  Frames:  41 ");
}

// The memory figure is asked for once per picture: steps between two
// pictures show the figure already measured.
TEST(CheckMem, MeasuresOncePerPictureAndShowsTheNewFigureAfterIt) {
  TestProgram t;
  t.clock.memory = 54321;
  PrintFrame(t.p, "T", "Frame", 1);
  for (int step = 0; step < 3; ++step) CheckMem(t.p);
  EXPECT_EQ(t.clock.memoryQueries, 1);
  t.clock.memory = 7;
  CheckMem(t.p);
  EXPECT_NE(t.Row(20).find(" 54321 "), std::string::npos);
  PrintFrame(t.p, "T", "Frame", 2);  // a picture
  CheckMem(t.p);
  EXPECT_EQ(t.clock.memoryQueries, 2);
  EXPECT_EQ(t.Row(20).find("54321"), std::string::npos);
  EXPECT_EQ(t.Text(20, 36, 4), "  7 ");
  EXPECT_EQ(t.p.screen.At(20, 35).bg, 3);
  EXPECT_EQ(t.p.screen.At(20, 36).bg, 4);
  EXPECT_EQ(t.p.shell.ModuleName, "Warning$ module");
  EXPECT_EQ(t.p.screen.Foreground(), 0);
  EXPECT_EQ(t.p.screen.Background(), 7);
  EXPECT_EQ(t.p.screen.CursorRow(), 1);
  EXPECT_EQ(t.p.screen.CursorColumn(), 1);
  EXPECT_FALSE(t.p.screen.ScrollRegionSet());

  // Once something has written over the box, it is drawn whole again.
  Warning(t.p, WaitFlag::NoWait, "Other", "x", "", "");
  CheckMem(t.p);
  EXPECT_EQ(t.Text(18, 10, 18), " Memory Status... ");
  EXPECT_EQ(t.Text(20, 36, 4), "  7 ");
}

}  // namespace
}  // namespace korvane::test
