// The frame view/edit menu behind the main menu's V key: stepping through
// the frames, going to a frame by number, the comment and key searches and
// the search for a text, the frame list and the map, the editor, clearing
// every key series and the printer listing of the frames.
#pragma once

namespace korvane {

struct Program;

// Starts on frame 1 and returns on Esc.
void FrameMenu(Program& p);

}  // namespace korvane
