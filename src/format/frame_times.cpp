// Frame times summed over the store, and the last frame a view shows.
#include "format/frame_times.h"

#include <algorithm>

#include "format/frame_store.h"

namespace korvane {

int LastFrame(const FrameStore& store) { return std::max<int>(store.FrameCount(), 1); }

FrameTimes::FrameTimes(const FrameStore& store) {
  const int frames = LastFrame(store);
  starts_.reserve(static_cast<std::size_t>(frames) + 1);
  starts_.push_back(0);
  for (int frame = 1; frame <= frames; ++frame) starts_.push_back(starts_.back() + store.Record(frame).Seconds);
}

}  // namespace korvane
