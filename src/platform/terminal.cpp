// The ncursesw presenter of the screen model: code page 437 glyphs in the 16
// text colours on a real terminal, keys in their scan codes, the bell,
// resizing, and giving the terminal back on every way out, signals included.
// Curses reads the bytes and knows the terminal; the key decoder makes the
// bytes keys, whatever TERM says, and the pictures are sent by the presenter
// itself, so that a picture holds only the cells that changed and an
// attribute only where it differs from the one the terminal has now.
#include "platform/terminal.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <strings.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <deque>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/cp437.h"
#include "platform/cp437_text.h"
#include "platform/key_decoder.h"
#include "platform/picture_pace.h"
#include "platform/screen.h"

namespace korvane {
namespace {

// The key wait sleeps this long at a time, then looks for a noted signal.
constexpr int KeyPollMilliseconds = 100;
// Esc alone is told from the start of an arrow key's sequence this fast.
constexpr int EscDelayMilliseconds = 25;
// A paste that sends nothing more for this long has ended, its end lost.
constexpr int PasteQuietMilliseconds = 1000;
// Pasted text comes between the paste's two marks while the terminal has
// this mode on.
constexpr std::string_view BracketedPasteOn = "\x1b[?2004h", BracketedPasteOff = "\x1b[?2004l";

using SteadyClock = std::chrono::steady_clock;

// How the terminal can show the 16 text colours.
enum class Palette {
  Sixteen,  // 16 colours: the bright foregrounds are colours of their own
  Eight,    // 8 colours (TERM=xterm, TERM=linux): bright is base colour + bold
  None,     // no colours: bold for bright, reverse for a coloured background
};

enum class Event { None, Resize, Byte };

// The attributes of the terminal's pen: bold, reverse, the alternate
// (line-drawing) character set and the colours (-1 where there are none).
struct Pen {
  bool bold = false;
  bool reverse = false;
  bool alternate = false;
  short fg = -1;
  short bg = -1;
  bool operator==(const Pen&) const = default;
};

// The capabilities of the terminal that the pictures use; null where the
// terminal has none.
struct Capabilities {
  const char* cup = nullptr;    // cursor to a row and column
  const char* hpa = nullptr;    // cursor to a column of the same row
  const char* cuf = nullptr;    // cursor a number of columns right
  const char* cub1 = nullptr;   // one column back
  const char* cr = nullptr;     // to the first column
  const char* cud1 = nullptr;   // one row down
  const char* home = nullptr;   // to the first row and column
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
};

// What one character of code page 437 sends: its bytes, and whether they
// are letters of the line-drawing set.
struct Glyph {
  std::string bytes;
  bool alternate = false;
};

}  // namespace

struct Terminal::State {
  bool active = false;
  bool bell = true;
  Palette palette = Palette::None;
  Capabilities caps;
  std::array<Glyph, 256> glyphs;
  // What the terminal shows now, so that only changed cells are sent, and
  // the screen's row stamps at the last picture, so that only rows that
  // changed are looked at.
  std::array<std::array<Cell, ScreenColumns>, ScreenRows> drawn{};
  std::array<std::uint64_t, ScreenRows> drawnStamps{};
  int drawnBorder = 0;
  bool drawnValid = false;  // false at the start and after a resize or a notice
  bool drewLatestChange = false;  // the picture being made sent the screen's latest change
  bool noticeShown = false;
  // The terminal's pen and cursor, where known.
  Pen pen;
  bool penKnown = false;
  int cursorY = 0, cursorX = 0;
  bool cursorKnown = false;
  std::string out;  // the bytes of the picture being made
  PicturePace pace;
  std::deque<std::string> typedAhead;  // keys read while a long loop ran
  KeyDecoder decoder;
  int escDelay = EscDelayMilliseconds;
  SteadyClock::time_point lastByte;  // when the terminal's last byte came
  std::mbstate_t typing{};  // a typed character whose bytes are still coming
};

namespace {

using State = Terminal::State;

// Adds a capability's bytes to the picture. Padding ($<5>) was for
// terminals of old that needed time to carry out a command; it is left out.
void Append(std::string& out, const char* capability) {
  if (!capability) return;
  std::string_view rest = capability;
  for (;;) {
    const std::size_t pad = rest.find("$<");
    const std::size_t close = pad == std::string_view::npos ? pad : rest.find('>', pad);
    if (close == std::string_view::npos) break;
    out += rest.substr(0, pad);
    rest.remove_prefix(close + 1);
  }
  out += rest;
}

void Send(State& st, const char* capability) { Append(st.out, capability); }

const char* Capability(const char* name) {
  const char* value = tigetstr(name);
  return value == reinterpret_cast<char*>(-1) ? nullptr : value;
}

// --- Giving the terminal back after a fault ---

// The terminal's settings before the run, and the sequences that leave the
// alternate screen, keypad mode, bracketed paste and the hidden cursor,
// kept ready for a handler that may only write and set the settings back.
termios settingsBefore{};
bool settingsKept = false;

// A sequence kept for a signal handler to write.
struct KeptSequence {
  std::array<char, 256> bytes{};
  std::size_t length = 0;
  void Keep(const std::string& sequence) {
    length = std::min(sequence.size(), bytes.size());
    std::memcpy(bytes.data(), sequence.data(), length);
  }
  void Write() const {
    const ssize_t written = write(STDOUT_FILENO, bytes.data(), length);
    static_cast<void>(written);  // a terminal that has gone needs nothing more
  }
};

KeptSequence leaveSequence;
// The modes that are the presenter's own, not curses': the keypad's
// sequences of the description and bracketed paste.
KeptSequence ownModesOff, ownModesOn;

std::string OwnModes(bool on) {
  std::string sequence;
  Append(sequence, Capability(on ? "smkx" : "rmkx"));
  return sequence + std::string(on ? BracketedPasteOn : BracketedPasteOff);
}

// The shell gets back its own colours too, as after a run that ends well.
void KeepLeaveSequences() {
  std::string sequence;
  for (const char* name : {"sgr0", "op", "cnorm"}) Append(sequence, Capability(name));
  sequence += OwnModes(false);
  Append(sequence, Capability("rmcup"));
  leaveSequence.Keep(sequence);
  ownModesOff.Keep(OwnModes(false));
  ownModesOn.Keep(OwnModes(true));
}

void GiveBackInHaste() {
  leaveSequence.Write();
  if (settingsKept) tcsetattr(STDIN_FILENO, TCSANOW, &settingsBefore);
}

// A stop by the shell's job control (SIGTSTP): curses gives the screen
// back and takes it again on resume, cleared; the presenter's own modes go
// and come back with it, and the next read has the whole screen shown
// again.
struct sigaction cursesStop {};
volatile std::sig_atomic_t resumed = 0;

void StopWithOwnModes(int signal) {
  ownModesOff.Write();
  cursesStop.sa_handler(signal);
  ownModesOn.Write();
  resumed = 1;
}

void WrapStopHandler() {
  struct sigaction current {};
  if (sigaction(SIGTSTP, nullptr, &current) != 0 || (current.sa_flags & SA_SIGINFO) ||
      current.sa_handler == SIG_DFL || current.sa_handler == SIG_IGN)
    return;
  cursesStop = current;
  current.sa_handler = StopWithOwnModes;
  sigaction(SIGTSTP, &current, nullptr);
}

void UnwrapStopHandler() {
  if (cursesStop.sa_handler) sigaction(SIGTSTP, &cursesStop, nullptr);
  cursesStop = {};
}

// A terminal such as TERM=dumb cannot show a full screen at all.
bool CanPlaceCursor() { return Capability("cup") != nullptr; }

Capabilities ReadCapabilities() {
  Capabilities caps;
  caps.cup = Capability("cup");
  caps.hpa = Capability("hpa");
  caps.cuf = Capability("cuf");
  caps.cub1 = Capability("cub1");
  caps.cr = Capability("cr");
  caps.cud1 = Capability("cud1");
  caps.home = Capability("home");
  caps.sc = Capability("sc");
  caps.rc = Capability("rc");
  caps.sgr0 = Capability("sgr0");
  caps.op = Capability("op");
  caps.bold = Capability("bold");
  caps.rev = Capability("rev");
  caps.smacs = Capability("smacs");
  caps.rmacs = Capability("rmacs");
  caps.setaf = Capability("setaf");
  caps.setab = Capability("setab");
  caps.csr = Capability("csr");
  caps.indn = Capability("indn");
  caps.rin = Capability("rin");
  caps.ind = Capability("ind");
  caps.ri = Capability("ri");
  caps.autoMargin = tigetflag("am") > 0;
  caps.wrapWaits = tigetflag("xenl") > 0;
  return caps;
}

// Writes the bytes to the terminal, all of them.
void Flush(State& st) {
  std::size_t sent = 0;
  while (sent < st.out.size()) {
    const ssize_t wrote = write(STDOUT_FILENO, st.out.data() + sent, st.out.size() - sent);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) break;  // a terminal that is gone: nothing more to show
    sent += static_cast<std::size_t>(wrote);
  }
  st.out.clear();
}

// --- Colours ---

// The terminal colour of each text colour 0-7 (1 is blue, 4 red, 6 brown).
constexpr std::array<short, 8> CursesColour = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                               COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

Palette ChoosePalette(const Capabilities& caps) {
  if (!has_colors() || start_color() == ERR || !caps.setaf || !caps.setab) return Palette::None;
  if (COLORS >= 16 && COLOR_PAIRS >= 256) return Palette::Sixteen;
  if (COLORS >= 8 && COLOR_PAIRS >= 64) return Palette::Eight;
  return Palette::None;
}

Pen PenOf(Palette palette, Cell cell, bool alternate) {
  Pen pen;
  pen.alternate = alternate;
  switch (palette) {
    case Palette::Sixteen:
      pen.fg = static_cast<short>(CursesColour[cell.fg & 7] + (cell.fg & 8));
      pen.bg = CursesColour[cell.bg & 7];
      break;
    case Palette::Eight:
      pen.bold = (cell.fg & 8) != 0;
      pen.fg = CursesColour[cell.fg & 7];
      pen.bg = CursesColour[cell.bg & 7];
      break;
    case Palette::None:
      pen.bold = (cell.fg & 8) != 0;
      pen.reverse = cell.bg != 0;
      break;
  }
  return pen;
}

// The bytes of a capability as they would be sent.
std::string Sent(const char* capability) {
  std::string bytes;
  Append(bytes, capability);
  return bytes;
}

// A sequence that sets attributes and nothing else: CSI, numbers and
// semicolons, "m".
bool PlainSgr(std::string_view sequence) {
  return sequence.size() > 3 && sequence.starts_with("\x1b[") && sequence.back() == 'm' &&
         sequence.substr(2, sequence.size() - 3).find_first_not_of("0123456789;") == std::string_view::npos;
}

// Two attribute settings in one sequence where both are plain ones: the
// foreground and the background of a cell cost one sequence, not two.
std::string JoinedSgr(const std::string& first, const std::string& second) {
  if (!PlainSgr(first) || !PlainSgr(second)) return first + second;
  return first.substr(0, first.size() - 1) + ";" + second.substr(2);
}

// Changes the terminal's pen to the one given, sending only what differs;
// bold and reverse can only be taken away by turning everything off.
void SetPen(State& st, const Pen& pen) {
  if (st.penKnown && st.pen == pen) return;
  Pen& now = st.pen;
  if (!st.penKnown || (now.bold && !pen.bold) || (now.reverse && !pen.reverse)) {
    Send(st, st.caps.sgr0);
    now = Pen{};  // turning everything off also leaves the line-drawing set
    now.alternate = !st.caps.sgr0;
    now.fg = now.bg = -2;  // the terminal's own colours
  }
  if (pen.bold && !now.bold) Send(st, st.caps.bold);
  if (pen.reverse && !now.reverse) Send(st, st.caps.rev);
  if (pen.alternate != now.alternate) Send(st, pen.alternate ? st.caps.smacs : st.caps.rmacs);
  std::string colours;
  if (pen.fg >= 0 && pen.fg != now.fg) colours = Sent(tiparm(st.caps.setaf, pen.fg));
  if (pen.bg >= 0 && pen.bg != now.bg) colours = JoinedSgr(colours, Sent(tiparm(st.caps.setab, pen.bg)));
  st.out += colours;
  now = pen;
  st.penKnown = true;
}

// The shortest way the terminal offers to move the cursor: to the start of
// its row or of the next row, one column back, some columns on or to a
// column of the same row, home, or anywhere.
std::string CursorMove(const State& st, int y, int x) {
  if (st.cursorKnown && st.cursorY == y && st.cursorX == x) return "";
  std::string move = Sent(tiparm(st.caps.cup, y, x));
  const auto consider = [&](std::string candidate) {
    if (!candidate.empty() && candidate.size() < move.size()) move = std::move(candidate);
  };
  if (st.cursorKnown && st.cursorY == y) {
    if (st.caps.hpa) consider(Sent(tiparm(st.caps.hpa, x)));
    if (st.caps.cuf && x > st.cursorX) consider(Sent(tiparm(st.caps.cuf, x - st.cursorX)));
    if (x == st.cursorX - 1) consider(Sent(st.caps.cub1));
  }
  // A row below the cursor exists, so going down never scrolls.
  if (st.cursorKnown && y == st.cursorY + 1 && x == 0 && st.caps.cr && st.caps.cud1)
    consider(Sent(st.caps.cr) + Sent(st.caps.cud1));
  if (st.cursorKnown && y == st.cursorY && x == 0) consider(Sent(st.caps.cr));
  if (y == 0 && x == 0) consider(Sent(st.caps.home));
  return move;
}

void MoveCursor(State& st, int y, int x) {
  st.out += CursorMove(st, y, x);
  st.cursorY = y;
  st.cursorX = x;
  st.cursorKnown = true;
}

// --- Glyphs ---

// The line-drawing letters standing in for the box and block characters
// 176-223 where the terminal cannot show their Unicode glyphs. The lower
// and the upper half block are the lowest and the highest scan line, so
// that the two dots of a map's cell keep their places.
constexpr std::string_view BoxLetters =
    "aaaxuuukkuxkjjjk"   // 176-191: ░▒▓│┤╡╢╖╕╣║╗╝╜╛┐
    "mvwtqnttmlvwtqnv"   // 192-207: └┴┬├─┼╞╟╚╔╩╦╠═╬╧
    "vwwmmllnnjl0s00o";  // 208-223: ╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀
static_assert(BoxLetters.size() == 48);

// Other characters that the line-drawing set has.
constexpr std::array<std::pair<int, char>, 13> SymbolLetters = {{
    {4, '`'}, {24, '-'}, {25, '.'}, {26, '+'}, {27, ','}, {156, '}'}, {227, '{'},
    {241, 'g'}, {242, 'z'}, {243, 'y'}, {248, 'f'}, {249, '~'}, {250, '~'},
}};

char LineDrawingLetter(int character) {
  if (character >= 176 && character <= 223) return BoxLetters[character - 176];
  for (const auto& [symbol, letter] : SymbolLetters)
    if (symbol == character) return letter;
  return 0;
}

// The bytes of a glyph in the locale's encoding; "?" where it has no way
// to write it.
std::string Encoded(wchar_t glyph) {
  char bytes[MB_LEN_MAX];
  std::mbstate_t state{};
  const std::size_t length = std::wcrtomb(bytes, glyph, &state);
  return std::string(length == static_cast<std::size_t>(-1) ? "?" : std::string_view(bytes, length));
}

// In a UTF-8 locale every character shows its own glyph. Elsewhere the box
// characters use the terminal's line-drawing set (curses names an ASCII
// stand-in where the terminal has none); other glyphs show where the locale
// can encode them, else as "?" so that no character becomes a blank cell.
void ChooseGlyphs(State& st) {
  const bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  for (int character = 0; character < 256; ++character) {
    Glyph& glyph = st.glyphs[character];
    const char letter = utf8 ? 0 : LineDrawingLetter(character);
    if (letter) {
      const chtype drawn = NCURSES_ACS(letter);
      glyph.bytes = std::string(1, static_cast<char>(drawn & A_CHARTEXT));
      glyph.alternate = (drawn & A_ALTCHARSET) != 0 && st.caps.smacs && st.caps.rmacs;
      continue;
    }
    const auto wide = static_cast<wchar_t>(Cp437ToUnicode(static_cast<std::uint8_t>(character)));
    glyph.bytes = character == 0 || character == 255 ? std::string(" ") : Encoded(wide);
  }
}

// --- Drawing ---

bool TooSmall() { return LINES < ScreenRows || COLS < ScreenColumns; }

// Black on black shows as a blank on the terminal's black.
Cell AsShown(const State& st, Cell cell) {
  return st.palette != Palette::None && cell.fg == 0 && cell.bg == 0 ? Cell{' ', 7, 0} : cell;
}

// Sends one cell at a 0-based position. Past the last column the cursor's
// place is left unknown, as terminals differ there; the bottom-right cell
// of a terminal that would scroll on writing it is left alone.
void PutCell(State& st, int y, int x, Cell cell) {
  const bool lastColumn = x == COLS - 1;
  if (lastColumn && y == LINES - 1 && st.caps.autoMargin && !st.caps.wrapWaits) return;
  cell = AsShown(st, cell);
  const Glyph& glyph = st.glyphs[cell.ch];
  MoveCursor(st, y, x);
  SetPen(st, PenOf(st.palette, cell, glyph.alternate));
  st.out += glyph.bytes;
  st.cursorX = x + 1;
  if (lastColumn) st.cursorKnown = false;
}

// A few unchanged cells between the cursor and the next changed cell of its
// row are sent again when that is shorter than moving the cursor past them
// and they need no change of the pen.
void CloseGap(State& st, int y, int x) {
  constexpr std::size_t MoveBytes = 4;  // about what the shortest cursor move costs
  if (!st.cursorKnown || !st.penKnown || st.cursorY != y || st.cursorX >= x) return;
  std::size_t bytes = 0;
  for (int gap = st.cursorX; gap < x; ++gap) {
    const Cell cell = AsShown(st, st.drawn[y][gap]);
    const Glyph& glyph = st.glyphs[cell.ch];
    bytes += glyph.bytes.size();
    if (bytes > MoveBytes || !(PenOf(st.palette, cell, glyph.alternate) == st.pen)) return;
  }
  for (int gap = st.cursorX; gap < x; ++gap) PutCell(st, y, gap, st.drawn[y][gap]);
}

// --- Scrolling ---

using ShownRow = std::array<Cell, ScreenColumns>;

// About the bytes a terminal row showing the cells given takes to show the
// screen's row: a byte a changed cell, and a cursor move to each stretch of
// them.
int BytesToSend(const Screen& screen, int row, const ShownRow& shown) {
  constexpr int MoveBytes = 6, GapCells = 4;  // as the cells between two changes sent again
  int bytes = 0, unchanged = GapCells + 1;
  for (int column = 1; column <= ScreenColumns; ++column) {
    if (screen.At(row, column) == shown[column - 1]) {
      ++unchanged;
      continue;
    }
    bytes += 1 + (unchanged > GapCells ? MoveBytes : unchanged);
    unchanged = 0;
  }
  return bytes;
}

// What the rows that a scroll brings in show is not known: terminals
// differ in the colours they erase them in (even those that say they erase
// in the pen's background do not always, under tmux or screen), so every
// cell of them is sent. No screen cell equals this one.
constexpr Cell Unknown{' ', 0xff, 0xff};
// A row stamp that no row of a screen has.
constexpr std::uint64_t UnknownStamp = ~std::uint64_t{0};

// The rows first..last (1-based) of the terminal as they would be after
// moving up by the shift (down when negative).
std::vector<ShownRow> Scrolled(const State& st, int first, int last, int shift) {
  std::vector<ShownRow> rows;
  for (int row = first; row <= last; ++row) {
    const int from = row + shift;
    if (from >= first && from <= last) {
      rows.push_back(st.drawn[from - 1]);
    } else {
      rows.emplace_back().fill(Unknown);
    }
  }
  return rows;
}

int BytesToSend(const Screen& screen, int first, const std::vector<ShownRow>& rows) {
  int bytes = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) bytes += BytesToSend(screen, first + static_cast<int>(i), rows[i]);
  return bytes;
}

