// The in-memory 80 x 25 text screen: cells of code page 437 characters in
// the 16 text colours, a cursor, a border colour and the rows 4-25 scroll
// region under the menu bar; each row knows when it last changed.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace korvane {

constexpr int ScreenRows = 25;
constexpr int ScreenColumns = 80;
constexpr int ScrollRegionTop = 4;

// A cell takes four bytes, so that a cell handed to a function travels in
// one register instead of being put together in memory byte by byte.
struct alignas(4) Cell {
  std::uint8_t ch = ' ';
  std::uint8_t fg = 7;
  std::uint8_t bg = 0;
  bool operator==(const Cell&) const = default;
};

// A cell's place on the screen, 1-based.
struct CellPlace {
  int row = 1;
  int column = 1;
  bool operator==(const CellPlace&) const = default;
};

class Screen {
 public:
  Screen();

  // Cursor placement; a position off the screen fails with error code 5.
  // This and Put are in line: a loop over frames places the cursor and
  // writes a cell or two on every step.
  void Locate(int row, int column) {
    if (!OnScreen(row, column)) OutOfRange();
    row_ = row;
    column_ = column;
  }
  int CursorRow() const { return row_; }
  int CursorColumn() const { return column_; }

  // Colours: foreground 0-15, background keeps its three low bits; a value
  // out of range fails with error code 5. In line, as Locate.
  void Colour(int foreground, int background, int border) {
    Colour(foreground, background);
    if (border < 0 || border > 15) OutOfRange();
    if (border == border_) return;  // the same border again changes nothing
    border_ = border;
    ++version_;
  }
  void Colour(int foreground, int background) {  // border unchanged
    if (foreground < 0 || foreground > 31 || background < 0 || background > 15) OutOfRange();
    fg_ = foreground & 15;
    bg_ = background & 7;
  }
  int Foreground() const { return fg_; }
  int Background() const { return bg_; }
  int Border() const { return border_; }

  // Writes the bytes at the cursor, wrapping at column 80 and scrolling
  // inside the current text region.
  void Print(std::string_view text);
  // Ends the line: the cursor moves to column 1 of the next row (scrolling).
  void NewLine();
  // Clears the current text region in the current colours.
  void Clear();

  // Output limited to rows 4 to 25, or the whole screen again; both put the
  // cursor at the first row of the new region, column 1.
  void SetScrollRegion() { SetRegionTop(ScrollRegionTop); }
  void ResetScrollRegion() { SetRegionTop(1); }
  bool ScrollRegionSet() const { return top_ != 1; }

  // Writes one cell without moving the cursor or changing the colours; a
  // position off the screen fails with error code 5.
  void Put(int row, int column, Cell cell) {
    if (!OnScreen(row, column)) OutOfRange();
    Store(row, column, cell);
  }

  const Cell& At(int row, int column) const;
  // The characters of a row (columns first..last) as bytes.
  std::string RowText(int row, int first = 1, int last = ScreenColumns) const;

  // The count of changes (of a cell, a scroll or the border) at the last
  // change of a row's cells: a presenter looks only at the rows whose stamp
  // moved since its last picture, and a box that is drawn again sees
  // whether anything else has written over it.
  std::uint64_t RowStamp(int row) const { return rowStamps_[row - 1]; }
  // The count of changes so far: where it has not moved, nothing on the
  // screen has changed.
  std::uint64_t Version() const { return version_; }
  // The place of the latest change (the last cell whose contents changed,
  // or the end of a row cleared or scrolled in): where the next change most
  // likely comes, such as a progress box's next number or a line edit's
  // next character.
  CellPlace LatestChange() const { return latest_; }

 private:
  static bool OnScreen(int row, int column) {
    return row >= 1 && row <= ScreenRows && column >= 1 && column <= ScreenColumns;
  }
  [[noreturn]] static void OutOfRange();  // error code 5
  void SetRegionTop(int top) {
    top_ = top;
    row_ = top;
    column_ = 1;
  }
  void Store(int row, int column, Cell cell) {
    Cell& shown = cells_[row - 1][column - 1];
    if (shown == cell) return;  // the same cell again changes nothing
    shown = cell;
    latest_ = CellPlace{row, column};
    Changed(row);
  }
  void ScrollUp();
  void FillRow(int row);
  void Changed(int row) { rowStamps_[row - 1] = ++version_; }

  std::array<std::array<Cell, ScreenColumns>, ScreenRows> cells_{};
  int row_ = 1;
  int column_ = 1;
  int fg_ = 7;
  int bg_ = 0;
  int border_ = 0;
  int top_ = 1;
  std::uint64_t version_ = 0;
  std::array<std::uint64_t, ScreenRows> rowStamps_{};
  CellPlace latest_;
};

}  // namespace korvane
