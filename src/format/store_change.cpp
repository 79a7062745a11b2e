// Recording a change field by field, and applying it either way.
#include "format/store_change.h"

#include <algorithm>

namespace korvane {
namespace {

// The field's entry in the change, made with its value before the first
// time the field is changed.
template <typename Value>
Value& Noted(std::vector<FieldChange<Value>>& entries, std::vector<std::uint16_t>& at, int index, Value& current) {
  const auto i = static_cast<std::size_t>(index);
  if (at.size() <= i) at.resize(std::max<std::size_t>(i + 1, FrameCapacity + 1), 0);
  if (at[i] == 0) {
    entries.push_back({static_cast<std::int16_t>(index), current, Value{}});
    at[i] = static_cast<std::uint16_t>(entries.size());
  }
  return current;
}

// The values after, taken from the store; fields that ended as they began
// are left out.
template <typename Value, typename Current>
void Settle(std::vector<FieldChange<Value>>& entries, Current current) {
  std::erase_if(entries, [&](FieldChange<Value>& entry) {
    entry.after = current(entry.at);
    return entry.after == entry.before;
  });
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
  return Noted(change_.comments, commentAt_, frame, store_.Slot(frame).comment);
}

std::string& ChangeRecorder::Keys(int frame) {
  return Noted(change_.keys, keysAt_, frame, store_.Slot(frame).keys);
}

FrameRecord& ChangeRecorder::Record(int frame) {
  return Noted(change_.records, recordAt_, frame, store_.Slot(frame).record);
}

ModeEntry& ChangeRecorder::Mode(int element) {
  return Noted(change_.modes, modeAt_, element, store_.ModeSlot(element));
}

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
  Settle(change_.comments, [&](int f) { return store_.FrameComment(f); });
  Settle(change_.keys, [&](int f) { return store_.FrameKeys(f); });
  Settle(change_.records, [&](int f) { return store_.Record(f); });
  Settle(change_.modes, [&](int j) { return store_.Mode(j); });
  change_.after = store_.state_;
  commentAt_.clear();
  keysAt_.clear();
  recordAt_.clear();
  modeAt_.clear();
  return std::move(change_);
}

}  // namespace korvane