// A row of the terminal wider than the screen shows the border colour
// right of the screen's last column.
void DrawBorderRow(State& st, int y) {
  const Cell blank{' ', 0, static_cast<std::uint8_t>(st.drawnBorder)};
  for (int x = ScreenColumns; x < COLS; ++x) PutCell(st, y, x, blank);
}

// Moves the rows first..last of the terminal up by the shift (down when
// negative) inside a scroll region, and notes what they show then.
void ScrollRows(State& st, int first, int last, int shift) {
  const int count = std::abs(shift);
  const int incoming = shift > 0 ? last - count + 1 : first;
  const std::vector<ShownRow> rows = Scrolled(st, first, last, shift);
  Send(st, tiparm(st.caps.csr, first - 1, last - 1));
  st.cursorKnown = false;  // setting the region puts the cursor home
  if (shift > 0 && st.caps.indn) {
    Send(st, tiparm(st.caps.indn, count));
  } else if (shift < 0 && st.caps.rin) {
    Send(st, tiparm(st.caps.rin, count));
  } else {
    MoveCursor(st, shift > 0 ? last - 1 : first - 1, 0);
    for (int i = 0; i < count; ++i) Send(st, shift > 0 ? st.caps.ind : st.caps.ri);
  }
  Send(st, tiparm(st.caps.csr, 0, LINES - 1));
  st.cursorKnown = false;
  std::copy(rows.begin(), rows.end(), st.drawn.begin() + first - 1);
  for (int row = incoming; row < incoming + count; ++row) DrawBorderRow(st, row - 1);
  // Every row that moved is looked at again, also one the screen did not
  // change, such as a box's edge between rows that scrolled.
  for (int row = first; row <= last; ++row) st.drawnStamps[row - 1] = UnknownStamp;
}

