// The frame store: the one loaded demo in memory, indexed by frame number 1
// to 2000 (record, key series and comment of each frame), the mode table,
// the cut range and the flags. A load fills it through its intake; after
// that it changes only through a ChangeRecorder or by applying a change.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace korvane {

// A frame label, as marking writes one: "#" and at most four more
// characters. Marking removes it again, and a centred save leaves it where
// it is.
inline bool IsFrameLabel(const std::string& comment) {
  return !comment.empty() && comment[0] == '#' && comment.size() < 6;
}

constexpr int FrameCapacity = 2000;
// The modes a demo's mode table holds, elements 1 to 11. The store keeps
// more (see Mode); the command check reports them.
constexpr int ModeTableCapacity = 11;

struct FrameRecord {
  float PosX = 0;
  float PosY = 0;
  float PosZ = 0;
  float Pitch = 0;
  float Bank = 0;
  float Heading = 0;
  std::int16_t Seconds = 0;
  std::int32_t FilePos = 0;
  bool operator==(const FrameRecord&) const = default;
};

struct ModeEntry {
  std::int16_t Kind = 0;
  std::int16_t Frame = 0;
  std::int16_t Length = 0;
  std::int32_t FilePos = 0;
  bool operator==(const ModeEntry&) const = default;
};

// Which variant of the save mark a loaded frame carries.
enum class SaveMark { None, Plain, Motion };

// What a change sets whole: the cut range, the number of modes and the
// flags.
struct StoreState {
  std::int16_t CutFrom = 0;
  std::int16_t CutTo = 0;
  std::int16_t ModeCount = 0;
  bool ModesEdited = false;
  bool MotionTranslated = false;
  bool UntranslatedChanges = false;
  // Set by every change since the load; a run that ends without saving
  // them keeps them in a recovery copy.
  bool UnsavedChanges = false;
  bool operator==(const StoreState&) const = default;
};

class ChangeRecorder;
struct StoreChange;
enum class ChangeDirection;

class FrameStore {
 public:
  FrameStore();

  // Checked access to frames 1 to 2000; any other index fails with 9. In
  // line, as the loops over frames read a frame's fields on every step.
  const FrameRecord& Record(int frame) const { return Slot(frame).record; }
  const std::string& FrameKeys(int frame) const { return Slot(frame).keys; }
  const std::string& FrameComment(int frame) const { return Slot(frame).comment; }
  // Mode table elements from 0; element 0 is never filled, and elements
  // past the table read as zeros. The table grows as it is used, so a
  // twelfth mode, and any panel entry after it, is kept like the others.
  const ModeEntry& Mode(int element) const;

  std::int16_t FrameCount() const { return frameCount_; }
  std::int16_t ModeCount() const { return state_.ModeCount; }
  // Frames with a comment and key codes in all, as loaded; edits leave them.
  std::int16_t CommentCount() const { return commentCount_; }
  std::int16_t KeyTotal() const { return keyTotal_; }
  std::int16_t PlainMarkCount() const { return plainMarkCount_; }
  std::int16_t MotionMarkCount() const { return motionMarkCount_; }
  std::int16_t CutFrom() const { return state_.CutFrom; }
  std::int16_t CutTo() const { return state_.CutTo; }
  const std::string& DemoName() const { return demoName_; }
  float DemoLength() const { return demoLength_; }
  // The demo file as the load read it, as far as a load reaches: the mode
  // records a save copies come from these bytes, so that a save writes the
  // demo that was loaded even when the file has changed on disk since.
  const Bytes& DemoBytes() const { return demoBytes_; }
  bool TrailingMode() const { return trailingMode_; }
  bool ModesEdited() const { return state_.ModesEdited; }
  bool MotionTranslated() const { return state_.MotionTranslated; }
  bool UntranslatedChanges() const { return state_.UntranslatedChanges; }
  bool UnsavedChanges() const { return state_.UnsavedChanges; }
  const StoreState& State() const { return state_; }

  // The load's intake. A store takes one load: the demo's name and bytes,
  // then its frames and modes in file order, then the end of the load.
  void StartLoad(std::string demoName, Bytes demoBytes, std::int64_t demoLength);
  // The next frame, its comment as found (its leading blanks go here),
  // counted with its key codes and save mark; the 2001st fails with 9.
  void TakeFrame(const FrameRecord& record, std::string keys, std::string comment, SaveMark mark);
  // The same for a frame as read: its variable part is split into the
  // frame's own key series and comment, with no texts between.
  void TakeFrame(const FrameRecord& record, std::string_view variablePart, SaveMark mark);
  // A mode record standing before the next frame; one that ends the demo
  // is its trailing mode.
  const ModeEntry& EnterMode(std::int16_t kind, std::int16_t length, std::int32_t filePos, bool endsDemo);
  // The cut range becomes the whole demo.
  void FinishLoad();

 private:
  friend class ChangeRecorder;
  friend void ApplyChange(FrameStore& store, const StoreChange& change, ChangeDirection direction);

  // What the store holds of one frame, side by side, so that the store is
  // one block that a load fills frame by frame.
  struct Frame {
    // Each member as it initialises itself: a frame made in the store's
    // block is not zeroed whole first, as a value-initialised one would be.
    Frame() {}
    FrameRecord record;
    std::string keys;
    std::string comment;
  };
  static std::size_t Index(int frame) {
    if (frame < 1 || frame > FrameCapacity) NoSuchFrame();
    return static_cast<std::size_t>(frame - 1);
  }
  [[noreturn]] static void NoSuchFrame();  // error code 9
  Frame& Slot(int frame) { return frames_[Index(frame)]; }
  const Frame& Slot(int frame) const { return frames_[Index(frame)]; }
  // The next frame's slot with its record, its save mark counted; then,
  // once its texts are in, the frame itself is counted.
  Frame& NewFrame(const FrameRecord& record, SaveMark mark);
  void Counted(Frame& frame);
  ModeEntry& ModeSlot(int element);

  std::vector<Frame> frames_;
  std::vector<ModeEntry> modes_;
  StoreState state_;
  std::int16_t frameCount_ = 0;
  std::int16_t commentCount_ = 0;
  std::int16_t keyTotal_ = 0;
  std::int16_t plainMarkCount_ = 0;
  std::int16_t motionMarkCount_ = 0;
  std::string demoName_;
  float demoLength_ = 0;
  Bytes demoBytes_;
  bool trailingMode_ = false;
};

}  // namespace korvane
