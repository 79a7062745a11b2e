// Mode kinds: the tens digit gives the size of the mode block (3 for 519
// bytes, 4 for 527), the units digit how the next frame is attached; the
// translator's panel entries are element 1's kind plus 100 (off) or 200 (on).
#pragma once

#include <cstdint>

#include "format/record_layout.h"

namespace korvane {

enum class BlockForm { Short = 3, Long = 4 };

enum class Attachment {
  Direct = 0,      // a frame record, or the end of the file, follows the block
  JointByte = 1,   // a single byte 139 follows, then a frame or the end
  JointFrame = 2,  // the next frame record begins with 139
};

enum class PanelState { None, Off, On };

constexpr std::int16_t ModeKind(BlockForm form, Attachment attachment) {
  return static_cast<std::int16_t>(static_cast<int>(form) * 10 + static_cast<int>(attachment));
}

constexpr BlockForm FormOf(int kind) { return kind % 100 / 10 == 3 ? BlockForm::Short : BlockForm::Long; }
constexpr Attachment AttachmentOf(int kind) { return static_cast<Attachment>(kind % 10); }
constexpr int BlockSize(BlockForm form) { return form == BlockForm::Short ? ShortModeSize : LongModeSize; }

constexpr PanelState PanelOf(int kind) {
  return kind > 200 ? PanelState::On : kind > 100 ? PanelState::Off : PanelState::None;
}
constexpr std::int16_t PanelKind(int firstKind, PanelState state) {
  return static_cast<std::int16_t>(firstKind + (state == PanelState::On ? 200 : 100));
}

// The kind of the first mode that panel commands copy: a long block with a
// joint byte.
constexpr std::int16_t PanelSourceKind = ModeKind(BlockForm::Long, Attachment::JointByte);

}  // namespace korvane