// Where the rows under the menu bar that changed since the last picture
// show rows the terminal has a few rows up or down, as when a list scrolls
// by a row, the terminal scrolls them there when that saves more bytes
// than the scroll costs, so that mostly the rows that come in are sent.
void ScrollMovedRows(State& st, const Screen& screen) {
  if (!st.drawnValid || !st.caps.csr || !(st.caps.indn || st.caps.ind) || !(st.caps.rin || st.caps.ri)) return;
  constexpr int ScrollCost = 24;  // about the bytes of the region, the scroll and the region again
  int first = ScrollRegionTop;
  while (first <= ScreenRows && st.drawnStamps[first - 1] == screen.RowStamp(first)) ++first;
  int last = ScreenRows;
  while (last > first && st.drawnStamps[last - 1] == screen.RowStamp(last)) --last;
  if (last - first < 2) return;
  // Rows between that did not change are no obstacle: they are compared
  // like the others.
  const int unscrolled = BytesToSend(screen, first, Scrolled(st, first, last, 0));
  int best = 0, bestBytes = unscrolled - ScrollCost;
  for (int shift = 1; shift <= (last - first) / 2; ++shift) {
    for (const int signedShift : {shift, -shift}) {
      const int bytes = BytesToSend(screen, first, Scrolled(st, first, last, signedShift));
      if (bytes < bestBytes) {
        best = signedShift;
        bestBytes = bytes;
      }
    }
  }
  if (best != 0) ScrollRows(st, first, last, best);
}

