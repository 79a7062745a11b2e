// The frame editor: shows one frame of the frame store (number, duration,
// comment, key series) on rows 4 to 25 and replaces its comment or its key
// series.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvane {

struct Program;

// Show only shows the frame; Edit then lets the user replace its comment or
// its key series.
enum class FrameEditMode { Show, Edit };

// Clamps the frame number into 1..FrameCount (in the caller's variable) and
// shows that frame. In Edit mode it then asks which to replace, makes at
// most one replacement and shows the frame again.
void FrameEdit(Program& p, std::int16_t& frame, FrameEditMode mode);

// The key codes of a series as printed numbers with ", " between two codes:
// " 70 ,  80 ,  12 ". Empty for an empty series.
std::string KeyCodesText(std::string_view keys);

}  // namespace korvane
