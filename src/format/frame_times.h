// When each frame of the store starts and ends in the demo's own time, and
// the last frame a view of the store shows.
#pragma once

#include <cstdint>
#include <vector>

namespace korvane {

class FrameStore;

// The last frame a view shows: a store without frames shows frame 1.
int LastFrame(const FrameStore& store);

// The seconds from the demo's start at which each frame starts and ends:
// frame 1 starts at 0, each frame starts where the one before it ended, and
// each lasts its own 1 or 5 seconds. A store without frames has frame 1 of
// no time, as the frame menu shows it.
class FrameTimes {
 public:
  explicit FrameTimes(const FrameStore& store);
  // Frames 1 to LastFrame, and one past it for the end of the last.
  std::int64_t Start(int frame) const { return starts_[static_cast<std::size_t>(frame - 1)]; }
  std::int64_t End(int frame) const { return starts_[static_cast<std::size_t>(frame)]; }

 private:
  std::vector<std::int64_t> starts_;  // frames 1 to the last, and the end of the last
};

}  // namespace korvane
