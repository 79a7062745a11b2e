// The map of the path (G in the frame menu): the flight seen from above in
// half-block dots on rows 4 to 24, the current frame and the frames with a
// comment marked, the line under the map telling of the current frame;
// stepped with the arrows and paging keys, played with Space.
#pragma once

#include <array>
#include <bitset>
#include <span>
#include <vector>

namespace korvane {

struct Program;
class FrameStore;

// 80 dots across, 42 down: two dots to a cell of the rows 4 to 24.
constexpr int MapWidth = 80, MapHeight = 42;

// A dot of the map, from its top left corner: x to the east, y to the south.
struct MapDot {
  int x = 0;
  int y = 0;
  bool operator==(const MapDot&) const = default;
};

// Every frame's place on the map, frame 1 first: east to the right, north
// up, one scale on both axes that fits the whole path, which is centred.
std::vector<MapDot> FrameDots(const FrameStore& store);

// The dots the path lights: each frame's dot and the straight line from
// it to the next frame's.
using MapDots = std::array<std::bitset<MapWidth>, MapHeight>;
MapDots PathDots(std::span<const MapDot> frames);

// The map from the frame menu's current frame; Esc goes back with the
// frame shown last as the current one.
void PathMap(Program& p);

}  // namespace korvane
