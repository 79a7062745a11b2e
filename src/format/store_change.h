// A change of the frame store as one value, each changed field before and
// after; the ChangeRecorder, the only way to change a loaded store, notes
// a field the first time it changes, so a change holds only that.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "format/frame_store.h"

namespace korvane {

// One field of one frame (or one mode table element) before and after.
template <typename Value>
struct FieldChange {
  std::int16_t at = 0;  // the frame, or the mode table element
  Value before;
  Value after;
};

struct StoreChange {
  std::vector<FieldChange<std::string>> comments;
  std::vector<FieldChange<std::string>> keys;
  std::vector<FieldChange<FrameRecord>> records;
  std::vector<FieldChange<ModeEntry>> modes;
  StoreState before;
  StoreState after;
};

enum class ChangeDirection { Undo, Redo };

// Puts every field the change holds back as it was before it (Undo) or as
// the change left it (Redo).
void ApplyChange(FrameStore& store, const StoreChange& change, ChangeDirection direction);

// One change under way: the store has unsaved changes from its start.
class ChangeRecorder {
 public:
  explicit ChangeRecorder(FrameStore& store);
  ChangeRecorder(const ChangeRecorder&) = delete;
  ChangeRecorder& operator=(const ChangeRecorder&) = delete;

  const FrameStore& Store() const { return store_; }

  // A field to change in place; its value before is kept the first time.
  std::string& Comment(int frame);
  std::string& Keys(int frame);
  FrameRecord& Record(int frame);
  // A mode table element to fill: one of 1 to ModeCount.
  ModeEntry& Mode(int element);
  // A new element after the last; its number.
  int AddMode();

  void SetCutFrom(std::int16_t frame);
  void SetCutTo(std::int16_t frame);
  void SetModesEdited();
  void SetMotionTranslated();
  void SetUntranslatedChanges(bool untranslated);

  // The change as made so far, without the fields that ended as they began.
  StoreChange Finish();

 private:
  FrameStore& store_;
  StoreChange change_;
  // Where each frame's entry stands in the change, plus one; 0 for none.
  std::vector<std::uint16_t> commentAt_, keysAt_, recordAt_, modeAt_;
};

}  // namespace korvane
