// The comment list import: numbered comments read from the demo's own list
// NAME.BRD (main menu I) or the shared list "universe.brd" (Tab) into the
// frame store.
#pragma once

namespace korvane {

struct Program;

// Imports the list named after the loaded demo, or "universe.brd" when
// universe is set. The list name is kept between imports.
void ImportCommentList(Program& p, bool universe);

}  // namespace korvane
