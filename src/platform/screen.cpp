// The text screen model: cursor, colours, wrap and scroll inside the region,
// and the stamps of the rows that changed.
#include "platform/screen.h"

#include "base/errors.h"

namespace korvane {

Screen::Screen() {
  for (int r = 1; r <= ScreenRows; ++r) FillRow(r);
}

void Screen::OutOfRange() { throw ErrorCode(ErrorNumber::ArgumentOutOfRange); }

void Screen::Print(std::string_view text) {
  const auto fg = static_cast<std::uint8_t>(fg_), bg = static_cast<std::uint8_t>(bg_);
  for (char c : text) {
    if (column_ > ScreenColumns) NewLine();
    Store(row_, column_, Cell{static_cast<std::uint8_t>(c), fg, bg});
    ++column_;  // past column 80 the wrap waits for the next character
  }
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

const Cell& Screen::At(int row, int column) const {
  if (!OnScreen(row, column)) OutOfRange();
  return cells_[row - 1][column - 1];
}

std::string Screen::RowText(int row, int first, int last) const {
  std::string text;
  for (int c = first; c <= last; ++c) text += static_cast<char>(At(row, c).ch);
  return text;
}

}  // namespace korvane
