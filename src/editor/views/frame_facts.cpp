// Frame times, commands and fitted texts for the frame list, the map and
// the play.
#include "editor/views/frame_facts.h"

#include <algorithm>

#include "engine/command_table.h"
#include "format/frame_store.h"
#include "format/macro_list.h"

namespace korvane {

// A store without frames has frame 1 of no time, as the frame menu shows it.
FrameTimes::FrameTimes(const FrameStore& store) {
  const int frames = std::max<int>(store.FrameCount(), 1);
  starts_.reserve(static_cast<std::size_t>(frames) + 1);
  starts_.push_back(0);
  for (int frame = 1; frame <= frames; ++frame) starts_.push_back(starts_.back() + store.Record(frame).Seconds);
}

std::string MinutesText(std::int64_t seconds) {
  const std::string rest = std::to_string(seconds % 60);
  return std::to_string(seconds / 60) + (rest.size() < 2 ? ":0" : ":") + rest;
}

bool IsCommandComment(const std::string& comment, const MacroList& macros) {
  return FindBuiltInCommand(comment) || FindMacro(macros, comment);
}

std::string FitText(std::string_view text, std::size_t width) {
  if (text.size() <= width) return std::string(text);
  if (width == 0) return "";
  return std::string(text.substr(0, width - 1)) + CutMark;
}

std::string RightAligned(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

}  // namespace korvane