// Sends the cells of the rows that changed since the last picture.
void DrawCells(State& st, const Screen& screen) {
  const CellPlace latest = screen.LatestChange();
  st.drewLatestChange = false;
  ScrollMovedRows(st, screen);
  for (int row = 1; row <= ScreenRows; ++row) {
    if (st.drawnValid && st.drawnStamps[row - 1] == screen.RowStamp(row)) continue;
    st.drawnStamps[row - 1] = screen.RowStamp(row);
    for (int column = 1; column <= ScreenColumns; ++column) {
      const Cell& cell = screen.At(row, column);
      Cell& shown = st.drawn[row - 1][column - 1];
      if (st.drawnValid && shown == cell) continue;
      CloseGap(st, row - 1, column - 1);
      PutCell(st, row - 1, column - 1, cell);
      shown = cell;
      if (latest == CellPlace{row, column}) st.drewLatestChange = true;
    }
  }
}

// A terminal larger than the screen shows the border colour right of it and
// below it, as the text area is shown within its border.
void DrawBorder(State& st, int border) {
  if (st.drawnValid && st.drawnBorder == border) return;
  const Cell blank{' ', 0, static_cast<std::uint8_t>(border)};
  for (int y = 0; y < LINES; ++y)
    for (int x = y < ScreenRows ? ScreenColumns : 0; x < COLS; ++x) PutCell(st, y, x, blank);
  st.drawnBorder = border;
}

