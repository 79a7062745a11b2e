// The frame interval of the pictures, on the coarse monotonic clock: a loop
// asks on every step, and that clock answers in a few nanoseconds, within a
// few milliseconds of the exact time, which is close enough for pictures.
#include "platform/picture_pace.h"

#include <time.h>

namespace korvane {
namespace {

constexpr std::int64_t FrameIntervalNanoseconds = 16'667'000;

std::int64_t Now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

}  // namespace

bool PicturePace::Due() const { return Now() - lastShown_ >= FrameIntervalNanoseconds; }

void PicturePace::Shown() {
  lastShown_ = Now();
  ++pictures_;
}

}  // namespace korvane
