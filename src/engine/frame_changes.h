// The changes of one frame that the frame editor and the frame menu make:
// a new comment, a new key series from a typed line, and all key series
// cleared (Ctrl-K).
#pragma once

#include <string>
#include <string_view>

#include "format/frame_store.h"

namespace korvane {

// A typed comment keeps at most this many characters.
constexpr std::size_t CommentLimit = 70;

// The series a typed key-series line gives: one code per comma-separated
// field (an empty line is one field), each the number the field begins with
// (0 if none) rounded half to even; fields outside 0..255, and 132, are
// skipped.
std::string ParseKeySeries(std::string_view line);

// The frame's comment becomes the first 70 characters of the line.
void ReplaceComment(FrameStore& store, int frame, const std::string& line);
// The frame's key series becomes the one the typed line gives.
void ReplaceKeySeries(FrameStore& store, int frame, std::string_view line);
// Every frame's key series emptied.
void ClearAllKeys(FrameStore& store);

}  // namespace korvane