// Words of a text in lines of at most width characters.
std::vector<std::string> WrapWords(const std::string& text, int width) {
  std::vector<std::string> lines(1);
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = std::min(text.find(' ', start), text.size());
    const std::string word = text.substr(start, end - start);
    if (!lines.back().empty() && static_cast<int>(lines.back().size() + 1 + word.size()) > width)
      lines.emplace_back();
    lines.back() += (lines.back().empty() ? "" : " ") + word;
    start = end + 1;
  }
  return lines;
}

// Curses has cleared the terminal: the next picture sends every cell.
void Forget(State& st) {
  st.drawnValid = false;
  st.penKnown = false;
  st.cursorKnown = false;
}

// The notice is drawn by curses on a cleared terminal; the next picture
// starts again from nothing known.
void ShowEnlargeNotice(State& st) {
  if (st.noticeShown) {
    erase();
  } else {
    clear();  // curses does not know the picture on the terminal
  }
  const std::string notice = "Please enlarge the terminal to 80 x 25 (it is now " + std::to_string(COLS) + " x " +
                             std::to_string(LINES) + "), or press Ctrl-C to stop; unsaved changes are kept";
  const std::vector<std::string> lines = WrapWords(notice, COLS);
  int y = std::max(0, (LINES - static_cast<int>(lines.size())) / 2);
  for (const std::string& line : lines)
    mvaddnstr(y++, std::max(0, (COLS - static_cast<int>(line.size())) / 2), line.c_str(), COLS);
  refresh();
  st.noticeShown = true;
  Forget(st);
}

