// The splicing utility behind the load menu's U key: the input menu with the
// choice of the two files, and the output menu with the choice of the output
// demo.
#pragma once

namespace korvane {

struct Program;

// Joins two files into a new demo; returns to the load menu.
void Utility(Program& p);

}  // namespace korvane
