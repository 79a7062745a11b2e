// Screens compared cell by cell and in their cursor and colours.
#include "support/screen_compare.h"

namespace korvane::test {

// Rows and columns count from 1. ScreenDifference relies on the order: the first place is the
// leftmost one in the topmost row that differs.
std::vector<CellPlace> DifferentCells(const Screen& a, const Screen& b) {
  std::vector<CellPlace> places;
  for (int row = 1; row <= ScreenRows; ++row)
    for (int column = 1; column <= ScreenColumns; ++column)
      if (!(a.At(row, column) == b.At(row, column))) places.push_back({row, column});
  return places;
}

namespace {

// Puts "; " between entries but not before the first, so told stays empty until something differs.
void Tell(std::string& told, const std::string& what) { told += (told.empty() ? "" : "; ") + what; }

// Adds nothing for equal values; 3 and 5 for "cursor row" give "cursor row 3 against 5".
void Tell(std::string& told, const std::string& what, int a, int b) {
  if (a != b) Tell(told, what + " " + std::to_string(a) + " against " + std::to_string(b));
}

}  // namespace

std::string ScreenDifference(const Screen& a, const Screen& b) {
  std::string told;
  const std::vector<CellPlace> cells = DifferentCells(a, b);
  // However many cells differ, they make one entry with their count and the first place.
  if (!cells.empty()) {
    Tell(told, std::to_string(cells.size()) + " cells, the first at row " + std::to_string(cells[0].row) +
                   ", column " + std::to_string(cells[0].column));
  }
  Tell(told, "cursor row", a.CursorRow(), b.CursorRow());
  Tell(told, "cursor column", a.CursorColumn(), b.CursorColumn());
  Tell(told, "foreground", a.Foreground(), b.Foreground());
  Tell(told, "background", a.Background(), b.Background());
  Tell(told, "border", a.Border(), b.Border());
  // The two flags are compared as numbers, so a difference reads "1 against 0" or "0 against 1".
  Tell(told, "text region set", a.ScrollRegionSet(), b.ScrollRegionSet());
  return told;
}

}  // namespace korvane::test
