// The text screen model: positions, wrap and scroll inside the region, clearing.
#include "platform/screen.h"
#include "support/test_program.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace korvane::test {
namespace {

TEST(Screen, PositionsOffTheScreenFailWith5) {
  Screen s;
  const int bad[][2] = {{0, 1}, {26, 1}, {1, 0}, {1, 81}, {-1, -1}};
  for (const auto& pos : bad) EXPECT_EQ(ErrorCodeOf([&] { s.Locate(pos[0], pos[1]); }), 5);
  s.Locate(25, 80);
  EXPECT_EQ(s.CursorRow(), 25);
}

TEST(Screen, BackgroundKeepsItsThreeLowBits) {
  Screen s;
  s.Colour(15, 9, 3);
  s.Print("x");
  EXPECT_EQ(s.At(1, 1).bg, 1);
  EXPECT_EQ(s.At(1, 1).fg, 15);
  EXPECT_EQ(s.Border(), 3);
  s.Colour(1, 3);
  EXPECT_EQ(s.Border(), 3);
}

TEST(Screen, PrintWrapsAtColumn80AndAFullRowThenNewLineAdvancesOnce) {
  Screen s;
  s.Print(std::string(80, 'a'));
  s.NewLine();
  s.Print("b");
  EXPECT_EQ(s.At(2, 1).ch, 'b');
  s.Locate(3, 79);
  s.Print("cde");
  EXPECT_EQ(s.RowText(3, 79, 80), "cd");
  EXPECT_EQ(s.At(4, 1).ch, 'e');
}

TEST(Screen, ScrollsOnlyInsideTheRegion) {
  Screen s;
  s.Locate(1, 1);
  s.Print("menu");
  s.SetScrollRegion();
  EXPECT_EQ(s.CursorRow(), 4);
  s.Print("first");
  s.Locate(25, 1);
  s.Print("last");
  s.NewLine();
  EXPECT_EQ(s.RowText(1, 1, 4), "menu");
  EXPECT_EQ(s.RowText(24, 1, 4), "last");
  EXPECT_EQ(s.RowText(25), std::string(80, ' '));
  EXPECT_EQ(s.RowText(4, 1, 5), "     ");  // "first" scrolled out of row 4
}

TEST(Screen, ClearInTheRegionKeepsTheMenuBarAndUsesTheBackground) {
  Screen s;
  s.Print("menu");
  s.SetScrollRegion();
  s.Colour(0, 7);
  s.Print("text");
  s.Clear();
  EXPECT_EQ(s.RowText(1, 1, 4), "menu");
  EXPECT_EQ(s.At(4, 1).ch, ' ');
  EXPECT_EQ(s.At(25, 80).bg, 7);
  EXPECT_EQ(s.At(3, 1).bg, 0);
  s.ResetScrollRegion();
  s.Clear();
  EXPECT_EQ(s.At(1, 1).ch, ' ');
  EXPECT_EQ(s.At(1, 1).bg, 7);
}

TEST(Screen, RowStampsMoveOnlyWhereACellChanged) {
  Screen s;
  const auto stamps = [&] {
    std::vector<std::uint64_t> all;
    for (int row = 1; row <= ScreenRows; ++row) all.push_back(s.RowStamp(row));
    return all;
  };
  std::vector<std::uint64_t> before = stamps();
  s.Locate(5, 1);
  s.Print("  ");  // blanks over blanks of the same colours: nothing changes
  s.Put(6, 3, s.At(6, 3));
  s.Colour(0, 7, 3);
  EXPECT_EQ(stamps(), before);
  s.Print("x");
  s.Put(7, 80, Cell{'y', 1, 3});
  std::vector<std::uint64_t> after = stamps();
  for (int row = 1; row <= ScreenRows; ++row) EXPECT_EQ(after[row - 1] != before[row - 1], row == 5 || row == 7) << row;
  EXPECT_EQ(s.At(7, 80), (Cell{'y', 1, 3}));
  EXPECT_EQ(s.CursorRow(), 5);
  EXPECT_EQ(s.CursorColumn(), 4);
  EXPECT_EQ(ErrorCodeOf([&] { s.Put(26, 1, Cell{}); }), 5);
  EXPECT_EQ(ErrorCodeOf([&] { s.Put(1, 81, Cell{}); }), 5);

  // A scroll moves the rows of the region, never the menu bar's.
  before = stamps();
  s.SetScrollRegion();
  s.Locate(25, 1);
  s.NewLine();
  after = stamps();
  for (int row = 1; row <= ScreenRows; ++row) EXPECT_EQ(after[row - 1] != before[row - 1], row >= 4) << row;
}

// The count of changes moves with every change of a cell, a scroll or the
// border, and only then: a box that finds it where it was knows that
// nothing has written over it.
TEST(Screen, TheCountOfChangesMovesOnlyWithAChange) {
  Screen s;
  s.Colour(1, 3, 3);
  const std::uint64_t start = s.Version();
  s.Colour(1, 3, 3);  // the same border again
  s.Locate(12, 30);
  s.Put(12, 30, s.At(12, 30));
  s.SetScrollRegion();
  s.ResetScrollRegion();
  EXPECT_EQ(s.Version(), start);
  s.Colour(1, 3, 4);
  EXPECT_GT(s.Version(), start);
  const std::uint64_t bordered = s.Version();
  s.Put(12, 30, Cell{'7', 15, 4});
  EXPECT_GT(s.Version(), bordered);
  EXPECT_EQ(s.RowStamp(12), s.Version());
}

TEST(Screen, TheLatestChangeIsTheLastCellThatChanged) {
  Screen s;
  s.Locate(5, 10);
  s.Print("ab");
  s.Put(3, 3, s.At(3, 3));  // the same cell again is no change
  s.Locate(5, 10);
  s.Print("a");
  EXPECT_EQ(s.LatestChange(), (CellPlace{5, 11}));
  s.Put(12, 39, Cell{' ', 15, 4});
  EXPECT_EQ(s.LatestChange(), (CellPlace{12, 39}));
  // A row scrolled in is changed to its end.
  s.Colour(7, 1);
  s.SetScrollRegion();
  s.Locate(25, 1);
  s.NewLine();
  EXPECT_EQ(s.LatestChange(), (CellPlace{25, 80}));
}

}  // namespace
}  // namespace korvane::test
