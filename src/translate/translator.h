// The translator: carries out the commands written as frame comments.
#pragma once

namespace korvane {

struct Program;

void Translate(Program& p);

}  // namespace korvane
