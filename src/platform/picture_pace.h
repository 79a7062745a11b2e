// The pace of pictures on a terminal: a long loop shows its progress at most
// about 60 times a second, as often as a terminal can show a picture. The
// frame interval is kept on the coarse monotonic clock: a loop asks on
// every step, and that clock answers in a few nanoseconds, within a few
// milliseconds of the exact time, which is close enough for pictures.
#pragma once

#include <time.h>

#include <cstdint>

namespace korvane {

class PicturePace {
 public:
  // Whether a loop's step is due to be shown: a frame interval has passed
  // since the last picture. In line, as a loop asks on every step.
  bool Due() const { return Now() - lastShown_ >= FrameIntervalNanoseconds; }
  // A picture was shown now.
  void Shown() {
    lastShown_ = Now();
    ++pictures_;
  }
  // How many pictures have been shown.
  std::uint64_t Pictures() const { return pictures_; }

 private:
  static constexpr std::int64_t FrameIntervalNanoseconds = 16'667'000;
  static std::int64_t Now() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
  }

  std::int64_t lastShown_ = 0;  // in nanoseconds of the coarse clock
  std::uint64_t pictures_ = 0;
};

}  // namespace korvane
