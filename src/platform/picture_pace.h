// The pace of pictures on a terminal: a long loop shows its progress at most
// about 60 times a second, as often as a terminal can show a picture.
#pragma once

#include <cstdint>

namespace korvane {

class PicturePace {
 public:
  // Whether a loop's step is due to be shown: a frame interval has passed
  // since the last picture.
  bool Due() const;
  // A picture was shown now.
  void Shown();
  // How many pictures have been shown.
  std::uint64_t Pictures() const { return pictures_; }

 private:
  std::int64_t lastShown_ = 0;  // in nanoseconds of the coarse clock
  std::uint64_t pictures_ = 0;
};

}  // namespace korvane
