// The change-only update of a box's band.
#include "editor/shell/shown_box.h"

#include <algorithm>

namespace korvane {
namespace {

constexpr Cell InsideCell{' ', 1, 3};
// The band: bright white on red.
Cell BandCell(char ch) { return Cell{static_cast<std::uint8_t>(ch), 15, 4}; }

}  // namespace

bool ShownBox::Shows(const Screen& screen, std::string_view title, std::string_view label) const {
  return title == title_ && label == label_ && Unchanged(screen);
}

bool ShownBox::Inside(int start, std::size_t length) const {
  return start >= first_ && start + static_cast<int>(length) - 1 <= last_;
}

bool ShownBox::ChangeBand(Screen& screen, int start, std::string_view band) {
  if (!Inside(start, band.size()) || !Inside(start_, band_.size())) return false;
  if (start == start_ && band.size() == band_.size()) {
    // A number of the same width, where only its last digits change, or
    // nothing at all (the memory figure between two pictures): then
    // nothing is written, and the stamps still hold.
    if (band != band_) WriteChanged(screen, 0, band);
    return true;
  }
  // A band that moved or changed its width: the old band's cells are
  // cleared where the new one does not cover them.
  const int from = std::min(start, start_);
  const int to = std::max(start + static_cast<int>(band.size()), start_ + static_cast<int>(band_.size())) - 1;
  for (int column = from; column <= to; ++column) {
    const int i = column - start;
    const bool inBand = i >= 0 && i < static_cast<int>(band.size());
    screen.Put(BandRow(), column, inBand ? BandCell(band[i]) : InsideCell);
  }
  start_ = start;
  band_.assign(band);
  Stamp(screen);
  return true;
}

bool ShownBox::ChangeBandEnd(Screen& screen, std::size_t kept, std::string_view end) {
  if (kept + end.size() != band_.size() || !Inside(start_, band_.size())) return false;
  WriteChanged(screen, kept, end);
  return true;
}

bool ShownBox::ChangeBandDigits(Screen& screen, int shown, int number) {
  if (shown < 0 || number < 0 || band_.size() < 2 || !Inside(start_, band_.size())) return false;
  // The digits are compared as numbers from the last one on, and the
  // comparison stops where the rest of both agrees: a loop that counts up
  // changes only the last digit in most steps, which is taken first.
  const std::size_t last = band_.size() - 2;  // the last digit, a blank after it
  auto a = static_cast<unsigned>(shown), b = static_cast<unsigned>(number);
  if (a / 10 == b / 10) {
    PutBandDigit(screen, last, b % 10);
  } else {
    std::size_t differ = 0;  // how many of the last digits differ
    for (; a != b; a /= 10, b /= 10, ++differ)
      if ((a < 10) != (b < 10)) return false;  // one has more digits left
    b = static_cast<unsigned>(number);
    for (std::size_t i = 0; i < differ; ++i, b /= 10) PutBandDigit(screen, last - i, b % 10);
  }
  StampBand(screen);
  return true;
}

void ShownBox::PutBandDigit(Screen& screen, std::size_t at, unsigned digit) {
  const auto ch = static_cast<char>('0' + digit);
  if (band_[at] == ch) return;
  band_[at] = ch;
  screen.Put(BandRow(), start_ + static_cast<int>(at), BandCell(ch));
}

// Only the band's row can change.
void ShownBox::WriteChanged(Screen& screen, std::size_t from, std::string_view text) {
  char* const shown = band_.data() + from;
  const int column = start_ + static_cast<int>(from);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == shown[i]) continue;
    shown[i] = text[i];
    screen.Put(BandRow(), column + static_cast<int>(i), BandCell(text[i]));
  }
  StampBand(screen);
}

void ShownBox::Drawn(const Screen& screen, std::string_view title, std::string_view label, int start,
                     std::string_view band) {
  ++drawing_;
  title_.assign(title);
  label_.assign(label);
  start_ = start;
  band_.assign(band);
  Stamp(screen);
}

void ShownBox::Stamp(const Screen& screen) {
  for (int i = 0; i < Rows; ++i) stamps_[i] = screen.RowStamp(top_ + i);
  version_ = screen.Version();
}

void ShownBox::StampBand(const Screen& screen) {
  stamps_[BandRow() - top_] = screen.RowStamp(BandRow());
  version_ = screen.Version();
}

}  // namespace korvane
