// Translate and Mark on the screen.
#include "editor/translate/command_passes.h"

#include "editor/shell/dialogs.h"
#include "editor/shell/program.h"

namespace korvane {
namespace {

void FinishPass(Program& p) {
  NormalColours(p.screen);
  p.screen.Clear();
}

}  // namespace

void Translate(Program& p) {
  Translate(EngineOf(p));
  FinishPass(p);
}

void Mark(Program& p, MarkFlag markFlag) {
  Mark(EngineOf(p), markFlag);
  FinishPass(p);
}

}  // namespace korvane
