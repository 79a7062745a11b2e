// The undo and redo keys and their notice.
#include "editor/history/undo_redo.h"

#include "editor/shell/dialogs.h"
#include "editor/shell/program.h"

namespace korvane {

// Steps the history once and reports it: UndoOrRedo takes the change from StepHistory, lets the
// caller redraw, then puts the notice on that picture. A null change means there was nothing to
// step, and the tone has already sounded.
const DemoChange* StepHistory(Program& p, HistoryStep step) {
  const DemoChange* change = step == HistoryStep::Undo ? UndoLast(EngineOf(p)) : RedoNext(EngineOf(p));
  if (!change) RefusedKeyTone(p);
  return change;
}

void HistoryNotice(Program& p, HistoryStep step, const DemoChange& change) {
  // Counted after the step, so an undo that leaves 3 changes done reads "(3 more)" and one that
  // leaves none reads "(no more)".
  const std::size_t left = p.history.DoneCount();
  const std::string count = left == 0 ? "no more" : std::to_string(left) + " more";
  const std::string notice = step == HistoryStep::Undo
                                 ? "Undone: " + ChangeSummary(change) + " (" + count + ")"
                                 : "Redone: " + ChangeSummary(change) + " (" + std::to_string(left) + " to undo)";
  Warning(p, WaitFlag::NoWait, step == HistoryStep::Undo ? "Undo..." : "Redo...", notice, "", "");
}

void UndoOrRedo(Program& p, HistoryStep step, const std::function<void(const DemoChange&)>& show) {
  const DemoChange* change = StepHistory(p, step);
  if (!change) return;
  if (show) show(*change);
  HistoryNotice(p, step, *change);
}

int FrameOfChange(const DemoChange& change) {
  // Only these two kinds have their value read as a frame number; std::stoi would throw on a value
  // without leading digits.
  if (change.step.kind != EditStep::Comment && change.step.kind != EditStep::KeysOf) return 0;
  return std::stoi(change.step.value);
}

}  // namespace korvane
