// Mark: one pass over the frames putting or taking away the "#" marks.
#include "editor/translate/marking.h"

#include <string>

#include "editor/shell/dialogs.h"
#include "editor/shell/program.h"
#include "editor/shell/progress.h"

namespace korvane {
namespace {

// A mark is recognised by its form alone: "#" and at most four more characters.
bool LooksLikeMark(const std::string& comment) {
  return !comment.empty() && comment[0] == '#' && comment.size() < 6;
}

}  // namespace

void Mark(Program& p, MarkFlag markFlag) {
  p.shell.ModuleName = "Mark module";
  FrameStore& store = p.store;
  const std::string title = "Marking " + store.DemoName;
  const std::int16_t count = store.FrameCount;
  for (std::int16_t f = 1; f <= count; ++f) {
    PrintFrame(p, title, "Frame", f);
    CheckMem(p);
    std::string& comment = store.FrameComment(f);
    if (markFlag == MarkFlag::Mark) {
      if (comment.empty()) comment = "#" + std::to_string(f);
    } else if (LooksLikeMark(comment)) {
      comment.clear();
    }
  }
  NormalColours(p.screen);
  p.screen.Clear();
}

}  // namespace korvane
