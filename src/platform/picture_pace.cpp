// The frame interval of the pictures.
#include "platform/picture_pace.h"

namespace korvane {
namespace {

constexpr auto FrameInterval = std::chrono::microseconds(16667);

}  // namespace

bool PicturePace::Due() const { return std::chrono::steady_clock::now() - lastShown_ >= FrameInterval; }

void PicturePace::Shown() {
  lastShown_ = std::chrono::steady_clock::now();
  ++pictures_;
}

}  // namespace korvane
