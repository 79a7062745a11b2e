// The changes of one frame that the frame editor and the frame menu make:
// a new comment, a new key series from a typed line, and all key series
// cleared (Ctrl-K).
#pragma once

#include <string>
#include <string_view>

#include "engine/demo_change.h"

namespace korvane {

// A typed comment keeps at most this many characters.
constexpr std::size_t CommentLimit = 70;

// The series a typed key-series line gives: one code per comma-separated
// field (an empty line is one field), each the number the field begins with
// (0 if none) rounded half to even; fields outside 0..255, and 132, are
// skipped.
std::string ParseKeySeries(std::string_view line);

// The codes of a series as the line that gives it back: "70,80,12".
std::string KeySeriesLine(std::string_view keys);

// The frame's comment becomes the first 70 characters of the line; the
// demo has untranslated changes, also when nothing differs.
const DemoChange& ReplaceComment(const Engine& e, int frame, const std::string& line);
// The frame's key series becomes the one the typed line gives.
const DemoChange& ReplaceKeySeries(const Engine& e, int frame, std::string_view line);
// Every frame's key series emptied.
const DemoChange& ClearAllKeys(const Engine& e);

}  // namespace korvane
