// What the views beside the frame menu tell of frames: when each starts and
// ends in the demo's own time, times as minutes and seconds, commands told
// from plain comments, and texts cut to the room they have.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvane {

class FrameStore;
struct MacroList;

// The seconds from the demo's start at which each frame starts and ends:
// frame 1 starts at 0, and each frame lasts its own 1 or 5 seconds.
class FrameTimes {
 public:
  explicit FrameTimes(const FrameStore& store);
  std::int64_t Start(int frame) const { return starts_[static_cast<std::size_t>(frame - 1)]; }
  std::int64_t End(int frame) const { return starts_[static_cast<std::size_t>(frame)]; }

 private:
  std::vector<std::int64_t> starts_;  // frames 1 to the last, and the end of the last
};

// "0:00", "2:05", "166:40".
std::string MinutesText(std::int64_t seconds);

// Whether a comment is one the translator carries out: a built-in command
// or the name of a MACRO of KORVANE.KEY, the whole comment byte for byte.
bool IsCommandComment(const std::string& comment, const MacroList& macros);

// The cut mark: "→" where a text was cut to fit.
constexpr char CutMark = 26;

// The text as it fits in the width: a longer one keeps width - 1
// characters and ends in the cut mark.
std::string FitText(std::string_view text, std::size_t width);

// A text right-aligned in the width; a longer one as it is.
std::string RightAligned(const std::string& text, std::size_t width);

}  // namespace korvane
