// The ncursesw presenter of the screen model: code page 437 glyphs and PC
// colours on a real terminal, keys in the PC's codes, the bell, resizing, and
// giving the terminal back on every way out, signals included.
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
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/cp437.h"
#include "platform/screen.h"

namespace korvane {
namespace {

using SteadyClock = std::chrono::steady_clock;

// Long loops show their progress at most this often.
constexpr auto FrameInterval = std::chrono::microseconds(16667);
// The key wait sleeps this long at a time, then looks for a noted signal.
constexpr int KeyPollMilliseconds = 100;
// Esc alone is told from the start of an arrow key's sequence this fast.
constexpr int EscDelayMilliseconds = 25;

// How the terminal can show the 16 PC colours.
enum class Palette {
  Sixteen,  // 16 colours: the bright foregrounds are colours of their own
  Eight,    // 8 colours (TERM=xterm, TERM=linux): bright is base colour + bold
  None,     // no colours: bold for bright, reverse for a coloured background
};

enum class Event { None, Resize, Key };

}  // namespace

struct Terminal::State {
  bool active = false;
  bool bell = true;
  Palette palette = Palette::None;
  // The glyph of each character: a wide character, or a letter of the
  // terminal's line-drawing set where that stands in for it.
  std::array<wchar_t, 256> glyph{};
  std::array<char, 256> lineDrawing{};
  // What the terminal shows now, so that only changed cells are sent.
  std::array<std::array<Cell, ScreenColumns>, ScreenRows> drawn{};
  int drawnBorder = 0;
  bool drawnValid = false;  // false at the start and after a resize or a notice
  SteadyClock::time_point lastShown{};
  std::deque<std::string> typedAhead;  // keys read while a long loop ran
};

namespace {

using State = Terminal::State;

// --- Giving the terminal back after a fault ---

// The terminal's settings before the run, and the sequence that leaves the
// alternate screen, keypad mode and the hidden cursor, kept ready for a
// handler that may only write and set the settings back.
termios settingsBefore{};
bool settingsKept = false;
std::array<char, 256> leaveSequence{};
std::size_t leaveLength = 0;

void AppendCapability(const char* name) {
  const char* sequence = tigetstr(name);
  if (sequence == nullptr || sequence == reinterpret_cast<char*>(-1)) return;
  const std::size_t length = std::strlen(sequence);
  if (leaveLength + length > leaveSequence.size()) return;
  std::memcpy(leaveSequence.data() + leaveLength, sequence, length);
  leaveLength += length;
}

void KeepLeaveSequence() {
  leaveLength = 0;
  for (const char* name : {"sgr0", "cnorm", "rmkx", "rmcup"}) AppendCapability(name);
}

void GiveBackInHaste() {
  const ssize_t written = write(STDOUT_FILENO, leaveSequence.data(), leaveLength);
  static_cast<void>(written);  // a terminal that has gone needs nothing more
  if (settingsKept) tcsetattr(STDIN_FILENO, TCSANOW, &settingsBefore);
}

// A terminal such as TERM=dumb cannot show a full screen at all.
bool CanPlaceCursor() {
  const char* cup = tigetstr("cup");
  return cup != nullptr && cup != reinterpret_cast<char*>(-1);
}

// --- Colours ---

// The curses colour of each PC colour 0-7 (PC 1 is blue, 4 red, 6 brown).
constexpr std::array<short, 8> CursesColour = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                               COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

int Shades(Palette palette) { return palette == Palette::Sixteen ? 16 : 8; }

// Bright PC colours are the curses colours 8-15 on a 16-colour terminal.
short TerminalColour(int pc) { return static_cast<short>(CursesColour[pc & 7] + (pc & 8)); }

Palette ChoosePalette() {
  if (!has_colors() || start_color() == ERR) return Palette::None;
  if (COLORS >= 16 && COLOR_PAIRS >= 256) return Palette::Sixteen;
  if (COLORS >= 8 && COLOR_PAIRS >= 64) return Palette::Eight;
  return Palette::None;
}

// Pair fg * shades + bg for every pair but black on black, which needs no
// pair of its own (it shows as a blank), leaving pair 0 to the terminal.
void InitPairs(Palette palette) {
  const int shades = Shades(palette);
  for (int fg = 0; fg < shades; ++fg)
    for (int bg = 0; bg < shades; ++bg)
      if (fg != 0 || bg != 0) init_pair(static_cast<short>(fg * shades + bg), TerminalColour(fg), TerminalColour(bg));
}

struct Look {
  attr_t attributes;
  short pair;
};

Look LookOf(Palette palette, int fg, int bg) {
  switch (palette) {
    case Palette::Sixteen: return {A_NORMAL, static_cast<short>(fg * 16 + bg)};
    case Palette::Eight: return {fg & 8 ? A_BOLD : A_NORMAL, static_cast<short>((fg & 7) * 8 + (bg & 7))};
    case Palette::None: break;
  }
  return {static_cast<attr_t>((fg & 8 ? A_BOLD : A_NORMAL) | (bg != 0 ? A_REVERSE : A_NORMAL)), 0};
}

// --- Glyphs ---

// The line-drawing letters standing in for the box and block characters
// 176-223 where the terminal cannot show their Unicode glyphs.
constexpr std::string_view BoxLetters =
    "aaaxuuukkuxkjjjk"   // 176-191: ░▒▓│┤╡╢╖╕╣║╗╝╜╛┐
    "mvwtqnttmlvwtqnv"   // 192-207: └┴┬├─┼╞╟╚╔╩╦╠═╬╧
    "vwwmmllnnjl00000";  // 208-223: ╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀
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

bool Encodable(wchar_t glyph) {
  char bytes[MB_LEN_MAX];
  std::mbstate_t state{};
  return std::wcrtomb(bytes, glyph, &state) != static_cast<std::size_t>(-1);
}

// In a UTF-8 locale every character shows its own glyph. Elsewhere the box
// characters use the terminal's line-drawing set (curses puts ASCII in its
// place where the terminal has none); other glyphs show where the locale can
// encode them, else as "?" so that no character becomes a blank cell.
void ChooseGlyphs(State& st) {
  const bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  for (int character = 0; character < 256; ++character) {
    const auto glyph = static_cast<wchar_t>(Cp437ToUnicode(static_cast<std::uint8_t>(character)));
    st.lineDrawing[character] = utf8 ? 0 : LineDrawingLetter(character);
    if (character == 0 || character == 255)
      st.glyph[character] = L' ';
    else
      st.glyph[character] = utf8 || Encodable(glyph) ? glyph : L'?';
  }
}

// --- Drawing ---

bool TooSmall() { return LINES < ScreenRows || COLS < ScreenColumns; }

void PutCell(const State& st, int y, int x, Cell cell) {
  if (st.palette != Palette::None && cell.fg == 0 && cell.bg == 0) cell = Cell{' ', 7, 0};
  const Look look = LookOf(st.palette, cell.fg, cell.bg);
  if (const char letter = st.lineDrawing[cell.ch]) {
    mvaddch(y, x, NCURSES_ACS(letter) | look.attributes | COLOR_PAIR(look.pair));
    return;
  }
  const wchar_t text[2] = {st.glyph[cell.ch], L'\0'};
  cchar_t wide;
  setcchar(&wide, text, look.attributes, look.pair, nullptr);
  mvadd_wch(y, x, &wide);
}

void DrawCells(State& st, const Screen& screen) {
  for (int row = 1; row <= ScreenRows; ++row) {
    for (int column = 1; column <= ScreenColumns; ++column) {
      const Cell& cell = screen.At(row, column);
      Cell& shown = st.drawn[row - 1][column - 1];
      if (st.drawnValid && shown == cell) continue;
      PutCell(st, row - 1, column - 1, cell);
      shown = cell;
    }
  }
}

// A terminal larger than the screen shows the border colour right of it and
// below it, as the PC shows it around the text area.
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

void ShowEnlargeNotice(State& st) {
  erase();
  const std::string notice = "Please enlarge the terminal to 80 x 25 (it is now " + std::to_string(COLS) + " x " +
                             std::to_string(LINES) + "), or press Ctrl-C to stop; unsaved changes are kept";
  const std::vector<std::string> lines = WrapWords(notice, COLS);
  int y = std::max(0, (LINES - static_cast<int>(lines.size())) / 2);
  for (const std::string& line : lines)
    mvaddnstr(y++, std::max(0, (COLS - static_cast<int>(line.size())) / 2), line.c_str(), COLS);
  st.drawnValid = false;
}

void Present(State& st, const Screen& screen) {
  if (TooSmall()) {
    ShowEnlargeNotice(st);
  } else {
    DrawCells(st, screen);
    DrawBorder(st, screen.Border());
    st.drawnValid = true;
    move(screen.CursorRow() - 1, std::min(screen.CursorColumn(), ScreenColumns) - 1);
  }
  refresh();
  st.lastShown = SteadyClock::now();
}

// --- Keys ---

std::string Extended(int scanCode) { return std::string(1, '\0') + static_cast<char>(scanCode); }

// The PC scan codes of the special keys.
const std::array<std::pair<int, int>, 26> ScanCodes = {{
    {KEY_UP, 72},     {KEY_DOWN, 80},   {KEY_LEFT, 75},   {KEY_RIGHT, 77},  {KEY_HOME, 71},   {KEY_END, 79},
    {KEY_PPAGE, 73},  {KEY_NPAGE, 81},  {KEY_IC, 82},     {KEY_DC, 83},     {KEY_F(1), 59},   {KEY_F(2), 60},
    {KEY_F(3), 61},   {KEY_F(4), 62},   {KEY_F(5), 63},   {KEY_F(6), 64},   {KEY_F(7), 65},   {KEY_F(8), 66},
    {KEY_F(9), 67},   {KEY_F(10), 68},  {KEY_F(11), 133}, {KEY_F(12), 134}, {KEY_BTAB, 15},   {KEY_A1, 71},
    {KEY_C1, 79},     {KEY_B2, 76},
}};

std::optional<std::string> SpecialKey(wint_t code) {
  if (code == KEY_ENTER) return "\r";
  if (code == KEY_BACKSPACE) return "\b";
  for (const auto& [key, scanCode] : ScanCodes)
    if (static_cast<wint_t>(key) == code) return Extended(scanCode);
  return std::nullopt;  // a key the PC keyboard does not have
}

// Enter gives CR and Backspace BS as on the PC; Ctrl-@ is the PC's extended
// key 3; a typed character becomes its code page 437 character or nothing.
std::optional<std::string> TypedKey(wint_t code) {
  if (code == '\r' || code == '\n') return "\r";
  if (code == 127 || code == '\b') return "\b";
  if (code == 0) return Extended(3);
  const std::optional<std::uint8_t> character = UnicodeToCp437(static_cast<char32_t>(code));
  if (!character) return std::nullopt;
  return std::string(1, static_cast<char>(*character));
}

// Ctrl-C, a key like any other to the raw terminal, ends the run as SIGINT does.
constexpr std::string_view CtrlC = "\x03";

// The terminal has gone away (its window closed, its link dropped): the
// key read then finds the end of the input at once, again and again.
bool TerminalHungUp() {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  return poll(&input, 1, 0) == 1 && (input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

// Reads one event, waiting up to the given time. A resize makes the next
// picture a full one. Keys typed while the terminal is too small to show
// the screen are dropped: nobody should answer a question unseen. Ctrl-C
// and the end of the terminal's input are noted as stops, too small or not.
Event ReadEvent(State& st, int waitMilliseconds) {
  timeout(waitMilliseconds);
  wint_t code = 0;
  const int kind = get_wch(&code);
  if (kind == ERR) {
    if (TerminalHungUp()) NoteStopSignal(SIGHUP);
    return Event::None;
  }
  if (kind == KEY_CODE_YES && code == KEY_RESIZE) {
    st.drawnValid = false;
    clear();
    return Event::Resize;
  }
  const std::optional<std::string> key = kind == KEY_CODE_YES ? SpecialKey(code) : TypedKey(code);
  if (key == CtrlC) NoteStopSignal(SIGINT);
  if (!key || key == CtrlC || TooSmall()) return Event::None;
  st.typedAhead.push_back(*key);
  return Event::Key;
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
  KeepLeaveSequence();
  NoteStopSignals();  // after curses, which would put its own in place
  HandleFaultSignals(GiveBackInHaste);
  raw();                        // Ctrl-Z and Ctrl-S are keys like any other; Ctrl-C stops (ReadEvent)
  noecho();
  keypad(stdscr, TRUE);
  if (!std::getenv("ESCDELAY")) set_escdelay(EscDelayMilliseconds);
  st.palette = ChoosePalette();
  if (st.palette != Palette::None) InitPairs(st.palette);
  ChooseGlyphs(st);
}

Terminal::~Terminal() { Restore(); }

void Terminal::Restore() {
  if (!state_->active) return;
  endwin();
  DefaultStopSignals();
  state_->active = false;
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
  if (SteadyClock::now() - st.lastShown < FrameInterval) return;
  while (ReadEvent(st, 0) != Event::None) {
  }
  CheckStopSignal();
  Present(st, screen);
}

void Terminal::Show(const Screen& screen) { Present(*state_, screen); }

// The terminal has no speaker: tones are silent, and only the alert of a
// refused key or of the error report rings the bell.
void Terminal::Tone(double, double) {}

void Terminal::Alert() {
  if (state_->bell) beep();
}

}  // namespace korvane
