// The byte layout of demo records: the marker bytes, the 20-byte state block
// of a frame record and the positions inside a mode block that the mode
// update rewrites. Positions are 1-based from a record's first byte;
// offsets are 0-based, for indexing a record held as bytes.
#pragma once

#include <cstdint>

namespace korvane {

// Marker bytes.
constexpr std::uint8_t OneSecondMarker = 128;   // first byte of a 1-second frame
constexpr std::uint8_t FiveSecondMarker = 129;  // first byte of a 5-second frame
constexpr std::uint8_t SecondMarker = 130;      // second byte of every frame record
constexpr std::uint8_t CommentStart = 132;      // opens the comment in a variable part
constexpr std::uint8_t CommentEnd = 0;          // closes it
constexpr std::uint8_t ModeMarker = 138;        // first byte of a mode record
constexpr std::uint8_t JointMarker = 139;       // joint byte, or first byte of a frame after a mode

// The first byte of a frame record, and the pair that starts one: 128, 130
// or 129, 130.
constexpr bool IsFrameMarker(std::uint8_t first) { return first == OneSecondMarker || first == FiveSecondMarker; }
constexpr bool IsFramePair(std::uint8_t first, std::uint8_t second) {
  return IsFrameMarker(first) && second == SecondMarker;
}

// The state block of a frame record, as offsets into the record.
namespace StateBlock {
constexpr int Size = 20;
constexpr int Marker = 0;
constexpr int Second = 1;
constexpr int PosX = 2;     // signed 32-bit: PosX = v / 65536 + 16384
constexpr int PosY = 6;     // signed 32-bit: PosY = v × 830 / 65536
constexpr int PosZ = 10;    // signed 32-bit: PosZ = v / 65536 + 16384
constexpr int Pitch = 14;   // unsigned 16-bit: angle = w / 65536 × 360
constexpr int Bank = 16;
constexpr int Heading = 18;
}  // namespace StateBlock

// The variable part of a frame record starts right after the state block.
constexpr int VariablePartStart = StateBlock::Size + 1;  // 1-based position

// Mode records: the byte 138 and a body of 518 or 526 bytes.
constexpr int ShortModeSize = 519;
constexpr int LongModeSize = 527;

// Positions in a mode block, counted from its byte 138 as 1, that the mode
// update reads and rewrites.
namespace ModeBlock {
constexpr int PanelPairA = 62;    // 62-63: 3, 12 panel on; 140, 22 panel off
constexpr int Cycle = 64;         // cycled by key 31, modulo 4
constexpr int Toggle192 = 192;    // flipped by key 16 (1 or 0)
constexpr int Hours = 220;        // 220-222: hours, minutes, seconds of the clock
constexpr int PanelPairB = 337;   // 337-338: 125, 13 panel on; 254, 23 panel off
constexpr int Level = 480;        // 480-481: signed 16-bit level
constexpr int Setting = 513;
constexpr int Toggle514 = 514;    // flipped by key 34 (255 or 0)
constexpr int Toggle515 = 515;    // flipped by key 38 (255 or 0)
}  // namespace ModeBlock

// The values the panel pairs take.
struct PanelPairs {
  std::uint8_t a1, a2;  // positions 62-63
  std::uint8_t b1, b2;  // positions 337-338
};
constexpr PanelPairs PanelOnPairs{3, 12, 125, 13};
constexpr PanelPairs PanelOffPairs{140, 22, 254, 23};

}  // namespace korvane
