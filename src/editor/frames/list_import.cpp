// ImportCommentList: the list's name check and warning around the import.
#include "editor/frames/list_import.h"

#include "editor/shell/dialogs.h"
#include "editor/shell/name_checks.h"
#include "editor/shell/program.h"
#include "platform/list_fields.h"

namespace korvane {

// Settles the list name through ChooseListName, then either warns and waits for the spacebar or
// hands the file's text to the importer. The name is a reference into the shell state, so the
// choice outlasts the call.
void ImportCommentList(Program& p, CommentList list) {
  std::string& listName = p.shell.CommentListName;
  ChooseListName(p.store.DemoName(), list, listName);
  if (CheckFile(p, listName, "BRD") != NameCheck::Exists) {
    Warning(p, WaitFlag::Wait, "WARNING!", listName + " not found", "Spacebar to continue...", " ");
  } else {
    ImportCommentText(EngineOf(p), listName, p.files.ReadAll(listName, ListFileLimit).Data());
  }
  NormalColours(p.screen);
  p.screen.Clear();
}

}  // namespace korvane