// What a picture is drawn for: the wait for a key, or a step of a long
// loop, whose next step most likely changes the same cells again.
enum class PictureFor { KeyWait, LoopStep };

// A loop's picture that drew the screen's latest change leaves the pen in
// that cell's colours: the first step of a progress box just drawn then
// sends only its digits. Before a key wait the pen stays as drawn, as the
// key decides what changes next.
void PenForNextChange(State& st, const Screen& screen) {
  const CellPlace latest = screen.LatestChange();
  const Cell cell = AsShown(st, screen.At(latest.row, latest.column));
  SetPen(st, PenOf(st.palette, cell, st.glyphs[cell.ch].alternate));
}

// Draws what changed and puts the cursor where the screen has it. Where
// the cursor stood there already, saving its place before and restoring it
// after is often shorter than moving back; restoring also brings back the
// pen it had.
void DrawPicture(State& st, const Screen& screen, PictureFor purpose) {
  const int y = screen.CursorRow() - 1, x = std::min(screen.CursorColumn(), ScreenColumns) - 1;
  const bool inPlace = st.cursorKnown && st.cursorY == y && st.cursorX == x;
  const Pen pen = st.pen;
  const bool penKnown = st.penKnown;
  const std::size_t start = st.out.size();
  DrawCells(st, screen);
  DrawBorder(st, screen.Border());
  const std::string move = CursorMove(st, y, x);
  const std::string save = Sent(st.caps.sc), restore = Sent(st.caps.rc);
  // A picture that leaves the pen as it found it loses nothing by restoring
  // it; one that changed it keeps the new pen for the next picture of the
  // same kind, such as the next step of a play, which then sends no colour.
  const bool penAsBefore = st.penKnown == penKnown && (!penKnown || st.pen == pen);
  if (inPlace && penAsBefore && !save.empty() && !restore.empty() && save.size() + restore.size() < move.size()) {
    st.out.insert(start, save);
    st.out += restore;
    st.pen = pen;
    st.penKnown = penKnown;
  } else {
    if (purpose == PictureFor::LoopStep && st.drewLatestChange) PenForNextChange(st, screen);
    st.out += move;
  }
  st.cursorY = y;
  st.cursorX = x;
  st.cursorKnown = true;
}

void Present(State& st, const Screen& screen, PictureFor purpose = PictureFor::KeyWait) {
  if (TooSmall()) {
    ShowEnlargeNotice(st);
  } else {
    DrawPicture(st, screen, purpose);
    st.drawnValid = true;
    st.noticeShown = false;
    Flush(st);
  }
  st.pace.Shown();
}

