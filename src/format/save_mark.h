// The save mark: the writer marks frames 1, 11, 21 ... in the low four bits
// of the first byte of each angle pair, with a plain or a motion variant;
// the loader counts both, and the status sign compares the counts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "format/frame_store.h"

namespace korvane {

// The constant from which both variants are derived, set at start-up.
constexpr std::int16_t SaveMarkBase = 0x5A3;

// Puts the variant's (Plain or Motion) three 4-bit values into bytes 15, 17
// and 19 of a frame record (their high four bits keep the encoded angles).
void PutSaveMark(std::string& record, std::int16_t markBase, SaveMark variant);
// Which variant the low four bits of bytes 15, 17 and 19 form, if any.
SaveMark RecogniseSaveMark(std::string_view record, std::int16_t markBase);
// Whether the writer marks this frame of the store.
inline bool IsMarkedFrame(int frame) { return frame % 10 == 1; }

// "+" when the motion variant outnumbers the plain one on more than 9 in
// every 100 frames (the writer marks one in ten), else "-": from the counts
// of a demo's frames and of its two variants, or from those of the store.
char StatusSign(int frames, int plainMarks, int motionMarks);
inline char StatusSign(const FrameStore& store) {
  return StatusSign(store.FrameCount(), store.PlainMarkCount(), store.MotionMarkCount());
}

}  // namespace korvane
