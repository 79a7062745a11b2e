// The mode update of a panel copy: while a demo is saved with its modes, the
// copy of the first mode block made for a panel entry gets the clock, the
// settings replayed from the frames' key codes and the panel byte pairs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "format/frame_store.h"

namespace korvane {

// The state carried from one mode block to the next while a demo is written,
// and the frame of the block it was taken from (0 before the first block).
struct ModeCarry {
  std::int16_t Frame = 0;
  std::int32_t Clock = 0;  // seconds, from the hours, minutes and seconds bytes
  std::int16_t Level480 = 0;
  std::uint8_t Setting513 = 0;
  bool Toggle192 = false;
  bool Toggle514 = false;
  bool Toggle515 = false;
  std::uint8_t Cycle64 = 0;
};

// The carried state as a mode block standing before a frame holds it.
ModeCarry TakeModeCarry(std::string_view block, std::int16_t frame);

// Brings the block of a panel entry (Kind 141 off, 241 on) up to date from
// the carried state and the frames since the block it was taken from: the
// mode block the writer processed before this one, whatever the order of
// the mode table.
void ModeUpdate(const FrameStore& store, const ModeEntry& entry, const ModeCarry& carry, std::string& block);

}  // namespace korvane
