// U and R in the main menu and the frame menu: the last change undone or
// the next one redone, told in a notice box, or the refused-key tone when
// there is none.
#pragma once

#include <functional>

namespace korvane {

struct Program;
struct DemoChange;

enum class HistoryStep { Undo, Redo };

// Undoes or redoes a change; none, after the refused-key tone, when there
// is nothing to undo or redo.
const DemoChange* StepHistory(Program& p, HistoryStep step);

// The notice of what was undone or redone and how many changes are left to
// undo: "Undone: mark of 280 frames (3 more)", drawn in the message box and
// left on the screen.
void HistoryNotice(Program& p, HistoryStep step, const DemoChange& change);

// U or R: the change undone or redone, then its notice; show, when given,
// first draws the screen the notice stands on. Nothing more after the
// refused-key tone.
void UndoOrRedo(Program& p, HistoryStep step, const std::function<void(const DemoChange&)>& show = {});

// The frame a change of one frame's comment or keys was made on; 0 for any
// other change.
int FrameOfChange(const DemoChange& change);

}  // namespace korvane
