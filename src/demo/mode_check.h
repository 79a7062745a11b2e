// Recognising mode records: ModeCheck inside the loader, ModeStats as a
// stand-alone test of whether a file begins with a mode record.
#pragma once

#include <string>

namespace korvane {

struct Program;

// The kind of the mode record at a 1-based position of the named file
// (30-32, 40-42), or 0 when there is none.
int ModeStats(Program& p, int fileNumber, const std::string& name, int position);

}  // namespace korvane
