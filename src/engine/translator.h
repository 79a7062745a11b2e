// The translator: carries out the commands written as frame comments.
#pragma once

namespace korvane {

struct Engine;

// Walks all frames once; every comment that is a command is carried out on
// the frame store and cleared. The command state lives on between runs.
void Translate(const Engine& e);

}  // namespace korvane
