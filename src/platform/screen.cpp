// The text screen model: cursor, colours, wrap and scroll inside the region,
// and the stamps of the rows that changed.
#include "platform/screen.h"

#include "base/errors.h"

namespace korvane {

Screen::Screen() {
  for (int r = 1; r <= ScreenRows; ++r) FillRow(r);
}

void Screen::Locate(int row, int column) {
  if (row < 1 || row > ScreenRows || column < 1 || column > ScreenColumns)
    throw ErrorCode(ErrorNumber::ArgumentOutOfRange);
  row_ = row;
  column_ = column;
}

void Screen::Colour(int foreground, int background, int border) {
  Colour(foreground, background);
  if (border < 0 || border > 15) throw ErrorCode(ErrorNumber::ArgumentOutOfRange);
  border_ = border;
  ++version_;
}

void Screen::Colour(int foreground, int background) {
  if (foreground < 0 || foreground > 31 || background < 0 || background > 15)
    throw ErrorCode(ErrorNumber::ArgumentOutOfRange);
  fg_ = foreground & 15;
  bg_ = background & 7;
}

void Screen::Print(std::string_view text) {
  for (char c : text) PutChar(static_cast<std::uint8_t>(c));
}

void Screen::PutChar(std::uint8_t ch) {
  if (column_ > ScreenColumns) NewLine();
  Store(row_, column_, Cell{ch, static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)});
  ++column_;  // past column 80 the wrap waits for the next character
}

void Screen::Put(int row, int column, Cell cell) {
  if (row < 1 || row > ScreenRows || column < 1 || column > ScreenColumns)
    throw ErrorCode(ErrorNumber::ArgumentOutOfRange);
  Store(row, column, cell);
}

void Screen::Store(int row, int column, Cell cell) {
  Cell& shown = cells_[row - 1][column - 1];
  if (shown == cell) return;  // the same cell again changes nothing
  shown = cell;
  latest_ = CellPlace{row, column};
  Changed(row);
}

void Screen::NewLine() {
  column_ = 1;
  if (row_ < ScreenRows) {
    ++row_;
  } else {
    ScrollUp();
  }
}

void Screen::ScrollUp() {
  for (int r = top_; r < ScreenRows; ++r) cells_[r - 1] = cells_[r];
  for (int r = top_; r < ScreenRows; ++r) Changed(r);
  FillRow(ScreenRows);
}

void Screen::FillRow(int row) {
  for (auto& cell : cells_[row - 1])
    cell = Cell{' ', static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)};
  latest_ = CellPlace{row, ScreenColumns};
  Changed(row);
}

void Screen::Clear() {
  for (int r = top_; r <= ScreenRows; ++r) FillRow(r);
  row_ = top_;
  column_ = 1;
}

void Screen::SetScrollRegion() {
  top_ = ScrollRegionTop;
  row_ = top_;
  column_ = 1;
}

void Screen::ResetScrollRegion() {
  top_ = 1;
  row_ = 1;
  column_ = 1;
}

const Cell& Screen::At(int row, int column) const {
  if (row < 1 || row > ScreenRows || column < 1 || column > ScreenColumns)
    throw ErrorCode(ErrorNumber::ArgumentOutOfRange);
  return cells_[row - 1][column - 1];
}

std::string Screen::RowText(int row, int first, int last) const {
  std::string text;
  for (int c = first; c <= last; ++c) text += static_cast<char>(At(row, c).ch);
  return text;
}

}  // namespace korvane
