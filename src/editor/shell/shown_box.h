// What the progress box and the memory box last drew, so that a long loop's
// next step changes only the cells of its number, and the memory figure
// measured once per picture.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/screen.h"

namespace korvane {

// A five-row box with one band of text across its inside.
class ShownBox {
 public:
  // The box's rows, the row of its band and the columns of its inside.
  ShownBox(int top, int first, int last) : top_(top), first_(first), last_(last) {}

  // Whether the box stands on the screen as it was last drawn, with this
  // title and label, and nothing else has written over its rows since.
  bool Shows(const Screen& screen, std::string_view title, std::string_view label) const;
  // Whether the box stands on the screen as it was last drawn; in line, as
  // a loop asks on every step.
  bool Unchanged(const Screen& screen) const {
    if (drawing_ == 0) return false;
    // Where nothing on the screen has changed since the box's rows were
    // stamped, as between two steps of a loop, their stamps still hold.
    if (screen.Version() == version_) return true;
    for (int i = 0; i < Rows; ++i)
      if (screen.RowStamp(top_ + i) != stamps_[i]) return false;
    return true;
  }
  // Which drawing of the box is on the screen: a number that changes each
  // time the box is drawn whole, 0 before the first.
  std::uint64_t Drawing() const { return drawing_; }
  // Writes only the cells where the new band differs from the one shown,
  // when both lie inside the box; false when the box must be drawn whole.
  bool ChangeBand(Screen& screen, int start, std::string_view band);
  // The usual step of a loop: a band of the same start and width whose
  // first `kept` characters the caller knows to be as shown (Shows found
  // the same label in them); only the cells of its end that differ are
  // written. False when the band would change its width.
  bool ChangeBandEnd(Screen& screen, std::size_t kept, std::string_view end);
  // The step of a loop that counts: a band that ends in the digits of
  // `shown` and a blank, changed to end in those of `number`; only the
  // digits that differ are written. False when either is negative or their
  // numbers of digits differ.
  bool ChangeBandDigits(Screen& screen, int shown, int number);
  // Notes the box just drawn whole.
  void Drawn(const Screen& screen, std::string_view title, std::string_view label, int start, std::string_view band);

 private:
  static constexpr int Rows = 5;
  int BandRow() const { return top_ + 2; }
  bool Inside(int start, std::size_t length) const;
  void WriteChanged(Screen& screen, std::size_t from, std::string_view text);
  void Stamp(const Screen& screen);
  // The band's row stamped again after a change of its cells.
  void StampBand(const Screen& screen);
  // One digit of the band, written where it differs from the one shown.
  void PutBandDigit(Screen& screen, std::size_t at, unsigned digit);

  int top_, first_, last_;
  std::uint64_t drawing_ = 0;
  std::string title_, label_, band_;
  int start_ = 0;
  std::array<std::uint64_t, Rows> stamps_{};
  std::uint64_t version_ = 0;  // the screen's count of changes when the stamps were taken
};

// The last measure of free memory and its text, and the picture it was
// taken for.
struct MemorySample {
  bool taken = false;
  std::uint64_t picture = 0;
  std::string text;
  std::string band;  // the text as the band shows it, a blank either side
  bool shown = false;  // the memory box has shown this figure
};

struct ShownBoxes {
  ShownBox progress{10, 5, 63};
  ShownBox memory{18, 9, 67};
  std::string progressBand;  // the whole band, built when the box or its width changes
  std::int16_t progressNumber = 0;  // the number the progress band ends with
  MemorySample freeMemory;
};

}  // namespace korvane