// --- Keys ---

// The key capabilities of a terminal description and the scan codes of
// their keys; Ctrl with the arrows and paging keys where the description
// names them.
constexpr std::array<std::pair<const char*, int>, 28> DescribedScanCodes = {{
    {"kcuu1", 72}, {"kcud1", 80}, {"kcub1", 75}, {"kcuf1", 77}, {"khome", 71}, {"kend", 79}, {"kpp", 73},
    {"knp", 81},   {"kich1", 82}, {"kdch1", 83}, {"kcbt", 15},  {"ka1", 71},   {"ka3", 73},  {"kb2", 76},
    {"kc1", 79},   {"kc3", 81},   {"kf11", 133}, {"kf12", 134}, {"kLFT5", 115}, {"kRIT5", 116},
    {"kUP5", 141}, {"kDN5", 145}, {"kHOM5", 119}, {"kEND5", 117}, {"kPRV5", 132}, {"kNXT5", 118},
    {"kDC5", 147}, {"kIC5", 146},
}};

// The sequences of the terminal's description that begin with ESC, with
// their keys; a key of one byte (kbs, a description's Enter) is read as typed.
KeyDecoder::Described DescribedKeys() {
  KeyDecoder::Described described;
  const auto add = [&](const char* name, std::string key) {
    const char* sequence = Capability(name);
    if (sequence && sequence[0] == '\x1b' && sequence[1] != '\0') described.emplace_back(sequence, std::move(key));
  };
  for (const auto& [name, scanCode] : DescribedScanCodes) add(name, ExtendedKey(scanCode));
  for (int number = 1; number <= 10; ++number) add(("kf" + std::to_string(number)).c_str(), ExtendedKey(58 + number));
  add("kent", "\r");
  return described;
}

// The code page 437 character of a byte in the locale's encoding; nothing
// while a character's bytes are still coming, or for one the set lacks.
std::optional<std::uint8_t> Character(std::mbstate_t& state, char byte) {
  char32_t code = 0;
  if (ReadLocaleByte(state, byte, code) != ByteRead::Character) return std::nullopt;
  return UnicodeToCp437(code);
}

// Enter gives CR and Backspace BS; Ctrl-@ is the extended key of scan code
// 3; a typed character becomes its code page 437 character or nothing.
std::optional<std::string> TypedKey(State& st, char byte) {
  if (byte == '\r' || byte == '\n') return "\r";
  if (byte == 127 || byte == '\b') return "\b";
  if (byte == 0) return ExtendedKey(3);
  const std::optional<std::uint8_t> character = Character(st.typing, byte);
  if (!character) return std::nullopt;
  return std::string(1, static_cast<char>(*character));
}

// A paste's characters in code page 437, its control characters kept for
// the line to leave out.
std::string PastedCharacters(const std::string& bytes) {
  std::mbstate_t state{};
  std::string text;
  for (char byte : bytes)
    if (const std::optional<std::uint8_t> character = Character(state, byte)) text += static_cast<char>(*character);
  return text;
}

// The key of what the decoder read; nothing for a mouse or focus report.
std::optional<std::string> KeyOf(State& st, const TerminalInput& input) {
  switch (input.kind) {
    case TerminalInput::Kind::Typed: return TypedKey(st, input.bytes[0]);
    case TerminalInput::Kind::Key: return input.bytes;
    case TerminalInput::Kind::Paste: return PasteKey(PastedCharacters(input.bytes));
    case TerminalInput::Kind::Unknown: return ExtendedKey(UnknownKeyScanCode);
    case TerminalInput::Kind::Report: break;
  }
  return std::nullopt;
}

// Ctrl-C, a key like any other to the raw terminal, ends the run as SIGINT does.
constexpr std::string_view CtrlC = "\x03";

// Keys typed while the terminal is too small to show the screen are
// dropped: nobody should answer a question unseen. Ctrl-C is noted as a
// stop, too small or not.
void TakeKeys(State& st) {
  while (const std::optional<TerminalInput> input = st.decoder.Take()) {
    const std::optional<std::string> key = KeyOf(st, *input);
    if (key == CtrlC) NoteStopSignal(SIGINT);
    if (key && key != CtrlC && !TooSmall()) st.typedAhead.push_back(*key);
  }
}

