// The read-back check of a save: whether the loader would read every frame
// of the saved range back as the frame store holds it, and if not, the
// first frame that it would not and why.
#pragma once

#include <optional>
#include <string>

#include "format/frame_store.h"
#include "format/saved_demo.h"
#include "platform/files.h"

namespace korvane {

// What keeps a saved frame from reading back.
enum class ReadBackFault {
  CommentCode,           // a code 0 or 132 in the comment
  KeyCode132,            // a 132 in the key series
  TooLong,               // past its window: 148 bytes before a frame, 149 before a mode, 100 last
  FramePair,             // a pair 128, 130 or 129, 130 after the state block
  ModeByte,              // a 138 after the state block, with no pair in the window
  ModeInWindow,          // so short that its window reaches a pair inside the mode after it
  KeysAfterLastComment,  // the last frame's keys follow its comment
  ZeroInLastKeys,        // the last frame's keys hold a code 0
  ModeBefore,            // the mode block before it is not recognised with it behind
};

struct UnreadableFrame {
  int Frame = 0;  // the frame's number in the frame store
  ReadBackFault Fault = ReadBackFault::TooLong;
  // A short message naming the frame: "Frame 5 is too long to be read back".
  std::string Message() const;
};

// Checks the bytes a save writes (the frames of the saved range, their
// modes from the loaded demo's bytes when modes are saved) against the
// loader's limits, frame by frame; nothing when every frame reads back.
std::optional<UnreadableFrame> ReadBackCheck(const FrameStore& store, const SavedDemo& saved);
// The same for the bytes a save with these answers would write.
inline std::optional<UnreadableFrame> ReadBackCheck(const FrameStore& store, const SaveAnswers& answers) {
  return ReadBackCheck(store, SavedDemo(store, answers));
}

}  // namespace korvane
