// The history's changes done and undone.
#include "engine/history.h"

namespace korvane {

const DemoChange& History::Add(DemoChange change) {
  // Cuts off the undone tail before appending: with five changes and done_ at 3, the last two go
  // and the new one lands at index 3.
  changes_.resize(done_);
  changes_.push_back(std::move(change));
  return changes_[done_++];
}

const DemoChange* History::LastDone() const { return done_ > 0 ? &changes_[done_ - 1] : nullptr; }

const DemoChange* History::NextUndone() const { return done_ < changes_.size() ? &changes_[done_] : nullptr; }

const DemoChange* UndoLast(const Engine& e) {
  const DemoChange* change = e.history.LastDone();
  if (!change) return nullptr;
  Undo(e, *change);
  // Counted down only once Undo has returned, so an exception there leaves the change counted as
  // done.
  --e.history.done_;
  return change;
}

const DemoChange* RedoNext(const Engine& e) {
  const DemoChange* change = e.history.NextUndone();
  if (!change) return nullptr;
  Redo(e, *change);
  ++e.history.done_;
  return change;
}

}  // namespace korvane
