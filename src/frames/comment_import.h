// The comment list import: numbered comments from NAME.BRD or "universe.brd".
#pragma once

namespace korvane {

struct Program;

// Imports the list of the loaded demo, or "universe.brd" after Tab.
void ImportCommentList(Program& p, bool universe);

}  // namespace korvane
