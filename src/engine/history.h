// The history of a session: every change made to the demo since its load,
// in order, with the ones undone kept for a redo until a new change drops
// them.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/demo_change.h"

namespace korvane {

class History {
 public:
  // A new change; the changes undone before it can no longer be redone.
  const DemoChange& Add(DemoChange change);
  // The change an undo or a redo would take back or make again; none when
  // there is nothing to undo or redo.
  const DemoChange* LastDone() const;
  const DemoChange* NextUndone() const;
  // The changes kept and not undone, oldest first.
  std::size_t DoneCount() const { return done_; }
  const DemoChange& Done(std::size_t index) const { return changes_[index]; }

 private:
  friend const DemoChange* UndoLast(const struct Engine& e);
  friend const DemoChange* RedoNext(const struct Engine& e);

  std::vector<DemoChange> changes_;
  std::size_t done_ = 0;  // changes_[0, done_) are done, the rest undone
};

// Undoes the last change done, or redoes the first one undone; the change,
// or none when there was nothing to undo or redo.
const DemoChange* UndoLast(const Engine& e);
const DemoChange* RedoNext(const Engine& e);

}  // namespace korvane
