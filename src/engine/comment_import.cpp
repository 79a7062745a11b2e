// ImportCommentList: the list name, the not-found warning and the reading of
// the frame number and comment records.
#include "editor/frames/comment_import.h"

#include "base/numbers.h"
#include "editor/shell/dialogs.h"
#include "editor/shell/name_checks.h"
#include "editor/shell/program.h"
#include "editor/shell/progress.h"
#include "platform/list_fields.h"

namespace korvane {
namespace {

// Records of frame number and comment up to the first negative frame
// number; frame 0 is read and ignored. The list is read whole into memory,
// so a comment field may be as long as the file. A frame number outside 16
// bits fails with 6, one above 2000 with 9, and a list that ends before its
// negative record with 62.
void ReadCommentList(Program& p, const std::string& listName) {
  TextFieldReader list(p.files.ReadAll(listName).Data());
  const std::string title = "Importing " + listName + " list";
  for (;;) {
    const std::int16_t frame = RoundToInteger(list.ReadNumber());
    std::string comment = list.ReadText();
    if (frame < 0) return;
    if (frame == 0) continue;
    p.store.FrameComment(frame) = std::move(comment);
    PrintFrame(p, title, "Frame #", frame);
  }
}

}  // namespace

void ImportCommentList(Program& p, CommentList list) {
  std::string& listName = p.shell.CommentListName;
  const std::string& demoName = p.store.DemoName;
  // A demo name without a dot leaves the previous list name in place.
  if (const std::size_t dot = demoName.find('.'); dot != std::string::npos) listName = demoName.substr(0, dot);
  if (list == CommentList::Shared) listName = "universe.brd";
  if (CheckFile(p, listName, "BRD") != NameCheck::Exists) {
    Warning(p, WaitFlag::Wait, "WARNING!", listName + " not found", "Spacebar to continue...", " ");
  } else {
    ReadCommentList(p, listName);
    p.store.UntranslatedChanges = true;
  }
  NormalColours(p.screen);
  p.screen.Clear();
}

}  // namespace korvane
