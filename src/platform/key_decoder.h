// The keys in a terminal's bytes: the sequences of every common terminal
// and of its own description, pastes, and reports to drop. A sequence is
// read whole; only a lone ESC is Esc.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace korvane {

// One thing read whole from the terminal.
struct TerminalInput {
  enum class Kind {
    Typed,    // one byte as typed: a character, or a control key such as Enter
    Key,      // a key as the console gives it: Esc, a character of the keypad, or an extended key
    Paste,    // the bytes of a bracketed paste
    Unknown,  // an escape sequence of no known key, or one cut off: dropped whole
    Report,   // a mouse or focus report: dropped without a word
  };
  Kind kind;
  std::string bytes;
  bool operator==(const TerminalInput&) const = default;
};

// What the decoder waits for before it can tell what came: the rest of a
// sequence (within the Esc delay), or the end of a paste.
enum class DecoderWait { Nothing, SequenceEnd, PasteEnd };

class KeyDecoder {
 public:
  // The sequences of the terminal's own description, each with its key.
  using Described = std::vector<std::pair<std::string, std::string>>;

  explicit KeyDecoder(Described described = {});

  void Feed(char byte);
  // No byte came within the wait: a lone ESC is Esc, a sequence begun is
  // cut off and dropped, a paste ends with what it holds.
  void Quiet();
  DecoderWait Waiting() const;
  // The next thing read whole, if any.
  std::optional<TerminalInput> Take();

 private:
  enum class State { Ground, Escape, AltCharacter, Csi, Ss3, LinuxFunction, X10Mouse, Described, Paste };

  void Start(char byte);
  void Continue(char byte);
  void Finish(TerminalInput::Kind kind, std::string bytes = {});
  void FinishAsKey(const std::optional<std::string>& key);
  void FinishCsi();
  void FinishSs3();
  void FinishPaste();
  // The parameters of the CSI sequence so far, between ESC [ and its last byte.
  std::string_view CsiParameters() const;
  // The byte cannot belong to the sequence: the sequence is dropped and
  // the byte read afresh.
  void Break(char byte);
  bool DescribedPrefix() const;
  std::optional<std::string> DescribedKey() const;

  Described described_;
  State state_ = State::Ground;
  std::string pending_;  // the sequence so far, from its ESC
  bool meta_ = false;    // an ESC before the sequence (Alt): the key is dropped
  bool overlong_ = false;  // longer than any key's sequence: dropped at its end
  std::string paste_;
  std::deque<TerminalInput> read_;
};

}  // namespace korvane
