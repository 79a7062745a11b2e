// Recording a change field by field, and applying it either way.
#include "format/store_change.h"

#include <algorithm>

namespace korvane {
namespace {

// A copy of the value into a field of the change. A text too long for the
// room it has is copied to a text of its own size, not grown into (which
// makes room for twice as much), as an undo level keeps the change.
template <typename Value>
void CopyInto(Value& to, const Value& from) {
  to = from;
}
void CopyInto(std::string& to, const std::string& from) {
  if (from.size() > to.capacity()) {
    to = std::string(from);
  } else {
    to = from;
  }
}

// The field's entry in the change, made with its value before the first
// time the field is changed. The first entry makes room for as many as
// the given number of fields (one in every frame, for a pass over the
// demo), so that the entries are not moved again and again as they grow;
// Settle gives back the room not used.
template <typename Value>
Value& Noted(std::vector<FieldChange<Value>>& entries, std::vector<std::uint16_t>& at, int index, Value& current,
             std::size_t room) {
  const auto i = static_cast<std::size_t>(index);
  if (at.size() <= i) at.resize(std::max<std::size_t>(i + 1, FrameCapacity + 1), 0);
  if (at[i] == 0) {
    if (entries.empty()) entries.reserve(room);
    FieldChange<Value>& entry = entries.emplace_back();
    entry.at = static_cast<std::int16_t>(index);
    CopyInto(entry.before, current);
    at[i] = static_cast<std::uint16_t>(entries.size());
  }
  return current;
}

// The values after, taken from the store; fields that ended as they began
// are left out, and so is the room of entries not used where it is more
// than an eighth of the entries (an undo level keeps the change).
template <typename Value, typename Current>
void Settle(std::vector<FieldChange<Value>>& entries, Current current) {
  std::erase_if(entries, [&](FieldChange<Value>& entry) {
    CopyInto(entry.after, current(entry.at));
    return entry.after == entry.before;
  });
  if (entries.capacity() - entries.size() > entries.size() / 8) entries.shrink_to_fit();
}

template <typename Value, typename Place>
void Put(const std::vector<FieldChange<Value>>& entries, ChangeDirection direction, Place place) {
  for (const FieldChange<Value>& entry : entries)
    place(entry.at) = direction == ChangeDirection::Undo ? entry.before : entry.after;
}

}  // namespace

void ApplyChange(FrameStore& store, const StoreChange& change, ChangeDirection direction) {
  Put(change.comments, direction, [&](int f) -> std::string& { return store.Slot(f).comment; });
  Put(change.keys, direction, [&](int f) -> std::string& { return store.Slot(f).keys; });
  Put(change.records, direction, [&](int f) -> FrameRecord& { return store.Slot(f).record; });
  Put(change.modes, direction, [&](int j) -> ModeEntry& { return store.ModeSlot(j); });
  store.state_ = direction == ChangeDirection::Undo ? change.before : change.after;
}

// A change is unsaved from its start, should it stop half-way.
ChangeRecorder::ChangeRecorder(FrameStore& store) : store_(store) {
  change_.before = store.state_;
  store.state_.UnsavedChanges = true;
}

std::string& ChangeRecorder::Comment(int frame) {
  return Noted(change_.comments, commentAt_, frame, store_.Slot(frame).comment, FrameRoom());
}

std::string& ChangeRecorder::Keys(int frame) {
  return Noted(change_.keys, keysAt_, frame, store_.Slot(frame).keys, FrameRoom());
}

FrameRecord& ChangeRecorder::Record(int frame) {
  return Noted(change_.records, recordAt_, frame, store_.Slot(frame).record, FrameRoom());
}

ModeEntry& ChangeRecorder::Mode(int element) {
  return Noted(change_.modes, modeAt_, element, store_.ModeSlot(element), 0);
}

std::size_t ChangeRecorder::FrameRoom() const { return static_cast<std::size_t>(store_.FrameCount()); }

int ChangeRecorder::AddMode() {
  const int element = ++store_.state_.ModeCount;
  Mode(element);
  return element;
}

void ChangeRecorder::SetCutFrom(std::int16_t frame) { store_.state_.CutFrom = frame; }
void ChangeRecorder::SetCutTo(std::int16_t frame) { store_.state_.CutTo = frame; }
void ChangeRecorder::SetModesEdited() { store_.state_.ModesEdited = true; }
void ChangeRecorder::SetMotionTranslated() { store_.state_.MotionTranslated = true; }
void ChangeRecorder::SetUntranslatedChanges(bool untranslated) { store_.state_.UntranslatedChanges = untranslated; }

StoreChange ChangeRecorder::Finish() {
  Settle(change_.comments, [&](int f) -> const std::string& { return store_.FrameComment(f); });
  Settle(change_.keys, [&](int f) -> const std::string& { return store_.FrameKeys(f); });
  Settle(change_.records, [&](int f) -> const FrameRecord& { return store_.Record(f); });
  Settle(change_.modes, [&](int j) -> const ModeEntry& { return store_.Mode(j); });
  change_.after = store_.state_;
  return std::move(change_);
}

}  // namespace korvane
