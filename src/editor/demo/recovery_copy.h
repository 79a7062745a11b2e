// The recovery copy: a run that ends with unsaved changes, other than by a
// completed save or a Y at the quit warning, keeps them in NAME.REC beside
// the loaded demo, the whole frame store written as a demo.
#pragma once

#include <string>

namespace korvane {

struct Program;

// The name of the copy: the demo's name with the extension REC
// (TRIP.DEM gives TRIP.REC).
std::string RecoveryName(const std::string& demoName);

// Writes the copy when the store has unsaved changes: every frame, with
// the loaded demo's modes, no centring and no cut, through the atomic write
// of a save. Returns the line that tells the user where the changes went
// or why they could not be kept (and then no file is touched); empty text
// when there was nothing to keep. Never throws a failure: the run is over.
std::string KeepUnsavedChanges(Program& p);

}  // namespace korvane
