// The recovery copy: unsaved changes of a run that ends badly are kept in
// NAME.REC beside the demo, and a load offers a copy standing there.
#pragma once

#include <string>

namespace korvane {

struct Program;

// The name of the copy: the demo's name with the extension REC, in the
// letter case of the demo's extension (TRIP.DEM gives TRIP.REC, trip.dem
// trip.rec).
std::string RecoveryName(const std::string& demoName);

// Writes the whole store as a demo (its modes, no cut, no centring) when it
// has unsaved changes; an older copy with other bytes is first renamed
// NAME-1.DEM (-2 ...). Returns the line telling where the changes went, or
// why not; never throws, the run being over.
std::string KeepUnsavedChanges(Program& p);

// The demo to load for the one chosen: when its recovery copy stands
// beside it, a box names the copy and the time it was written, and Y
// loads the copy instead.
std::string DemoOrItsCopy(Program& p, const std::string& demoName);

}  // namespace korvane
