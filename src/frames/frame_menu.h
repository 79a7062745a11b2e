// The frame view/edit menu behind the main menu's V key.
#pragma once

namespace korvane {

struct Program;

void FrameMenu(Program& p);

}  // namespace korvane
