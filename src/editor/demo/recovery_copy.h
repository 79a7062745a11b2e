// The recovery copy: a run that ends with unsaved changes, other than by a
// completed save or a Y at the quit warning, keeps them in NAME.REC beside
// the loaded demo, the whole frame store written as a demo; an older copy
// with other changes is kept under a second name. Loading NAME.DEM while
// NAME.REC stands beside it offers the copy.
#pragma once

#include <string>

namespace korvane {

struct Program;

// The name of the copy: the demo's name with the extension REC, in the
// letter case of the demo's extension (TRIP.DEM gives TRIP.REC, trip.dem
// trip.rec).
std::string RecoveryName(const std::string& demoName);

// Writes the copy when the store has unsaved changes: every frame, with
// the loaded demo's modes, no centring and no cut, through the atomic write
// of a save. An older copy that holds other changes (other bytes than the
// new copy's, and not the file this run loaded, as loaded) is first renamed
// NAME-1.DEM (or -2 ...; a demo the load menu loads). Returns the line that
// tells the user where the changes went, and where the older copy went, or
// why they could not be kept (and then the older copy keeps its name);
// empty text when there was nothing to keep. Never throws a failure: the
// run is over.
std::string KeepUnsavedChanges(Program& p);

// The demo to load for the one chosen: when its recovery copy stands
// beside it, a box names the copy and the time it was written, and Y
// loads the copy instead.
std::string DemoOrItsCopy(Program& p, const std::string& demoName);

}  // namespace korvane
