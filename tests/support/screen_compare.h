// Two screens compared: the cells that differ, and everything a test can
// see of a screen (every cell, the cursor, the colours, the border and the
// text region).
#pragma once

#include <string>
#include <vector>

#include "platform/screen.h"

namespace korvane::test {

// The places of the cells that differ, row by row.
std::vector<CellPlace> DifferentCells(const Screen& a, const Screen& b);

// What differs between the two screens, told in words; empty when they are
// the same in every cell, the cursor, the colours, the border and whether
// the text region is set.
std::string ScreenDifference(const Screen& a, const Screen& b);

}  // namespace korvane::test
