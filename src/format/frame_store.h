// The frame store: the one loaded demo in memory, indexed by frame number 1
// to 2000 (record, key series and comment of each frame), the mode table
// and the counters and flags every subsystem reads and writes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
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

struct FrameRecord {
  float PosX = 0;
  float PosY = 0;
  float PosZ = 0;
  float Pitch = 0;
  float Bank = 0;
  float Heading = 0;
  std::int16_t Seconds = 0;
  std::int32_t FilePos = 0;
};

struct ModeEntry {
  std::int16_t Kind = 0;
  std::int16_t Frame = 0;
  std::int16_t Length = 0;
  std::int32_t FilePos = 0;
};

class FrameStore {
 public:
  FrameStore();

  // Checked access to frames 1 to 2000; any other index fails with 9.
  FrameRecord& Record(int frame);
  std::string& FrameKeys(int frame);
  std::string& FrameComment(int frame);
  const FrameRecord& Record(int frame) const;
  const std::string& FrameKeys(int frame) const;
  const std::string& FrameComment(int frame) const;

  // Mode table elements from 0; element 0 is never filled. The table grows
  // as it is used, so a twelfth mode of a demo, and any panel entry the
  // translator adds after it, is kept like the first eleven.
  ModeEntry& Mode(int element);
  const ModeEntry& Mode(int element) const;

  std::int16_t FrameCount = 0;
  std::int16_t CurrentFrame = 0;
  std::int16_t ModeCount = 0;
  std::int16_t CommentCount = 0;
  std::int16_t KeyTotal = 0;
  std::int16_t CutFrom = 0;
  std::int16_t CutTo = 0;
  float DemoLength = 0;
  std::string DemoName;
  // The demo file as the load read it, as far as a load reaches: the mode
  // records a save copies come from these bytes, so that a save writes the
  // demo that was loaded even when the file has changed on disk since.
  Bytes DemoBytes;
  bool TrailingMode = false;
  bool ModesEdited = false;
  bool MotionTranslated = false;
  std::int16_t PlainMarkCount = 0;
  std::int16_t MotionMarkCount = 0;
  std::int16_t MarkBase = 0;
  bool UntranslatedChanges = false;
  // Set by every change of the store since the load (a replacement, an
  // import, a mark or unmark, a translation, Ctrl-K); a run that ends
  // without saving them keeps them in a recovery copy.
  bool UnsavedChanges = false;

 private:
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
  Frame& Slot(int frame);
  const Frame& Slot(int frame) const;

  std::vector<Frame> frames_;
  std::vector<ModeEntry> modes_;
};

// The cut range of the whole demo, frames 1 to FrameCount: as a load
// leaves it, and as a save takes improper cuts.
void CutWholeDemo(FrameStore& store);

}  // namespace korvane
