// Arbitrary byte streams from a terminal, with pauses anywhere: no input
// is ever Esc unless it is a lone ESC, no byte inside a sequence or a paste
// is ever typed unless it breaks the sequence, and a paste keeps to its
// limit. The input is pairs of a byte and a flag whose low bit is a pause
// after that byte.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/key_decoder.h"
#include "platform/platform.h"

namespace {

using korvane::DecoderWait;
using korvane::KeyDecoder;
using korvane::TerminalInput;

const std::string Esc = "\x1b";

void Check(bool holds) {
  if (!holds) std::abort();
}

bool BreaksSequence(unsigned char byte) { return byte < 0x20 || byte >= 0x7F; }

// What came out of the decoder at one step.
struct Taken {
  std::string typed;
  bool unknown = false;
};

// Every input read: Esc only where it is allowed, a key in the console's
// form, a paste within its limit.
Taken TakeAll(KeyDecoder& decoder, bool escAllowed) {
  Taken taken;
  while (const std::optional<TerminalInput> input = decoder.Take()) {
    switch (input->kind) {
      case TerminalInput::Kind::Typed: taken.typed += input->bytes; break;
      case TerminalInput::Kind::Unknown: taken.unknown = true; break;
      case TerminalInput::Kind::Key:
        Check(escAllowed || input->bytes != Esc);
        Check(input->bytes.size() == 1 || (input->bytes.size() == 2 && input->bytes[0] == '\0'));
        break;
      case TerminalInput::Kind::Paste: Check(input->bytes.size() <= 4096); break;
      case TerminalInput::Kind::Report: break;
    }
  }
  return taken;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  KeyDecoder decoder({{"\x1b" "A", korvane::ExtendedKey(72)}, {"\x1b[25~", korvane::ExtendedKey(84)}});
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    const char byte = static_cast<char>(data[i]);
    const DecoderWait before = decoder.Waiting();
    decoder.Feed(byte);
    // Feeding a byte never gives Esc: only a pause after a lone ESC does.
    const Taken fed = TakeAll(decoder, false);
    Check(fed.typed.empty() || fed.typed == std::string(1, byte));
    if (!fed.typed.empty())
      Check(before == DecoderWait::Nothing || (before == DecoderWait::SequenceEnd && BreaksSequence(data[i])));
    if (data[i + 1] & 1) {
      // A lone ESC began afresh: with nothing waiting, or after the sequence it broke.
      const bool loneEsc = std::string(1, byte) == Esc && (before == DecoderWait::Nothing || fed.unknown);
      decoder.Quiet();
      Check(TakeAll(decoder, loneEsc).typed.empty());
      Check(decoder.Waiting() == DecoderWait::Nothing);
    }
  }
  return 0;
}
