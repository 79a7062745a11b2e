// The presenter's pictures: the terminal's capabilities, colours and
// glyphs; the cells that changed, grouped in runs along their rows; the
// cheapest cursor move to each run and back to the screen's cursor; the pen
// set only where it differs; the rows that scroll. Only the cells that
// changed are sent, each attribute only where it differs from the one the
// terminal has.
#include "platform/terminal_picture.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/cp437.h"
#include "platform/cp437_text.h"

namespace korvane {

void Append(std::string& out, const char* capability) {
  if (!capability) return;
  std::string_view rest = capability;
  // Padding ($<5>) was for terminals of old that needed time to carry out
  // a command; it is left out.
  for (;;) {
    const std::size_t pad = rest.find("$<");
    const std::size_t close = pad == std::string_view::npos ? pad : rest.find('>', pad);
    if (close == std::string_view::npos) break;
    out += rest.substr(0, pad);
    rest.remove_prefix(close + 1);
  }
  out += rest;
}

const char* Capability(const char* name) {
  const char* value = tigetstr(name);
  return value == reinterpret_cast<char*>(-1) ? nullptr : value;
}

namespace {

using Pen = TerminalPen;
using State = ShownTerminal;

// The bytes of a capability as they would be sent.
std::string Sent(const char* capability) {
  std::string bytes;
  Append(bytes, capability);
  return bytes;
}

std::string Sent(const char* capability, int first) { return capability ? Sent(tiparm(capability, first)) : ""; }

std::string Sent(const char* capability, int first, int second) {
  return capability ? Sent(tiparm(capability, first, second)) : "";
}

// --- The terminal's description ---

// The output line's own handling of what the pictures send: a newline that
// it sends as CR LF, tabs that it sends as blanks.
struct LineHandling {
  bool newlineToStart = false;
  bool tabsExpanded = false;
};

LineHandling OutputLine() {
  termios settings{};
  if (tcgetattr(STDOUT_FILENO, &settings) != 0 || !(settings.c_oflag & OPOST)) return {};
  return {(settings.c_oflag & ONLCR) != 0, (settings.c_oflag & TABDLY) == TAB3};
}

TerminalCapabilities ReadCapabilities() {
  TerminalCapabilities caps;
  caps.cup = Capability("cup");
  caps.home = Capability("home");
  caps.hpa = Capability("hpa");
  caps.vpa = Capability("vpa");
  caps.cuf = Capability("cuf");
  caps.cuf1 = Capability("cuf1");
  caps.cub = Capability("cub");
  caps.cub1 = Capability("cub1");
  caps.cud = Capability("cud");
  caps.cud1 = Capability("cud1");
  caps.cuu = Capability("cuu");
  caps.cuu1 = Capability("cuu1");
  caps.cr = Capability("cr");
  caps.ht = Capability("ht");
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
  const LineHandling line = OutputLine();
  // Tabs move the cursor only where the description promises stops every
  // 8 columns and the line sends them as they are, as curses itself holds.
  caps.tabStops = caps.ht && tigetnum("it") == 8 && !line.tabsExpanded;
  caps.newlineToStart = caps.cud1 && std::strcmp(caps.cud1, "\n") == 0 && line.newlineToStart;
  return caps;
}

// The terminal colour of each text colour 0-7 (1 is blue, 4 red, 6 brown).
constexpr std::array<short, 8> CursesColour = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                               COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

Palette ChoosePalette(const TerminalCapabilities& caps) {
  if (!has_colors() || start_color() == ERR || !caps.setaf || !caps.setab) return Palette::None;
  if (COLORS >= 16 && COLOR_PAIRS >= 256) return Palette::Sixteen;
  if (COLORS >= 8 && COLOR_PAIRS >= 64) return Palette::Eight;
  return Palette::None;
}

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
  const bool utf8 = LocaleIsUtf8();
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

// --- Pens ---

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

// Black on black shows as a blank on the terminal's black.
Cell AsShown(const State& st, Cell cell) {
  return st.palette != Palette::None && cell.fg == 0 && cell.bg == 0 ? Cell{' ', 7, 0} : cell;
}

// The pen a cell is written in.
Pen CellPen(const State& st, Cell cell) {
  cell = AsShown(st, cell);
  return PenOf(st.palette, cell, st.glyphs[cell.ch].alternate);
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

// The bytes that change the pen from one to another, sending only what
// differs; bold and reverse can only be taken away by turning everything
// off, which also leaves the line-drawing set.
std::string PenChange(const TerminalCapabilities& caps, bool known, Pen now, const Pen& pen) {
  if (known && now == pen) return "";
  std::string bytes;
  if (!known || (now.bold && !pen.bold) || (now.reverse && !pen.reverse)) {
    Append(bytes, caps.sgr0);
    now = Pen{};
    now.alternate = !caps.sgr0;
    now.fg = now.bg = -2;  // the terminal's own colours
  }
  if (pen.bold && !now.bold) Append(bytes, caps.bold);
  if (pen.reverse && !now.reverse) Append(bytes, caps.rev);
  if (pen.alternate != now.alternate) Append(bytes, pen.alternate ? caps.smacs : caps.rmacs);
  std::string colours;
  if (pen.fg >= 0 && pen.fg != now.fg) colours = Sent(caps.setaf, pen.fg);
  if (pen.bg >= 0 && pen.bg != now.bg) colours = JoinedSgr(colours, Sent(caps.setab, pen.bg));
  return bytes + colours;
}

void SetPen(State& st, const Pen& pen) {
  st.out += PenChange(st.caps, st.penKnown, st.pen, pen);
  st.pen = pen;
  st.penKnown = true;
}

// --- Cursor moves ---

// The cursor's place as the terminal has it; unknown past the last column,
// where terminals differ.
struct Place {
  bool known = false;
  int y = 0, x = 0;
};

std::string Repeated(const char* capability, int times) {
  std::string bytes;
  for (int i = 0; i < times; ++i) Append(bytes, capability);
  return bytes;
}

// Keeps the shortest of the ways offered; of two as short, the first.
struct Shortest {
  std::string best;
  bool any = false;
  void Offer(std::string way) {
    if (!any || way.size() < best.size()) best = std::move(way), any = true;
  }
};

// A few single steps, or one step of many columns or rows.
constexpr int FewSteps = 4;

void OfferSteps(Shortest& ways, const std::string& prefix, const char* many, const char* one, int count) {
  if (many) ways.Offer(prefix + Sent(many, count));
  if (one && count <= FewSteps) ways.Offer(prefix + Repeated(one, count));
}

// From a column to one on its right or left without tabs, where the
// terminal has a way.
std::optional<std::string> Stepped(const State& st, int from, int to) {
  Shortest ways;
  if (to > from) OfferSteps(ways, "", st.caps.cuf, st.caps.cuf1, to - from);
  if (to < from) OfferSteps(ways, "", st.caps.cub, st.caps.cub1, from - to);
  if (st.caps.hpa) ways.Offer(Sent(st.caps.hpa, to));
  return ways.any ? std::optional(ways.best) : std::nullopt;
}

constexpr int TabWidth = 8;

// The cells a move may send again: those the terminal shows as the screen
// has them, in the pen the cursor has then.
struct Resend {
  const Screen* screen;
  Pen pen;
};

// The cells from..to-1 of a row sent again, where a few of them are all
// unchanged and in the pen.
std::optional<std::string> SentAgain(const State& st, const Resend* resend, int y, int from, int to) {
  constexpr int FewCells = 8;
  if (!resend || !resend->screen || from >= to || to - from > FewCells) return std::nullopt;
  std::string bytes;
  for (int x = from; x < to; ++x) {
    const Cell cell = st.drawn[y][x];
    if (!(cell == resend->screen->At(y + 1, x + 1)) || !(CellPen(st, cell) == resend->pen)) return std::nullopt;
    bytes += st.glyphs[AsShown(st, cell).ch].bytes;
  }
  return bytes;
}

// Along a row to a column on the right: some columns at once, the cells
// between sent again, or tab stops and the last steps on or back.
void OfferRightwards(Shortest& ways, const State& st, const Resend* resend, const std::string& prefix, int y, int from,
                     int to) {
  OfferSteps(ways, prefix, st.caps.cuf, st.caps.cuf1, to - from);
  if (const auto again = SentAgain(st, resend, y, from, to)) ways.Offer(prefix + *again);
  if (!st.caps.tabStops) return;
  std::string tabs = prefix;
  for (int stop = (from / TabWidth + 1) * TabWidth; stop < ScreenColumns; stop += TabWidth) {
    Append(tabs, st.caps.ht);
    if (stop == to) ways.Offer(tabs);
    else if (const auto stepped = Stepped(st, stop, to)) ways.Offer(tabs + *stepped);
    if (const auto again = SentAgain(st, resend, y, stop, to)) ways.Offer(tabs + *again);
    if (stop >= to) break;
  }
}

// Along a row from one column to another.
std::string AlongRow(const State& st, const Resend* resend, int y, int from, int to) {
  if (from == to) return "";
  Shortest ways;
  ways.Offer(Sent(st.caps.cup, y, to));
  if (st.caps.hpa) ways.Offer(Sent(st.caps.hpa, to));
  if (to > from) OfferRightwards(ways, st, resend, "", y, from, to);
  if (to < from) OfferSteps(ways, "", st.caps.cub, st.caps.cub1, from - to);
  if (st.caps.cr) {
    if (to == 0) ways.Offer(Sent(st.caps.cr));
    else OfferRightwards(ways, st, resend, Sent(st.caps.cr), y, 0, to);
  }
  return ways.best;
}

// Up or down to a row, the column kept; empty where there is no such way.
std::string UpOrDown(const State& st, int from, int to) {
  Shortest ways;
  if (st.caps.vpa) ways.Offer(Sent(st.caps.vpa, to));
  if (to > from) {
    OfferSteps(ways, "", st.caps.cud, st.caps.newlineToStart ? nullptr : st.caps.cud1, to - from);
  } else {
    OfferSteps(ways, "", st.caps.cuu, st.caps.cuu1, from - to);
    // Going up never reaches the top row from a row below it, so the
    // reverse index, which scrolls only there, moves up one row.
    if (st.caps.ri && from - to <= 2) ways.Offer(Repeated(st.caps.ri, from - to));
  }
  return ways.best;
}

// The shortest way the terminal offers to move the cursor: anywhere at
// once, home, or up or down with a way along the row; a way that starts at
// the first column goes there first (CR, then down).
std::string CursorMove(const State& st, Place from, int y, int x, const Resend* resend = nullptr) {
  if (from.known && from.y == y && from.x == x) return "";
  Shortest ways;
  ways.Offer(Sent(st.caps.cup, y, x));
  if (y == 0 && x == 0 && st.caps.home) ways.Offer(Sent(st.caps.home));
  if (!from.known) return ways.best;
  if (y == from.y) return AlongRow(st, resend, y, from.x, x);
  const std::string vertical = UpOrDown(st, from.y, y);
  if (!vertical.empty()) {
    const std::string along = AlongRow(st, resend, y, from.x, x);
    const std::string cr = Sent(st.caps.cr);
    if (!cr.empty() && along.starts_with(cr)) ways.Offer(cr + vertical + along.substr(cr.size()));
    else ways.Offer(vertical + along);
  }
  // A newline that the line sends as CR LF goes to the start of the next row.
  if (st.caps.newlineToStart && y > from.y && y - from.y <= FewSteps)
    ways.Offer(Repeated(st.caps.cud1, y - from.y) + AlongRow(st, resend, y, 0, x));
  return ways.best;
}

Place CursorOf(const State& st) { return {st.cursorKnown, st.cursorY, st.cursorX}; }

// Moves the cursor, sending again on the way the cells of the screen that
// take fewer bytes than a move.
void MoveCursor(State& st, int y, int x, const Screen* screen = nullptr) {
  const Resend resend{screen, st.pen};
  st.out += CursorMove(st, CursorOf(st), y, x, st.penKnown ? &resend : nullptr);
  st.cursorY = y;
  st.cursorX = x;
  st.cursorKnown = true;
}

// --- Cells ---

// What the rows that a scroll brings in show is not known: terminals
// differ in the colours they erase them in (even those that say they erase
// in the pen's background do not always, under tmux or screen), so every
// cell of them is sent. No screen cell equals this one.
constexpr Cell Unknown{' ', 0xff, 0xff};

// Whether writing this cell would scroll the terminal: its bottom-right
// cell on a terminal that moves on at once. It is left alone.
bool Unwritable(const State& st, int y, int x) {
  return y == st.lines - 1 && x == st.columns - 1 && st.caps.autoMargin && !st.caps.wrapWaits;
}

// Sends one cell at a 0-based position. Past the last column the cursor's
// place is left unknown, as terminals differ there.
void PutCell(State& st, int y, int x, Cell cell, const Screen* screen = nullptr) {
  if (Unwritable(st, y, x)) return;
  cell = AsShown(st, cell);
  const Glyph& glyph = st.glyphs[cell.ch];
  MoveCursor(st, y, x, screen);
  SetPen(st, PenOf(st.palette, cell, glyph.alternate));
  st.out += glyph.bytes;
  st.cursorX = x + 1;
  if (x == st.columns - 1) st.cursorKnown = false;
}

// Cells of one row that go out one after the other: the changed ones, and
// between them the few unchanged ones that cost less sent again than the
// cursor's move past them.
struct Run {
  int y = 0;
  int x = 0, end = 0;  // the columns x to end - 1
  Pen first, last;     // the pens of its first and last cell
};

// Whether the unchanged cells from..to-1 of a row, sent again in the pen
// of the cell before them, cost no more than the cursor's move past them.
bool CheaperSentAgain(const State& st, const Screen& screen, int y, int from, int to, const Pen& pen) {
  const Resend resend{&screen, pen};
  const std::optional<std::string> again = SentAgain(st, &resend, y, from, to);
  return again && again->size() <= AlongRow(st, nullptr, y, from, to).size();
}

// The runs of the cells of a row that differ from what the terminal shows.
// A cell left alone shows what it showed, which is not known.
void AddRuns(std::vector<Run>& runs, State& st, const Screen& screen, int y) {
  int last = -1;  // the column of the last changed cell in a run of this row
  for (int x = 0; x < ScreenColumns; ++x) {
    const Cell cell = screen.At(y + 1, x + 1);
    if (Unwritable(st, y, x)) {
      st.drawn[y][x] = Unknown;
      continue;
    }
    if (st.drawnValid && st.drawn[y][x] == cell) continue;
    const Pen pen = CellPen(st, cell);
    if (last >= 0 && (last + 1 == x || CheaperSentAgain(st, screen, y, last + 1, x, runs.back().last))) {
      runs.back().end = x + 1;
      runs.back().last = pen;
    } else {
      runs.push_back({y, x, x + 1, pen, pen});
    }
    last = x;
  }
}

// Sends a run's cells and notes them shown; says whether it sent the
// screen's latest change.
bool SendRun(State& st, const Screen& screen, const Run& run) {
  const CellPlace latest = screen.LatestChange();
  bool sentLatest = false;
  for (int x = run.x; x < run.end; ++x) {
    const Cell cell = screen.At(run.y + 1, x + 1);
    PutCell(st, run.y, x, cell, &screen);
    st.drawn[run.y][x] = cell;
    if (latest == CellPlace{run.y + 1, x + 1}) sentLatest = true;
  }
  return sentLatest;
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
  for (int x = ScreenColumns; x < st.columns; ++x) PutCell(st, y, x, blank);
}

// Moves the rows first..last of the terminal up by the shift (down when
// negative) inside a scroll region, and notes what they show then.
void ScrollRows(State& st, int first, int last, int shift) {
  const int count = std::abs(shift);
  const int incoming = shift > 0 ? last - count + 1 : first;
  const std::vector<ShownRow> rows = Scrolled(st, first, last, shift);
  const std::size_t start = st.out.size();
  st.out += Sent(st.caps.csr, first - 1, last - 1);
  st.cursorKnown = false;  // setting the region puts the cursor home
  if (shift > 0 && st.caps.indn) {
    st.out += Sent(st.caps.indn, count);
  } else if (shift < 0 && st.caps.rin) {
    st.out += Sent(st.caps.rin, count);
  } else {
    MoveCursor(st, shift > 0 ? last - 1 : first - 1, 0);
    for (int i = 0; i < count; ++i) Append(st.out, shift > 0 ? st.caps.ind : st.caps.ri);
  }
  st.out += Sent(st.caps.csr, 0, st.lines - 1);
  st.cursorKnown = false;
  // A description whose region setting saves and restores the cursor
  // leaves the saved cursor at home.
  const std::string save = Sent(st.caps.sc);
  if (!save.empty() && st.out.find(save, start) != std::string::npos) st.saved.known = false;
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

// A terminal larger than the screen shows the border colour right of it and
// below it, as the text area is shown within its border.
void DrawBorder(State& st, int border) {
  if (st.drawnValid && st.drawnBorder == border) return;
  const Cell blank{' ', 0, static_cast<std::uint8_t>(border)};
  for (int y = 0; y < st.lines; ++y)
    for (int x = y < ScreenRows ? ScreenColumns : 0; x < st.columns; ++x) PutCell(st, y, x, blank);
  st.drawnBorder = border;
}

// --- The picture ---

// The runs of every row that changed since the last picture.
std::vector<Run> ChangedRuns(State& st, const Screen& screen) {
  std::vector<Run> runs;
  for (int row = 1; row <= ScreenRows; ++row) {
    if (st.drawnValid && st.drawnStamps[row - 1] == screen.RowStamp(row)) continue;
    st.drawnStamps[row - 1] = screen.RowStamp(row);
    AddRuns(runs, st, screen, row - 1);
  }
  return runs;
}

// The pen the next picture most likely needs first. A picture that brings
// the cursor back to its saved place, as after a prompt, is followed by a
// step like the one that saved it. A step of a few rows where the cursor
// stays is most likely followed by one like it, which needs most the pen
// of most of its cells. A larger picture draws the screen anew, its work
// area last, where the next change most likely comes.
std::optional<Pen> NextPen(const State& st, const std::vector<Run>& runs, bool inPlace, bool savedThere) {
  constexpr int StepRows = 4;
  if (runs.empty()) return std::nullopt;
  if (!inPlace && savedThere) return st.saved.pen;
  int rows = 0;
  for (std::size_t i = 0; i < runs.size(); ++i) rows += i == 0 || runs[i].y != runs[i - 1].y;
  if (rows > StepRows) return runs.back().last;
  std::vector<std::pair<Pen, int>> cells;
  for (const Run& run : runs) {
    auto it = std::find_if(cells.begin(), cells.end(), [&](const auto& entry) { return entry.first == run.first; });
    if (it == cells.end()) it = cells.insert(cells.end(), {run.first, 0});
    it->second += run.end - run.x;
  }
  return std::max_element(cells.begin(), cells.end(), [](const auto& a, const auto& b) { return a.second < b.second; })
      ->first;
}

// How a picture ends with the cursor where the screen has it.
enum class Ending {
  Move,          // the shortest move there
  Restore,       // back to the saved cursor, which is there, with its pen
  SaveAndRestore,  // the cursor was there: saved first, with the first run's pen, and restored
};

struct Plan {
  Ending ending = Ending::Move;
  std::size_t bytes = 0;  // of the ending, with the pen the next picture then sets
};

// The bytes of a change from the pen left to the one the next picture
// needs first.
std::size_t NextPenBytes(const State& st, const Pen& left, const std::optional<Pen>& next) {
  return next ? PenChange(st.caps, true, left, *next).size() : 0;
}

// The cheapest ending, counting the pen it leaves for the next picture:
// a restore brings back the saved pen, which a picture that returns to the
// same cursor mostly needs again.
Plan ChooseEnding(const State& st, const Screen& screen, Place end, const Pen& endPen, int y, int x, bool mayBeSaved,
                  const std::optional<Pen>& next, const std::optional<Pen>& firstPen) {
  const std::size_t save = Sent(st.caps.sc).size(), restore = Sent(st.caps.rc).size();
  const Resend resend{&screen, endPen};
  Plan best{Ending::Move, CursorMove(st, end, y, x, &resend).size() + NextPenBytes(st, endPen, next)};
  const auto offer = [&](Ending ending, std::size_t bytes) {
    if (bytes < best.bytes) best = {ending, bytes};
  };
  // The saved cursor is used only where it has the line-drawing set in use:
  // not every terminal brings that set back.
  const bool restorable = save && restore;
  if (restorable && st.saved.known && st.saved.y == y && st.saved.x == x && st.saved.pen.alternate == endPen.alternate)
    offer(Ending::Restore, restore + NextPenBytes(st, st.saved.pen, next));
  if (restorable && mayBeSaved && firstPen && firstPen->alternate == endPen.alternate)
    offer(Ending::SaveAndRestore, save + restore + NextPenBytes(st, *firstPen, next));
  return best;
}

// A loop's picture that drew the screen's latest change leaves the pen in
// that cell's colours: the first step of a progress box just drawn then
// sends only its digits.
void PenForNextChange(State& st, const Screen& screen) {
  const CellPlace latest = screen.LatestChange();
  SetPen(st, CellPen(st, screen.At(latest.row, latest.column)));
}

// The order the runs go out in, and how the picture ends.
struct Order {
  std::vector<std::size_t> runs;
  Plan ending;
};

Place EndOf(const State& st, const Run& run) { return {run.end < st.columns, run.y, run.end}; }

// The bytes of the cursor's move and the pen's change from a place and pen
// to the start of a run.
std::size_t ToRun(const State& st, const Screen& screen, Place from, bool penKnown, const Pen& pen, const Run& run) {
  const Resend resend{&screen, pen};
  return CursorMove(st, from, run.y, run.x, penKnown ? &resend : nullptr).size() +
         PenChange(st.caps, penKnown, pen, run.first).size();
}

// What it costs to go from the cursor to each run, from each run to each
// other, and to end after each run having begun with each.
struct RunCosts {
  std::vector<std::size_t> start;
  std::vector<std::vector<std::size_t>> between;
  std::vector<std::vector<Plan>> endings;  // by the last run, then the first
  std::size_t Of(const std::vector<std::size_t>& order) const {
    std::size_t bytes = start[order.front()] + endings[order.back()][order.front()].bytes;
    for (std::size_t i = 1; i < order.size(); ++i) bytes += between[order[i - 1]][order[i]];
    return bytes;
  }
};

// Held and Karp's way over the sets of runs sent: for each run the picture
// begins with, the cheapest way to have sent a set ending with a run. Gives
// an order cheaper than the bound, if there is one.
std::optional<std::vector<std::size_t>> CheapestOrder(const RunCosts& costs, std::size_t bound) {
  const std::size_t n = costs.start.size(), sets = std::size_t{1} << n, all = sets - 1;
  constexpr std::size_t Never = SIZE_MAX / 2;
  std::optional<std::vector<std::size_t>> found;
  std::vector<std::size_t> cost(sets * n), before(sets * n);
  for (std::size_t first = 0; first < n; ++first) {
    std::fill(cost.begin(), cost.end(), Never);
    cost[(std::size_t{1} << first) * n + first] = costs.start[first];
    for (std::size_t set = 1; set < sets; ++set) {
      for (std::size_t last = 0; last < n; ++last) {
        if (cost[set * n + last] >= Never) continue;
        for (std::size_t next = 0; next < n; ++next) {
          const std::size_t wider = set | (std::size_t{1} << next);
          const std::size_t bytes = cost[set * n + last] + costs.between[last][next];
          if (wider == set || bytes >= cost[wider * n + next]) continue;
          cost[wider * n + next] = bytes;
          before[wider * n + next] = last;
        }
      }
    }
    for (std::size_t last = 0; last < n; ++last) {
      const std::size_t bytes = cost[all * n + last] + costs.endings[last][first].bytes;
      if (cost[all * n + last] >= Never || bytes >= bound) continue;
      bound = bytes;
      found.emplace(n);
      std::size_t set = all, at = last;
      for (std::size_t i = n; i-- > 0;) {
        (*found)[i] = at;
        const std::size_t previous = before[set * n + at];
        set &= ~(std::size_t{1} << at);
        at = previous;
      }
    }
  }
  return found;
}

RunCosts CostsOf(const State& st, const Screen& screen, const std::vector<Run>& runs, int y, int x, bool mayBeSaved,
                 const std::optional<Pen>& next) {
  RunCosts costs;
  const std::size_t n = runs.size();
  for (std::size_t i = 0; i < n; ++i) {
    costs.start.push_back(ToRun(st, screen, CursorOf(st), st.penKnown, st.pen, runs[i]));
    costs.between.emplace_back(n);
    costs.endings.emplace_back();
    for (std::size_t j = 0; j < n; ++j) {
      if (j != i) costs.between[i][j] = ToRun(st, screen, EndOf(st, runs[i]), true, runs[i].last, runs[j]);
      costs.endings[i].push_back(
          ChooseEnding(st, screen, EndOf(st, runs[i]), runs[i].last, y, x, mayBeSaved, next, runs[j].first));
    }
  }
  return costs;
}

// A picture of a few runs sends them in the order that costs the fewest
// bytes of cursor moves and pen changes, the ending counted; more runs, as
// in a redraw, go out row by row. Of two orders as cheap, the rows' order.
Order ChooseOrder(const State& st, const Screen& screen, const std::vector<Run>& runs, int y, int x,
                  bool mayBeSaved, const std::optional<Pen>& next) {
  constexpr std::size_t OrderedRuns = 8;
  if (runs.empty()) return {{}, ChooseEnding(st, screen, CursorOf(st), st.pen, y, x, false, next, std::nullopt)};
  Order order;
  for (std::size_t i = 0; i < runs.size(); ++i) order.runs.push_back(i);
  order.ending = ChooseEnding(st, screen, EndOf(st, runs.back()), runs.back().last, y, x, mayBeSaved, next,
                              runs.front().first);
  if (runs.size() == 1 || runs.size() > OrderedRuns) return order;
  const RunCosts costs = CostsOf(st, screen, runs, y, x, mayBeSaved, next);
  if (const auto cheaper = CheapestOrder(costs, costs.Of(order.runs))) {
    order.runs = *cheaper;
    order.ending = costs.endings[order.runs.back()][order.runs.front()];
  }
  return order;
}

}  // namespace

void DescribeTerminal(ShownTerminal& shown) {
  shown.caps = ReadCapabilities();
  shown.palette = ChoosePalette(shown.caps);
  ChooseGlyphs(shown);
}

// The terminal's description stays set up for the rest of the run: the
// capabilities are its strings.
ShownTerminal TerminalOfType(const std::string& type) {
  FILE* device = std::fopen("/dev/null", "r+");
  if (!device || !newterm(type.c_str(), device, device)) throw std::runtime_error("no terminal type " + type);
  ShownTerminal shown;
  DescribeTerminal(shown);
  return shown;
}

// Draws what changed and puts the cursor where the screen has it. Where
// the cursor stood there already, saving its place before and restoring it
// after is often shorter than moving back; restoring also brings back the
// pen it had.
void DrawPicture(ShownTerminal& st, const Screen& screen, PictureFor purpose) {
  const int y = screen.CursorRow() - 1, x = std::min(screen.CursorColumn(), ScreenColumns) - 1;
  const bool inPlace = st.cursorKnown && st.cursorY == y && st.cursorX == x;
  const std::size_t start = st.out.size();
  ScrollMovedRows(st, screen);
  DrawBorder(st, screen.Border());
  const std::vector<Run> runs = ChangedRuns(st, screen);
  const bool savedThere = st.saved.known && st.saved.y == y && st.saved.x == x;
  const Order order =
      ChooseOrder(st, screen, runs, y, x, inPlace && st.out.size() == start, NextPen(st, runs, inPlace, savedThere));
  if (order.ending.ending == Ending::SaveAndRestore) {
    const Pen first = runs[order.runs.front()].first;
    SetPen(st, first);
    Append(st.out, st.caps.sc);
    st.saved = {true, y, x, first};
  }
  bool sentLatest = false;
  for (const std::size_t run : order.runs) sentLatest = SendRun(st, screen, runs[run]) || sentLatest;
  if (order.ending.ending == Ending::Move) {
    if (purpose == PictureFor::LoopStep && sentLatest) PenForNextChange(st, screen);
    MoveCursor(st, y, x, &screen);
  } else {
    Append(st.out, st.caps.rc);
    st.pen = st.saved.pen;
  }
  st.cursorY = y;
  st.cursorX = x;
  st.cursorKnown = true;
  st.drawnValid = true;
}

void ForgetPicture(ShownTerminal& shown) {
  shown.drawnValid = false;
  shown.penKnown = false;
  shown.cursorKnown = false;
  shown.saved.known = false;
}

}  // namespace korvane
