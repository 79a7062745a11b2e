// The mode check's screens: ModeCheck inside the loader, with its tone and
// its "Mode check..." box, and ModeStats, the splicing utility's test of
// whether a file begins with a mode record.
#pragma once

#include <string>

namespace korvane {

struct Program;

// Records "ModeCheck module" and sounds the tone of a mode check.
void ModeCheck(Program& p);
// The check's "Mode check..." box with the newest entry of the mode table.
void ShowModeCheck(Program& p);

// The kind of the mode record at a 1-based position of the named file
// (30-32, 40-42), or 0 when there is none; no end-of-file tests.
int ModeStats(Program& p, int fileNumber, const std::string& name, int position);

}  // namespace korvane
