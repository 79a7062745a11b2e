// The splice on screen: the whole-or-mode question and the proposal of the
// plan, then the copy with its "Splicing..." messages and the completion
// message.
#pragma once

#include <string>

#include "format/splice_plan.h"

namespace korvane {

struct Program;

// Makes the plan from the kinds of the two files, asking whole demo or mode
// only where that is open, and leaves the proposal on screen in the message
// box.
SplicePlan MakeSplicePlan(Program& p, const FileSlot& first, const FileSlot& second);

// Writes the output demo by a decided plan, shows the completion message and
// waits for the space bar; an output that would not load at its joint is
// not written, and a warning says why.
void Splice(Program& p, const SplicePlan& plan, const FileSlot& first, const FileSlot& second,
            const std::string& outputName);

}  // namespace korvane
