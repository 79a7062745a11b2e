// The host program's key codes (scan codes) that the editor gives a meaning:
// the ones the mode update replays, the prefix key that the MACRO commands
// keep last, the turbulence's keys and the frame menu's key search.
#pragma once

#include <array>
#include <cstdint>

namespace korvane::HostKey {

// The prefix key: the next code from 71 to 81 only ends the prefix. A key
// series that ends in it keeps it last when a MACRO command adds keys.
constexpr std::uint8_t Prefix = 70;
constexpr std::uint8_t FirstPrefixable = 71, LastPrefixable = 81;

// Keys that turn a setting of the mode block over, and the one that cycles.
constexpr std::uint8_t FlipToggle192 = 16, FlipToggle514 = 34, FlipToggle515 = 38;
constexpr std::uint8_t CycleStep = 31;

// Keys that move the level of the mode block.
constexpr std::uint8_t LevelUp512 = 73, LevelDown512 = 81;  // only without the prefix
constexpr std::uint8_t LevelDown = 66, LevelUp = 62, LevelFull = 60, LevelZero = 68;

// Keys that choose the setting of the mode block: 0, 32, 64, 96 and 128.
constexpr std::uint8_t Setting0 = 59, Setting32 = 61, Setting64 = 63, Setting96 = 65, Setting128 = 67;

// The turbulence's random key series: left or right, then centre.
constexpr std::uint8_t TurbulenceLeft = 75, TurbulenceCentre = 76, TurbulenceRight = 77;

// The codes the frame menu's K search looks for.
constexpr std::array<std::uint8_t, 8> SearchCodes = {31, 70, 69, 2, 3, 4, 5, 6};

}  // namespace korvane::HostKey
