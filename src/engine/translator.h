// The translator: carries out the commands written as frame comments.
#pragma once

namespace korvane {

struct Program;

// Walks all frames once; every comment that is a command is carried out on
// the frame store and cleared. The command state in Program::commands lives
// on between runs.
void Translate(Program& p);

}  // namespace korvane
