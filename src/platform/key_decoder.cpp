// The key decoder: the forms of the special keys that xterm, vt220, the
// Linux console, rxvt, screen and tmux send, whatever TERM says, each made
// the extended key of its scan code, modifiers included.
#include "platform/key_decoder.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/platform.h"

namespace korvane {
namespace {

constexpr char Esc = '\x1b', CtrlC = '\x03';
// A sequence longer than this is no key's: it is read to its end and dropped.
constexpr std::size_t MaxSequence = 32;
// A paste keeps at most this many bytes, more than any line takes.
constexpr std::size_t PasteLimit = 4096;
constexpr std::string_view PasteStart = "\x1b[200~", PasteEnd = "\x1b[201~";

// A byte that no escape sequence holds: the C0 controls (ESC too), DEL and
// the bytes of characters beyond ASCII.
bool BreaksSequence(unsigned char byte) { return byte < 0x20 || byte >= 0x7F; }
bool IsFinal(unsigned char byte) { return byte >= 0x40 && byte <= 0x7E; }

// The scan codes of a key alone and with Shift, Ctrl or Alt; 0 where the
// keyboard has no such key.
struct PcKey {
  int plain, shift, ctrl, alt;
};

constexpr PcKey Up{72, 72, 141, 152}, Down{80, 80, 145, 160}, Right{77, 77, 116, 157}, Left{75, 75, 115, 155};
constexpr PcKey Home{71, 71, 119, 151}, End{79, 79, 117, 159}, PageUp{73, 73, 132, 153},
    PageDown{81, 81, 118, 161};
constexpr PcKey Insert{82, 82, 146, 162}, Delete{83, 83, 147, 163}, Centre{76, 76, 143, 0}, BackTab{15, 15, 0, 0};

// F1 to F12: F1-F10 in four runs of scan codes, F11 and F12 apart.
constexpr PcKey Function(int number) {
  if (number == 11) return {133, 135, 137, 139};
  if (number == 12) return {134, 136, 138, 140};
  return {58 + number, 83 + number, 93 + number, 103 + number};
}

// xterm's modifier parameter: 1 plus the sum of Shift 1, Alt 2, Ctrl 4 and
// Meta 8. Ctrl wins over Alt (and Meta), Alt over Shift.
constexpr int ShiftModifier = 2, CtrlModifier = 5, CtrlShiftModifier = 6;

std::optional<std::string> WithModifier(std::optional<PcKey> key, int modifier) {
  if (!key || modifier < 1 || modifier > 16) return std::nullopt;
  const int bits = modifier - 1;
  const int scanCode = bits & 4 ? key->ctrl : bits & 10 ? key->alt : bits & 1 ? key->shift : key->plain;
  if (scanCode == 0) return std::nullopt;
  return ExtendedKey(scanCode);
}

// The key of a CSI or SS3 sequence ended by a letter: ESC [ A, ESC O H, ESC [ 1 ; 5 C.
std::optional<PcKey> LetterKey(char final) {
  switch (final) {
    case 'A': return Up;
    case 'B': return Down;
    case 'C': return Right;
    case 'D': return Left;
    case 'H': return Home;
    case 'F': return End;
    case 'E': case 'G': return Centre;  // the keypad's 5
    case 'P': return Function(1);
    case 'Q': return Function(2);
    case 'R': return Function(3);
    case 'S': return Function(4);
    case 'Z': return BackTab;
    default: return std::nullopt;
  }
}

// rxvt's arrows with Shift (ESC [ a) or Ctrl (ESC O a).
std::optional<PcKey> RxvtArrow(char final) {
  switch (final) {
    case 'a': return Up;
    case 'b': return Down;
    case 'c': return Right;
    case 'd': return Left;
    default: return std::nullopt;
  }
}

// The key of ESC [ n ~: vt220, the Linux console, rxvt, screen and tmux.
std::optional<PcKey> NumberedKey(int number) {
  switch (number) {
    case 1: case 7: return Home;
    case 2: return Insert;
    case 3: return Delete;
    case 4: case 8: return End;
    case 5: return PageUp;
    case 6: return PageDown;
    case 23: return Function(11);
    case 24: return Function(12);
    default: break;
  }
  if (number >= 11 && number <= 15) return Function(number - 10);
  if (number >= 17 && number <= 21) return Function(number - 11);
  return std::nullopt;
}

// The characters of the keypad in its application mode (ESC O p is 0).
std::optional<std::string> KeypadCharacter(char final) {
  constexpr std::string_view finals = "pqrstuvwxyjklmnoXMI ";
  constexpr std::string_view characters = "0123456789*+,-./=\r\t ";
  const std::size_t at = finals.find(final);
  if (at == std::string_view::npos) return std::nullopt;
  return std::string(1, characters[at]);
}

// The numbers of a sequence's parameters, an empty one as 0; nothing when
// the parameters hold anything but digits and semicolons.
std::optional<std::vector<int>> Numbers(std::string_view parameters) {
  std::vector<int> numbers;
  if (parameters.empty()) return numbers;
  numbers.push_back(0);
  for (char c : parameters) {
    if (c == ';') {
      numbers.push_back(0);
    } else if (c >= '0' && c <= '9' && numbers.back() < 10000) {
      numbers.back() = numbers.back() * 10 + (c - '0');
    } else {
      return std::nullopt;
    }
  }
  return numbers;
}

// The modifier of ESC [ 1 ; 5 C (the last of two numbers) or of the older
// ESC [ 5 C (the one number); 1 without numbers.
int LetterModifier(const std::vector<int>& numbers) {
  if (numbers.empty()) return 1;
  return numbers.size() <= 2 ? numbers.back() : 0;
}

std::size_t Utf8Length(unsigned char lead) { return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2; }

}  // namespace

KeyDecoder::KeyDecoder(Described described) : described_(std::move(described)) {}

void KeyDecoder::Feed(char byte) {
  switch (state_) {
    case State::Ground: Start(byte); break;
    case State::Paste:
      paste_ += byte;
      if (paste_.ends_with(PasteEnd)) {
        paste_.resize(paste_.size() - PasteEnd.size());
        FinishPaste();
      } else if (paste_.size() > PasteLimit + PasteEnd.size()) {
        paste_.erase(PasteLimit, 1);  // beyond the limit only a window for the end is kept
      }
      break;
    default: Continue(byte); break;
  }
}

void KeyDecoder::Start(char byte) {
  if (byte == Esc) {
    pending_ = byte;
    state_ = State::Escape;
  } else {
    read_.push_back({TerminalInput::Kind::Typed, std::string(1, byte)});
  }
}

void KeyDecoder::Continue(char byte) {
  const auto code = static_cast<unsigned char>(byte);
  if (state_ == State::X10Mouse) {  // three bytes of any value: button, column, row
    pending_ += byte;
    if (pending_.size() == 6) Finish(TerminalInput::Kind::Report);
    return;
  }
  if (state_ == State::Escape && byte == Esc) {  // Alt and the key that follows
    meta_ = true;
    return;
  }
  // Alt and a character beyond ASCII: its UTF-8 bytes belong to it.
  if (state_ == State::Escape && code >= 0xC0) {
    pending_ += byte;
    state_ = State::AltCharacter;
    return;
  }
  // A character cut short by a printable byte ends with it.
  if (state_ == State::AltCharacter) {
    const bool continues = code >= 0x80 && code < 0xC0;
    if (!continues && BreaksSequence(code)) return Break(byte);
    pending_ += byte;
    if (!continues || pending_.size() == 1 + Utf8Length(static_cast<unsigned char>(pending_[1])))
      Finish(TerminalInput::Kind::Unknown);
    return;
  }
  // Alt and a control key (Alt-Backspace, Alt-Enter) is one key; Ctrl-C,
  // the way out, is never taken into a sequence.
  if (state_ == State::Escape ? byte == CtrlC : BreaksSequence(code)) return Break(byte);
  if (pending_.size() < MaxSequence)
    pending_ += byte;
  else
    overlong_ = true;
  if (const std::optional<std::string> key = DescribedKey()) return FinishAsKey(key);
  switch (state_) {
    case State::Escape:
      if (byte == '[') state_ = State::Csi;
      else if (byte == 'O') state_ = State::Ss3;
      else if (DescribedPrefix()) state_ = State::Described;
      else Finish(TerminalInput::Kind::Unknown);  // Alt and a key
      break;
    case State::Described:
      if (!DescribedPrefix()) Finish(TerminalInput::Kind::Unknown);
      break;
    case State::LinuxFunction:  // ESC [ [ A is F1 to ESC [ [ E, F5
      FinishAsKey(byte >= 'A' && byte <= 'E' ? WithModifier(Function(byte - 'A' + 1), 1) : std::nullopt);
      break;
    case State::Csi:
      if (pending_ == "\x1b[[") state_ = State::LinuxFunction;
      else if (IsFinal(code) || (byte == '$' && Numbers(CsiParameters()).has_value())) FinishCsi();
      break;
    case State::Ss3:
      if (IsFinal(code)) FinishSs3();
      break;
    default: break;
  }
}

std::string_view KeyDecoder::CsiParameters() const {
  return std::string_view(pending_).substr(2, pending_.size() - 3);
}

void KeyDecoder::FinishCsi() {
  const char final = pending_.back();
  const std::string_view parameters = CsiParameters();
  if (overlong_) return Finish(TerminalInput::Kind::Unknown);
  // Mouse reports: X10 (ESC [ M and three bytes), SGR (ESC [ < ... M or m)
  // and urxvt's (ESC [ b ; x ; y M); focus reports (ESC [ I, ESC [ O).
  if (final == 'M' && parameters.empty()) {
    state_ = State::X10Mouse;
    return;
  }
  if (final == 'M' || final == 'm' || (parameters.empty() && (final == 'I' || final == 'O')))
    return Finish(TerminalInput::Kind::Report);
  const std::optional<std::vector<int>> numbers = Numbers(parameters);
  if (!numbers) return Finish(TerminalInput::Kind::Unknown);
  if (pending_ == PasteStart) {
    state_ = State::Paste;
    pending_.clear();
    meta_ = false;
    return;
  }
  if (pending_ == PasteEnd) return Finish(TerminalInput::Kind::Report);  // the end of no paste
  const std::vector<int>& n = *numbers;
  switch (final) {
    case '~':  // ESC [ 5 ~, ESC [ 5 ; 5 ~
      return FinishAsKey(n.empty() || n.size() > 2 ? std::nullopt
                                                   : WithModifier(NumberedKey(n[0]), n.size() == 2 ? n[1] : 1));
    case '$': case '^': case '@': {  // rxvt: ESC [ 5 $ with Shift, ^ with Ctrl, @ with both
      const int modifier = final == '$' ? ShiftModifier : final == '^' ? CtrlModifier : CtrlShiftModifier;
      return FinishAsKey(n.size() == 1 ? WithModifier(NumberedKey(n[0]), modifier) : std::nullopt);
    }
    default: break;
  }
  if (RxvtArrow(final)) return FinishAsKey(n.empty() ? WithModifier(RxvtArrow(final), ShiftModifier) : std::nullopt);
  FinishAsKey(WithModifier(LetterKey(final), LetterModifier(n)));
}

void KeyDecoder::FinishSs3() {
  const char final = pending_.back();
  const std::optional<std::vector<int>> numbers = Numbers(std::string_view(pending_).substr(2, pending_.size() - 3));
  if (overlong_ || !numbers) return Finish(TerminalInput::Kind::Unknown);
  if (numbers->empty()) {
    if (const std::optional<std::string> character = KeypadCharacter(final)) return FinishAsKey(character);
    if (RxvtArrow(final)) return FinishAsKey(WithModifier(RxvtArrow(final), CtrlModifier));
  }
  FinishAsKey(WithModifier(LetterKey(final), LetterModifier(*numbers)));
}

void KeyDecoder::Break(char byte) {
  Finish(TerminalInput::Kind::Unknown);
  Feed(byte);
}

void KeyDecoder::FinishAsKey(const std::optional<std::string>& key) {
  if (key)
    Finish(TerminalInput::Kind::Key, *key);
  else
    Finish(TerminalInput::Kind::Unknown);
}

void KeyDecoder::Finish(TerminalInput::Kind kind, std::string bytes) {
  if (kind == TerminalInput::Kind::Key && meta_) kind = TerminalInput::Kind::Unknown;
  if (kind != TerminalInput::Kind::Key && kind != TerminalInput::Kind::Paste) bytes = pending_;
  read_.push_back({kind, std::move(bytes)});
  state_ = State::Ground;
  pending_.clear();
  meta_ = false;
  overlong_ = false;
}

void KeyDecoder::FinishPaste() {
  std::string pasted = std::move(paste_);
  paste_.clear();
  pasted.resize(std::min(pasted.size(), PasteLimit));
  Finish(TerminalInput::Kind::Paste, std::move(pasted));
}

void KeyDecoder::Quiet() {
  switch (state_) {
    case State::Ground: break;
    case State::Escape: Finish(TerminalInput::Kind::Key, std::string(1, Esc)); break;
    case State::X10Mouse: Finish(TerminalInput::Kind::Report); break;
    case State::Paste: FinishPaste(); break;
    default: Finish(TerminalInput::Kind::Unknown); break;
  }
}

DecoderWait KeyDecoder::Waiting() const {
  if (state_ == State::Ground) return DecoderWait::Nothing;
  return state_ == State::Paste ? DecoderWait::PasteEnd : DecoderWait::SequenceEnd;
}

std::optional<TerminalInput> KeyDecoder::Take() {
  if (read_.empty()) return std::nullopt;
  TerminalInput input = std::move(read_.front());
  read_.pop_front();
  return input;
}

std::optional<std::string> KeyDecoder::DescribedKey() const {
  for (const auto& [sequence, key] : described_)
    if (sequence == pending_) return key;
  return std::nullopt;
}

bool KeyDecoder::DescribedPrefix() const {
  return std::any_of(described_.begin(), described_.end(), [&](const auto& entry) {
    return entry.first.size() > pending_.size() && entry.first.starts_with(pending_);
  });
}

}  // namespace korvane