// The terminal has gone away (its window closed, its link dropped): the
// key read then finds the end of the input at once, again and again.
bool TerminalHungUp() {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  return poll(&input, 1, 0) == 1 && (input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

// When the decoder stops waiting for more of what it has begun: the Esc
// delay after the last byte of a sequence, a longer pause in a paste.
SteadyClock::time_point QuietAt(const State& st) {
  const int wait = st.decoder.Waiting() == DecoderWait::PasteEnd ? PasteQuietMilliseconds : st.escDelay;
  return st.lastByte + std::chrono::milliseconds(wait);
}

// A read waits no longer than the decoder does.
int ReadWait(const State& st, int waitMilliseconds) {
  if (st.decoder.Waiting() == DecoderWait::Nothing) return waitMilliseconds;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(QuietAt(st) - SteadyClock::now()).count();
  return static_cast<int>(std::clamp<std::int64_t>(left, 0, waitMilliseconds));
}

// The terminal's picture is lost: cleared now, and the next one sends
// every cell.
Event ScreenLost(State& st) {
  clear();
  refresh();
  Forget(st);
  return Event::Resize;
}

// Reads one byte or a resize, waiting up to the given time; a resize, or
// a resume after a stop, makes the next picture a full one. The end of the terminal's input is noted as
// a stop.
Event ReadEvent(State& st, int waitMilliseconds) {
  if (resumed) {
    resumed = 0;
    return ScreenLost(st);
  }
  timeout(ReadWait(st, waitMilliseconds));
  const int code = getch();
  if (code == KEY_RESIZE) return ScreenLost(st);
  if (code == ERR || code > 0xFF) {
    if (code == ERR && TerminalHungUp()) NoteStopSignal(SIGHUP);
    if (st.decoder.Waiting() != DecoderWait::Nothing && SteadyClock::now() >= QuietAt(st)) st.decoder.Quiet();
    TakeKeys(st);
    return Event::None;
  }
  st.lastByte = SteadyClock::now();
  st.decoder.Feed(static_cast<char>(code));
  TakeKeys(st);
  return Event::Byte;
}

}  // namespace

Terminal::Terminal() : state_(std::make_unique<State>()) {
  State& st = *state_;
  const char* sound = std::getenv("KORVANE_SOUND");
  st.bell = !(sound && strcasecmp(sound, "off") == 0);
  settingsKept = tcgetattr(STDIN_FILENO, &settingsBefore) == 0;
  if (!newterm(nullptr, stdout, stdin)) throw TerminalUnavailable("cannot use this terminal type");
  if (!CanPlaceCursor()) {
    endwin();
    throw TerminalUnavailable("this terminal type cannot place the cursor");
  }
  st.active = true;
  KeepLeaveSequences();
  NoteStopSignals();  // after curses, which would put its own in place
  HandleFaultSignals(GiveBackInHaste);
  WrapStopHandler();
  raw();                        // Ctrl-Z and Ctrl-S are keys like any other; Ctrl-C stops (TakeKeys)
  noecho();
  meta(stdscr, TRUE);  // the key decoder reads every byte as it comes
  if (!std::getenv("ESCDELAY")) set_escdelay(EscDelayMilliseconds);
  st.escDelay = get_escdelay();
  st.decoder = KeyDecoder(DescribedKeys());
  st.caps = ReadCapabilities();
  st.palette = ChoosePalette(st.caps);
  ChooseGlyphs(st);
  refresh();  // the alternate screen and a clear terminal
  st.out += OwnModes(true);
  Flush(st);
}

Terminal::~Terminal() { Restore(); }

void Terminal::Restore() {
  State& st = *state_;
  if (!st.active) return;
  // The shell gets the terminal back with its own colours and modes.
  Send(st, st.caps.sgr0);
  Send(st, st.caps.op);
  st.out += OwnModes(false);
  Flush(st);
  endwin();
  UnwrapStopHandler();
  DefaultStopSignals();
  st.active = false;
}

std::string Terminal::WaitKey(const Screen& screen) {
  State& st = *state_;
  CheckStopSignal();
  Present(st, screen);
  for (;;) {
    if (!st.typedAhead.empty() && !TooSmall()) {
      std::string key = std::move(st.typedAhead.front());
      st.typedAhead.pop_front();
      return key;
    }
    if (ReadEvent(st, KeyPollMilliseconds) == Event::Resize) Present(st, screen);
    CheckStopSignal();
  }
}

void Terminal::Update(const Screen& screen) {
  State& st = *state_;
  CheckStopSignal();
  if (!st.pace.Due()) return;
  while (ReadEvent(st, 0) != Event::None) {
  }
  CheckStopSignal();
  Present(st, screen, PictureFor::LoopStep);
}

// A look between the frames of a play: the picture, then every key and
// resize that has come, without waiting.
bool Terminal::KeyWaiting(const Screen& screen) {
  State& st = *state_;
  CheckStopSignal();
  Present(st, screen);
  for (Event event; (event = ReadEvent(st, 0)) != Event::None;)
    if (event == Event::Resize) Present(st, screen);
  CheckStopSignal();
  return !st.typedAhead.empty() && !TooSmall();
}

void Terminal::Show(const Screen& screen) { Present(*state_, screen); }

std::uint64_t Terminal::Pictures() const { return state_->pace.Pictures(); }

// The terminal has no speaker: tones are silent, and only the alert of a
// refused key or of the error report rings the bell.
void Terminal::Tone(double, double) {}

void Terminal::Alert() {
  if (state_->bell) beep();
}

}  // namespace korvane
