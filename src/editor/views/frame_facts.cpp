// Frame steps, times and fitted texts for the frame list, the map and the
// play.
#include "editor/views/frame_facts.h"

#include <algorithm>

#include "editor/shell/key_codes.h"

namespace korvane {

int SteppedFrame(int frame, int last, const std::string& key) {
  constexpr int PageFrames = 10;
  // The clamp needs last to be at least 1. A page on from frame 95 of 98 gives 105, which stops at
  // 98.
  if (key == "N" || key == RightKey || key == DownKey) return std::clamp(frame + 1, 1, last);
  if (key == "P" || key == LeftKey || key == UpKey) return std::clamp(frame - 1, 1, last);
  if (key == PageDownKey) return std::clamp(frame + PageFrames, 1, last);
  if (key == PageUpKey) return std::clamp(frame - PageFrames, 1, last);
  if (key == HomeKey) return 1;
  if (key == EndKey) return last;
  return frame;
}

std::string MinutesText(std::int64_t seconds) {
  // Seconds must not be negative: 125 leaves "5", one digit, so ":0" pads it to "2:05".
  const std::string rest = std::to_string(seconds % 60);
  return std::to_string(seconds / 60) + (rest.size() < 2 ? ":0" : ":") + rest;
}

std::string FitText(std::string_view text, std::size_t width) {
  if (text.size() <= width) return std::string(text);
  // Without this return, width - 1 would wrap round in the unsigned type and keep the whole text.
  if (width == 0) return "";
  return std::string(text.substr(0, width - 1)) + CutMark;
}

std::string RightAligned(const std::string& text, std::size_t width) {
  // The size test comes first because the unsigned subtraction would wrap for a longer text.
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

}  // namespace korvane
