// The play of the frame list and the map (Space): the frames shown one
// after the other at their recorded pace times a speed of 1, 4 or 16, with
// the caption the host would show, on a play bar in place of the menu bar.
#pragma once

#include <functional>

namespace korvane {

struct Program;

// The speeds of a play, changed with + and -.
constexpr int PlaySpeeds[] = {1, 4, 16};

// Plays from the frame given, each frame drawn by `show` and lasting its
// seconds divided by the speed, until a key other than + or - is pressed
// (the key does nothing else) or the last frame has had its time. Returns
// the frame reached. The demo is only read. A play started on the last
// frame starts again from frame 1.
int PlayFrames(Program& p, int from, const std::function<void(int frame)>& show);

}  // namespace korvane
