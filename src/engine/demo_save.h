// The writing of a save: the saved demo's bytes going to the output and,
// for a startup copy, "fs4.dem", with a progress step and the memory status
// for every frame of the cut range.
#pragma once

#include <string>

#include "format/saved_demo.h"
#include "format/save_targets.h"
#include "platform/files.h"

namespace korvane {

struct Engine;

// Improper cuts are reset to the whole demo after a warning; then every
// frame of the cut range is written with the modes before it (from the
// loaded demo's bytes) when they are saved, and the targets replace the old
// files only once both are complete. A file fault while writing is the
// save's own: "SaveDemo module", whatever progress was shown last.
void WriteDemoTo(const Engine& e, const std::string& title, const SaveAnswers& answers, SaveTargets& targets);

}  // namespace korvane
