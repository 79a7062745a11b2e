// A terminal emulator in process (libvterm) of 80 x 25 that the bytes a
// presenter sends are fed into, and what it shows then: every cell's glyph
// and attributes and the cursor, for tests that hold a terminal's picture
// against the screen model or against a full redraw.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/screen.h"

namespace korvane::test {

// One cell as the emulator shows it: its character, the palette index of
// each colour (-1 the terminal's own), bold and reverse.
struct ShownCell {
  char32_t glyph = ' ';
  int fg = -1;
  int bg = -1;
  bool bold = false;
  bool reverse = false;
  bool operator==(const ShownCell&) const = default;
};

class VirtualTerminal {
 public:
  // utf8: whether the bytes are read as UTF-8 (else as single bytes).
  explicit VirtualTerminal(bool utf8);
  ~VirtualTerminal();
  VirtualTerminal(const VirtualTerminal&) = delete;
  VirtualTerminal& operator=(const VirtualTerminal&) = delete;

  void Feed(std::string_view bytes);
  // Rows and columns count from 1.
  ShownCell At(int row, int column) const;
  CellPlace Cursor() const;

 private:
  struct Emulator;
  std::unique_ptr<Emulator> emulator_;
};

// What differs between two emulators' pictures, told in words (the first
// few cells, and the cursor); empty when they show the same.
std::string PictureDifference(const VirtualTerminal& a, const VirtualTerminal& b);

}  // namespace korvane::test
