// The splicing utility behind the load menu's U key.
#pragma once

namespace korvane {

struct Program;

void Utility(Program& p);

}  // namespace korvane
