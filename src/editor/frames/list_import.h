// The comment list import from the main menu: the list name completed by
// the name check, the not-found warning, and the list read into the frame
// store.
#pragma once

#include "engine/comment_import.h"

namespace korvane {

struct Program;

// Imports the list; the list name is kept between imports.
void ImportCommentList(Program& p, CommentList list);

}  // namespace korvane
