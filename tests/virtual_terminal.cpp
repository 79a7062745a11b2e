// The libvterm emulator behind VirtualTerminal, with its alternate screen.
#include "virtual_terminal.h"

#include <vterm.h>

#include <sstream>

namespace korvane::test {

// The terminal is owned and freed by the destructor. The screen belongs to the terminal and goes
// with it, so it must not be freed separately.
struct VirtualTerminal::Emulator {
  VTerm* terminal = nullptr;
  VTermScreen* screen = nullptr;
};

VirtualTerminal::VirtualTerminal(bool utf8) : emulator_(std::make_unique<Emulator>()) {
  emulator_->terminal = vterm_new(ScreenRows, ScreenColumns);
  vterm_set_utf8(emulator_->terminal, utf8 ? 1 : 0);
  emulator_->screen = vterm_obtain_screen(emulator_->terminal);
  // Without this libvterm refuses the switch to the alternate screen, and a program's output would
  // land on the main one.
  vterm_screen_enable_altscreen(emulator_->screen, 1);
  // The reset comes last because it sets up the character decoding from the UTF-8 flag given
  // above.
  vterm_screen_reset(emulator_->screen, 1);
}

VirtualTerminal::~VirtualTerminal() { vterm_free(emulator_->terminal); }

void VirtualTerminal::Feed(std::string_view bytes) {
  vterm_input_write(emulator_->terminal, bytes.data(), bytes.size());
}

namespace {

// The default test comes first, since a default colour also carries an ordinary colour type.
// Palette colour 4 gives 4; a direct RGB colour gives -2, so two different RGB colours compare as
// equal.
int PaletteIndex(const VTermColor& colour, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) return -1;
  return VTERM_COLOR_IS_INDEXED(&colour) ? colour.indexed.idx : -2;
}

std::string Described(const ShownCell& cell) {
  std::ostringstream text;
  // Hex is switched off again before the colours, or -1 would print as ffffffff. A bold A in
  // colour 7 reads "U+41 fg 7 bg -1 bold".
  text << "U+" << std::hex << static_cast<unsigned>(cell.glyph) << std::dec << " fg " << cell.fg << " bg " << cell.bg
       << (cell.bold ? " bold" : "") << (cell.reverse ? " reverse" : "");
  return text.str();
}

}  // namespace

ShownCell VirtualTerminal::At(int row, int column) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(emulator_->screen, VTermPos{row - 1, column - 1}, &cell);
  ShownCell shown;
  // A cell never written holds 0 and is shown as a space, so it equals a blank that was drawn.
  shown.glyph = cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
  shown.fg = PaletteIndex(cell.fg, true);
  shown.bg = PaletteIndex(cell.bg, false);
  shown.bold = cell.attrs.bold != 0;
  shown.reverse = cell.attrs.reverse != 0;
  return shown;
}

CellPlace VirtualTerminal::Cursor() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(emulator_->terminal), &position);
  return {position.row + 1, position.col + 1};
}

std::string PictureDifference(const VirtualTerminal& a, const VirtualTerminal& b) {
  constexpr int Told = 5;
  std::ostringstream text;
  int differences = 0;
  for (int row = 1; row <= ScreenRows; ++row) {
    for (int column = 1; column <= ScreenColumns; ++column) {
      if (a.At(row, column) == b.At(row, column)) continue;
      // Counts past the limit without writing: 7 differing cells give five lines and "and 2 cells
      // more".
      if (++differences <= Told)
        text << "row " << row << " column " << column << ": " << Described(a.At(row, column)) << " against "
             << Described(b.At(row, column)) << "\n";
    }
  }
  if (differences > Told) text << "and " << differences - Told << " cells more\n";
  if (!(a.Cursor() == b.Cursor()))
    text << "cursor at " << a.Cursor().row << "," << a.Cursor().column << " against " << b.Cursor().row << ","
         << b.Cursor().column << "\n";
  return text.str();
}

}  // namespace korvane::test
