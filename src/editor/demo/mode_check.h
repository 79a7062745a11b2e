// The mode check's screens: ModeCheck inside the loader, with its tone and
// its "Mode check..." box, and ModeStats, the splicing utility's test of
// whether a file begins with a mode record.
#pragma once

#include <string>

#include "format/mode_probe.h"

namespace korvane {

struct Program;

// Records "ModeCheck module", sounds the tone, enters a found mode in the
// mode table before frame CurrentFrame, ends the run when it is not
// recognised, and shows the newest entry in the "Mode check..." box.
void ModeCheck(Program& p, const ModeScan& mode);

// The kind of the mode record at a 1-based position of the named file
// (30-32, 40-42), or 0 when there is none; no end-of-file tests.
int ModeStats(Program& p, int fileNumber, const std::string& name, int position);

}  // namespace korvane
