// ModeUpdate and the carried mode state.
#include "format/mode_update.h"

#include <algorithm>

#include "format/host_keys.h"
#include "format/mode_kinds.h"
#include "format/record_layout.h"

namespace korvane {
namespace {

// Positions count from 1, so position 1 is the block's first byte. There is no bounds check, so
// the block must reach the position asked for. The cast keeps bytes from 128 up from turning
// negative where char is signed.
std::uint8_t ByteAt(std::string_view block, int position) {
  return static_cast<std::uint8_t>(block[static_cast<std::size_t>(position - 1)]);
}

// Only the low eight bits are stored, so a wider value is written as two calls, the second with
// the value shifted right by 8.
void Put(std::string& block, int position, int value) {
  block[static_cast<std::size_t>(position - 1)] = static_cast<char>(value & 0xFF);
}

// The six settings as the host changes them on the recorded keys.
struct KeyReplay {
  // Wider than the 16-bit field it is loaded from, so a step past the top can be held until Press
  // clamps it.
  std::int32_t Level;
  int Setting;
  int flip16 = 0, flip34 = 0, flip38 = 0, cycle = 0;
  bool prefix = false;

  void Press(std::uint8_t code) {
    using namespace HostKey;
    switch (code) {
      case FlipToggle514: flip34 = (flip34 + 1) % 2; break;
      case FlipToggle515: flip38 = (flip38 + 1) % 2; break;
      case FlipToggle192: flip16 = (flip16 + 1) % 2; break;
      case CycleStep: cycle = (cycle + 1) % 4; break;
      // The prefix stays pending across frames and across codes with a case of their own, until a
      // code in the prefixable range uses it up.
      case Prefix: prefix = true; break;
      case LevelDown: Level -= 512; break;
      case LevelUp: Level += 1024; break;
      case LevelFull: Level = 16384; break;
      case LevelZero: Level = 0; break;
      case Setting0: Setting = 0; break;
      case Setting32: Setting = 32; break;
      case Setting64: Setting = 64; break;
      case Setting96: Setting = 96; break;
      case Setting128: Setting = 128; break;
      default:
        // 71 to 81 after the prefix key only end the prefix.
        if (code >= FirstPrefixable && code <= LastPrefixable) {
          if (prefix) {
            prefix = false;
          } else if (code == LevelUp512) {
            Level += 512;
          } else if (code == LevelDown512) {
            Level -= 512;
          }
        }
    }
    // Clamping after each key makes the order count: from 16000, up 1024 and then down 512 gives
    // 16383 and then 15871. It also brings LevelFull to 16383.
    Level = std::clamp(Level, 0, 16383);
  }
};

// A carried flag with an odd number of presses of its key is turned over.
bool Flipped(bool toggle, int flips) { return toggle != (flips == 1); }

}  // namespace

// WriteModes calls this after ModeUpdate, so a panel block passes on its updated values, not those
// it was copied with.
ModeCarry TakeModeCarry(std::string_view block, std::int16_t frame) {
  ModeCarry carry;
  carry.Frame = frame;
  carry.Clock = ByteAt(block, ModeBlock::Hours) * 3600 + ByteAt(block, ModeBlock::Hours + 1) * 60 + ByteAt(block, ModeBlock::Hours + 2);
  carry.Level480 = static_cast<std::int16_t>(ByteAt(block, ModeBlock::Level) | (ByteAt(block, ModeBlock::Level + 1) << 8));
  carry.Setting513 = ByteAt(block, ModeBlock::Setting);
  carry.Toggle192 = ByteAt(block, ModeBlock::Toggle192) != 0;
  carry.Toggle514 = ByteAt(block, ModeBlock::Toggle514) != 0;
  carry.Toggle515 = ByteAt(block, ModeBlock::Toggle515) != 0;
  carry.Cycle64 = ByteAt(block, ModeBlock::Cycle);
  return carry;
}

// The values come from the carry, never from the block's old bytes; bytes at other positions stay
// as copied. The block must reach position 515, as both mode sizes do.
void ModeUpdate(const FrameStore& store, const ModeEntry& entry, const ModeCarry& carry, std::string& block) {
  const int last = entry.Frame;
  const int previous = carry.Frame;

  // The clock runs on over the frames from the previous mode to this one.
  std::int32_t clock = carry.Clock;
  for (int k = std::max(previous, 1); k <= last; ++k) clock += store.Record(k).Seconds;
  // A carried 23:59:58 plus three seconds is 86401, written as 0, 0, 1.
  Put(block, ModeBlock::Hours, (clock / 3600) % 24);
  Put(block, ModeBlock::Hours + 1, (clock / 60) % 60);
  Put(block, ModeBlock::Hours + 2, clock % 60);

  KeyReplay replay{carry.Level480, carry.Setting513};
  // Stopping at last - 2 and starting at previous - 1 replays no frame twice: blocks at 10 and
  // then 20 take frames 9 to 18, and the next starts at 19.
  for (int k = std::max(previous - 1, 1); k <= last - 2; ++k)
    for (char code : store.FrameKeys(k)) replay.Press(static_cast<std::uint8_t>(code));
  // Low byte first: level 300 is written as 44, 1.
  Put(block, ModeBlock::Level, replay.Level);
  Put(block, ModeBlock::Level + 1, replay.Level >> 8);
  Put(block, ModeBlock::Setting, replay.Setting);
  Put(block, ModeBlock::Cycle, (carry.Cycle64 + replay.cycle) % 4);

  Put(block, ModeBlock::Toggle514, Flipped(carry.Toggle514, replay.flip34) ? 255 : 0);
  Put(block, ModeBlock::Toggle515, Flipped(carry.Toggle515, replay.flip38) ? 255 : 0);
  Put(block, ModeBlock::Toggle192, Flipped(carry.Toggle192, replay.flip16) ? 1 : 0);

  const PanelPairs pairs = PanelOf(entry.Kind) == PanelState::On ? PanelOnPairs : PanelOffPairs;
  Put(block, ModeBlock::PanelPairB, pairs.b1);
  Put(block, ModeBlock::PanelPairB + 1, pairs.b2);
  Put(block, ModeBlock::PanelPairA, pairs.a1);
  Put(block, ModeBlock::PanelPairA + 1, pairs.a2);
}

}  // namespace korvane
