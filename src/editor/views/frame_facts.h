// What the views beside the frame menu tell of frames: the frame a key
// steps to, when each starts and ends in the demo's own time, times as
// minutes and seconds, and texts cut to the room they have.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "format/frame_times.h"

namespace korvane {

// The frame a key steps to from frame, in a demo of frames 1 to last: N,
// Right and Down one on, P, Left and Up one back, PgDn and PgUp 10 on and
// back, Home and End the first and the last. A step never leaves the demo:
// one that would stops on its first or last frame. Other keys stay.
int SteppedFrame(int frame, int last, const std::string& key);

// "0:00", "2:05", "166:40".
std::string MinutesText(std::int64_t seconds);

// The cut mark: "→" where a text was cut to fit.
constexpr char CutMark = 26;

// The text as it fits in the width: a longer one keeps width - 1
// characters and ends in the cut mark.
std::string FitText(std::string_view text, std::size_t width);

// A text right-aligned in the width; a longer one as it is.
std::string RightAligned(const std::string& text, std::size_t width);

}  // namespace korvane
