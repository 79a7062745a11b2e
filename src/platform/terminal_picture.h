// The pictures of the ncursesw presenter: what the terminal shows now (its
// cells, pen, cursor and saved cursor) and the fewest bytes that bring it
// to the screen model. Part of the terminal library, with terminal.cpp the
// only code that includes curses.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/screen.h"

namespace korvane {

// How the terminal can show the 16 text colours.
enum class Palette {
  Sixteen,  // 16 colours: the bright foregrounds are colours of their own
  Eight,    // 8 colours (TERM=xterm, TERM=linux): bright is base colour + bold
  None,     // no colours: bold for bright, reverse for a coloured background
};

// The attributes of the terminal's pen: bold, reverse, the alternate
// (line-drawing) character set and the colours (-1 where there are none).
struct TerminalPen {
  bool bold = false;
  bool reverse = false;
  bool alternate = false;
  short fg = -1;
  short bg = -1;
  bool operator==(const TerminalPen&) const = default;
};

// The capabilities of the terminal that the pictures use; null where the
// terminal has none.
struct TerminalCapabilities {
  const char* cup = nullptr;    // cursor to a row and column
  const char* home = nullptr;   // to the first row and column
  const char* hpa = nullptr;    // to a column of the same row
  const char* vpa = nullptr;    // to a row, the column kept
  const char* cuf = nullptr;    // a number of columns right
  const char* cuf1 = nullptr;   // one column right
  const char* cub = nullptr;    // a number of columns left
  const char* cub1 = nullptr;   // one column left
  const char* cud = nullptr;    // a number of rows down
  const char* cud1 = nullptr;   // one row down
  const char* cuu = nullptr;    // a number of rows up
  const char* cuu1 = nullptr;   // one row up
  const char* cr = nullptr;     // to the first column
  const char* ht = nullptr;     // to the next tab stop
  const char* sc = nullptr;     // save the cursor's place (and the pen)
  const char* rc = nullptr;     // back to the saved place, with the saved pen
  const char* sgr0 = nullptr;   // all attributes off
  const char* op = nullptr;     // the terminal's own colours
  const char* bold = nullptr;
  const char* rev = nullptr;
  const char* smacs = nullptr;  // into the line-drawing set
  const char* rmacs = nullptr;
  const char* setaf = nullptr;
  const char* setab = nullptr;
  const char* csr = nullptr;    // the rows that scroll
  const char* indn = nullptr;   // scroll up a number of rows
  const char* rin = nullptr;    // scroll down a number of rows
  const char* ind = nullptr;    // scroll up a row, from the bottom row
  const char* ri = nullptr;     // scroll down a row, from the top row
  bool autoMargin = false;      // writing the last column moves to the next row
  bool wrapWaits = false;       // ... only when the next character comes
  bool tabStops = false;        // tab stops every 8 columns, sent as they are
  bool newlineToStart = false;  // cud1 is a newline that the line turns into CR LF
};

// What one character of code page 437 sends: its bytes, and whether they
// are letters of the line-drawing set.
struct Glyph {
  std::string bytes;
  bool alternate = false;
};

// The terminal's saved cursor (sc): the place and the pen that rc brings back.
struct SavedCursor {
  bool known = false;
  int y = 0, x = 0;
  TerminalPen pen;
};

// What a picture is drawn for: the wait for a key, or a step of a long
// loop, whose next step most likely changes the same cells again.
enum class PictureFor { KeyWait, LoopStep };

// The terminal as the pictures know it; places count from 0.
struct ShownTerminal {
  Palette palette = Palette::None;
  TerminalCapabilities caps;
  std::array<Glyph, 256> glyphs;
  int lines = ScreenRows, columns = ScreenColumns;  // the terminal's size
  // What the terminal shows now, so that only changed cells are sent, and
  // the screen's row stamps at the last picture, so that only rows that
  // changed are looked at.
  std::array<std::array<Cell, ScreenColumns>, ScreenRows> drawn{};
  std::array<std::uint64_t, ScreenRows> drawnStamps{};
  int drawnBorder = 0;
  bool drawnValid = false;  // false at the start and after a resize or a notice
  // The terminal's pen, cursor and saved cursor, where known.
  TerminalPen pen;
  bool penKnown = false;
  int cursorY = 0, cursorX = 0;
  bool cursorKnown = false;
  SavedCursor saved;
  std::string out;  // the bytes of the picture being made
};

// Reads the capabilities, the colours and the glyphs of the terminal that
// curses has set up, in the locale's encoding.
void DescribeTerminal(ShownTerminal& shown);
// A terminal of the type, set up by curses on no device, for tests and
// benchmarks that make pictures in process.
ShownTerminal TerminalOfType(const std::string& type);

// Adds to out the bytes that make the terminal show the screen with its
// cursor, and notes what it shows then.
void DrawPicture(ShownTerminal& shown, const Screen& screen, PictureFor purpose);
// The terminal has been cleared: the next picture sends every cell.
void ForgetPicture(ShownTerminal& shown);
// A string capability of the terminal that curses has set up; null where
// it has none.
const char* Capability(const char* name);
// Adds a capability's bytes to a sequence, without padding.
void Append(std::string& out, const char* capability);

}  // namespace korvane
