// The comment list import: numbered comments read from the demo's own list
// NAME.BRD (main menu I) or the shared list "universe.brd" (Tab) into the
// frame store.
#pragma once

namespace korvane {

struct Program;

// The demo's own list NAME.BRD, or the shared "universe.brd".
enum class CommentList { Own, Shared };

// Imports the list; the list name is kept between imports.
void ImportCommentList(Program& p, CommentList list);

}  // namespace korvane
