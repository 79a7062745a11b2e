// The map of the path (G in the frame menu): the flight seen from above in
// half-block dots on rows 4 to 24, the current frame and the frames with a
// comment marked, the line under the map telling of the current frame;
// stepped with the arrows and paging keys, played with Space. A turns on
// an altitude strip along the bottom rows, the map then above it.
#pragma once

#include <array>
#include <bitset>
#include <span>
#include <vector>

namespace korvane {

struct Program;
class FrameStore;

// 80 dots across, 42 down: two dots to a cell of the rows 4 to 24; 32
// down above the altitude strip's five rows.
constexpr int MapWidth = 80, MapHeight = 42, StripRows = 5, MapHeightOverStrip = MapHeight - 2 * StripRows;

// A dot of the map, from its top left corner: x to the east, y to the south.
struct MapDot {
  int x = 0;
  int y = 0;
  bool operator==(const MapDot&) const = default;
};

// Every frame's place on a map of the given height in dots, frame 1 first:
// east to the right, north up, one scale on both axes that fits the whole
// path, which is centred.
std::vector<MapDot> FrameDots(const FrameStore& store, int height = MapHeight);

// The altitude strip: for each of the 80 columns, the frame flying at the
// middle of its stretch of the demo's time, and how many of the strip's 10
// dots its altitude fills from the bottom (1 at the lowest altitude of the
// demo, 10 at the highest).
struct StripColumn {
  int frame = 0;
  int level = 0;
};
std::vector<StripColumn> AltitudeStrip(const FrameStore& store);

// The dots the path lights: each frame's dot and the straight line from
// it to the next frame's.
using MapDots = std::array<std::bitset<MapWidth>, MapHeight>;
MapDots PathDots(std::span<const MapDot> frames);

// The map from the frame menu's current frame; Esc goes back with the
// frame shown last as the current one.
void PathMap(Program& p);

}  // namespace korvane
