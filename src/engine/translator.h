// The translator: carries out the commands written as frame comments (the
// built-in ones of the command table, and the MACRO commands).
#pragma once

#include "engine/demo_change.h"

namespace korvane {

// Walks all frames once; every comment that is a command is carried out on
// the frame store and cleared, and the demo has no untranslated changes
// left. The command state lives on between runs.
const DemoChange& Translate(const Engine& e);

}  // namespace korvane
