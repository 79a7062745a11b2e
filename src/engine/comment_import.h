// The comment list import: numbered comments read from the demo's own list
// NAME.BRD (main menu I) or the shared list "universe.brd" (Tab) into the
// frame store; and the import of the comments a subtitle file gives.
#pragma once

#include <string>
#include <vector>

#include "engine/demo_change.h"

namespace korvane {

// The demo's own list NAME.BRD, or the shared "universe.brd".
enum class CommentList { Own, Shared };

// The list name an import reads before its name check completes it: the
// demo's name before its first dot, or "universe.brd". A demo name without
// a dot leaves the previous list name in place.
void ChooseListName(const std::string& demoName, CommentList list, std::string& listName);

// Imports the text of a list into the comments and sets UntranslatedChanges.
// A list written in UTF-8 is read as UTF-8 (ListTextToCp437) where code
// page 437 has all its characters, any other byte for byte.
const DemoChange& ImportCommentText(const Engine& e, const std::string& listName, std::string text);

// A frame's new comment, in code page 437.
struct FrameText {
  int frame = 0;
  std::string comment;
};

// The comments of the frames given replaced whole, as a list import
// replaces them, the others kept, and UntranslatedChanges set: the captions
// of a subtitle file, each on the frame it starts in.
const DemoChange& ImportCaptions(const Engine& e, const std::string& captionFile,
                                 const std::vector<FrameText>& captions);

}  // namespace korvane
