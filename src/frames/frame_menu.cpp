// FrameMenu (not yet built).
#include "frames/frame_menu.h"

#include "shell/program.h"

namespace korvane {

void FrameMenu(Program& p) { p.shell.ModuleName = "FrameMenu module"; }

}  // namespace korvane
