// The ncursesw presenter of the screen model: code page 437 glyphs in the 16
// text colours on a real terminal, keys in their scan codes, the bell,
// resizing, and giving the terminal back on every way out, signals included.
// Curses reads the bytes and knows the terminal; the key decoder makes the
// bytes keys, whatever TERM says, and the pictures (terminal_picture.cpp)
// are sent by the presenter itself.
#include "platform/terminal.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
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
#include "platform/terminal_picture.h"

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

enum class Event { None, Resize, Byte };

}  // namespace

struct Terminal::State {
  bool active = false;
  bool bell = true;
  ShownTerminal shown;  // what the terminal shows, and the picture being made
  bool noticeShown = false;
  PicturePace pace;
  std::deque<std::string> typedAhead;  // keys read while a long loop ran
  KeyDecoder decoder;
  int escDelay = EscDelayMilliseconds;
  SteadyClock::time_point lastByte;  // when the terminal's last byte came
  std::mbstate_t typing{};  // a typed character whose bytes are still coming
};

namespace {

using State = Terminal::State;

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

// Writes the bytes to the terminal, all of them.
void Flush(State& st) {
  std::size_t sent = 0;
  std::string& out = st.shown.out;
  while (sent < out.size()) {
    const ssize_t wrote = write(STDOUT_FILENO, out.data() + sent, out.size() - sent);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) break;  // a terminal that is gone: nothing more to show
    sent += static_cast<std::size_t>(wrote);
  }
  out.clear();
}

bool TooSmall() { return LINES < ScreenRows || COLS < ScreenColumns; }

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
  ForgetPicture(st.shown);
}

void Present(State& st, const Screen& screen, PictureFor purpose = PictureFor::KeyWait) {
  if (TooSmall()) {
    ShowEnlargeNotice(st);
  } else {
    st.shown.lines = LINES;
    st.shown.columns = COLS;
    DrawPicture(st.shown, screen, purpose);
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
// The set's glyphs of control codes (♪ is 13, ← 27, ♥ 3) give nothing
// too: typed, they would be Enter, Esc or Ctrl-C.
std::optional<std::string> TypedKey(State& st, char byte) {
  if (byte == '\r' || byte == '\n') return "\r";
  if (byte == 127 || byte == '\b') return "\b";
  if (byte == 0) return ExtendedKey(3);
  const std::optional<std::uint8_t> character = Character(st.typing, byte);
  if (!character) return std::nullopt;
  const bool glyphOfControl = static_cast<unsigned char>(byte) >= 0x80 && (*character < 32 || *character == 127);
  if (glyphOfControl) return std::nullopt;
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
  ForgetPicture(st.shown);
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
  DescribeTerminal(st.shown);
  refresh();  // the alternate screen and a clear terminal
  st.shown.out += OwnModes(true);
  Flush(st);
}

Terminal::~Terminal() { Restore(); }

void Terminal::Restore() {
  State& st = *state_;
  if (!st.active) return;
  // The shell gets the terminal back with its own colours and modes.
  Append(st.shown.out, st.shown.caps.sgr0);
  Append(st.shown.out, st.shown.caps.op);
  st.shown.out += OwnModes(false);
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
