// ModeUpdate and the carried mode state.
#include "demo/mode_update.h"

#include <algorithm>

namespace korvane {
namespace {

// Positions in a mode block, counted from its byte 138 as 1.
constexpr int PanelPairA = 62, CyclePos = 64, Toggle192Pos = 192, HoursPos = 220, PanelPairB = 337,
              LevelPos = 480, SettingPos = 513, Toggle514Pos = 514, Toggle515Pos = 515;

// Positions count from 1, and the block must reach position 515, the highest one used here.
std::uint8_t ByteAt(std::string_view block, int position) {
  return static_cast<std::uint8_t>(block[static_cast<std::size_t>(position - 1)]);
}

// Stores the low eight bits of the value, so the two-byte level takes two calls.
void Put(std::string& block, int position, int value) {
  block[static_cast<std::size_t>(position - 1)] = static_cast<char>(value & 0xFF);
}

// The six settings as the host changes them on the recorded keys.
struct KeyReplay {
  std::int32_t Level;
  int Setting;
  int flip16 = 0, flip34 = 0, flip38 = 0, cycle = 0;
  bool prefix = false;

  void Press(std::uint8_t code) {
    switch (code) {
      case 34: flip34 = (flip34 + 1) % 2; break;
      case 38: flip38 = (flip38 + 1) % 2; break;
      case 16: flip16 = (flip16 + 1) % 2; break;
      case 31: cycle = (cycle + 1) % 4; break;
      case 70: prefix = true; break;
      case 66: Level -= 512; break;
      case 62: Level += 1024; break;
      case 60: Level = 16384; break;
      case 68: Level = 0; break;
      case 59: Setting = 0; break;
      case 61: Setting = 32; break;
      case 63: Setting = 64; break;
      case 65: Setting = 96; break;
      case 67: Setting = 128; break;
      default:
        // 71 to 81 after the prefix key only end the prefix.
        if (code >= 71 && code <= 81) {
          if (prefix) {
            prefix = false;
          } else if (code == 73) {
            Level += 512;
          } else if (code == 81) {
            Level -= 512;
          }
        }
    }
    // Clamping after each key rather than once at the end makes the order of the keys count: from
    // 200, key 66 and then key 62 give 0 and then 1024, not 712. Key 60 sets 16384 and so ends at
    // 16383.
    Level = std::clamp(Level, 0, 16383);
  }
};

// A carried flag with an odd number of presses of its key is turned over.
bool Flipped(bool toggle, int flips) { return toggle != (flips == 1); }

}  // namespace

ModeCarry TakeModeCarry(std::string_view block) {
  ModeCarry carry;
  // Seconds since midnight: 10:02:05 becomes 36125.
  carry.Clock = ByteAt(block, HoursPos) * 3600 + ByteAt(block, HoursPos + 1) * 60 + ByteAt(block, HoursPos + 2);
  carry.Level480 = static_cast<std::int16_t>(ByteAt(block, LevelPos) | (ByteAt(block, LevelPos + 1) << 8));
  carry.Setting513 = ByteAt(block, SettingPos);
  // A nonzero byte counts as on, because ModeUpdate writes on as 1 at this position but as 255 at
  // the next two.
  carry.Toggle192 = ByteAt(block, Toggle192Pos) != 0;
  carry.Toggle514 = ByteAt(block, Toggle514Pos) != 0;
  carry.Toggle515 = ByteAt(block, Toggle515Pos) != 0;
  carry.Cycle64 = ByteAt(block, CyclePos);
  return carry;
}

// The carry must come from the mode block before this one. WriteModes takes it from each block
// after the update, so changes add up from mode to mode. The element must be at least 1, as the
// one before it is read too.
void ModeUpdate(const FrameStore& store, int element, const ModeCarry& carry, std::string& block) {
  const ModeEntry& entry = store.Mode(element);
  const int last = entry.Frame;
  // For the first mode this is element 0 with frame 0, which the loops below raise to frame 1.
  const int previous = store.Mode(element - 1).Frame;

  // The clock runs on over the frames from the previous mode to this one.
  std::int32_t clock = carry.Clock;
  for (int k = std::max(previous, 1); k <= last; ++k) clock += store.Record(k).Seconds;
  // The remainder by 24 lets the clock pass midnight and start again at hour 0.
  Put(block, HoursPos, (clock / 3600) % 24);
  Put(block, HoursPos + 1, (clock / 60) % 60);
  Put(block, HoursPos + 2, clock % 60);

  KeyReplay replay{carry.Level480, carry.Setting513};
  // The range lags the frame numbers so that neighbouring modes share no keys and leave none out:
  // modes at 10 and 20 replay frames 9 to 18, and the next mode goes on from 19.
  for (int k = std::max(previous - 1, 1); k <= last - 2; ++k)
    for (char code : store.FrameKeys(k)) replay.Press(static_cast<std::uint8_t>(code));
  Put(block, LevelPos, replay.Level);
  Put(block, LevelPos + 1, replay.Level >> 8);
  Put(block, SettingPos, replay.Setting);
  // The setting steps through 0 to 3: a carried 3 and two presses give 1.
  Put(block, CyclePos, (carry.Cycle64 + replay.cycle) % 4);

  Put(block, Toggle514Pos, Flipped(carry.Toggle514, replay.flip34) ? 255 : 0);
  Put(block, Toggle515Pos, Flipped(carry.Toggle515, replay.flip38) ? 255 : 0);
  Put(block, Toggle192Pos, Flipped(carry.Toggle192, replay.flip16) ? 1 : 0);

  const bool panelOn = entry.Kind > 200;
  Put(block, PanelPairB, panelOn ? 125 : 254);
  Put(block, PanelPairB + 1, panelOn ? 13 : 23);
  Put(block, PanelPairA, panelOn ? 3 : 140);
  Put(block, PanelPairA + 1, panelOn ? 12 : 22);
}

}  // namespace korvane
