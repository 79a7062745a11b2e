// The changes of one frame that the frame editor and the frame menu make:
// a new comment, a new key series from a typed line, and all key series
// cleared (Ctrl-K).
#pragma once

#include <optional>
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

// The codes of a series as korvane-dem's N=CODES takes them back: "70,80,12",
// and nothing at all for an empty series; another separator gives "70 80 12".
std::string KeySeriesLine(std::string_view keys, char separator = ',');

// The series of korvane-dem's N=CODES: every comma-separated field a whole
// number from 0 to 255 but 132, an empty text the empty series; none, with
// the first field that is no key code, otherwise.
std::optional<std::string> StrictKeySeries(std::string_view codes, std::string& refused);

// The frame's comment becomes the first 70 characters of the line; the
// demo has untranslated changes, also when nothing differs.
const DemoChange& ReplaceComment(const Engine& e, int frame, const std::string& line);
// The frame's key series is replaced; the demo has untranslated changes.
const DemoChange& ReplaceKeySeries(const Engine& e, int frame, std::string keys);
// Every frame's key series emptied.
const DemoChange& ClearAllKeys(const Engine& e);

}  // namespace korvane
