// What a load of a demo puts into the frame store, told without a screen:
// the counts of the status report, the mode table, the ranges of the
// decoded values, the loader's messages and where (and why) the load is
// refused, all from the engine's own load.
#pragma once

#include <array>
#include <optional>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/demo_load.h"
#include "format/frame_store.h"

namespace korvane {

struct ValueRange {
  float Min = 0;
  float Max = 0;
};

// The six decoded values in the order of FrameRecord.
inline constexpr std::array<const char*, 6> ValueNames{"PosX", "PosY", "PosZ", "Pitch", "Bank", "Heading"};

struct LoadSummary {
  int FrameCount = 0;
  int FiveSecondFrames = 0;
  int CommentCount = 0;
  std::int64_t KeyTotal = 0;               // the true total; the status report keeps it in 16 bits
  std::array<std::int64_t, 256> KeyUse{};  // how often each key code occurs
  std::vector<ModeEntry> Modes;            // the mode table as the mode check fills it
  bool TrailingMode = false;
  int PlainMarkCount = 0;
  int MotionMarkCount = 0;
  std::array<ValueRange, 6> Ranges{};  // over the frames stored, in ValueNames order
  std::vector<LoadNotice> Notices;
  bool Refused = false;        // the load ends the run instead of reaching the main menu
  std::int64_t RefusedAt = 0;  // the position the refusing pass or mode check reads
  std::string Refusal;         // the message the run ends with
};

// The summary of a store just loaded, with the messages and the refusal
// its load told.
LoadSummary SummariseLoad(const FrameStore& store, std::vector<LoadNotice> notices,
                          const std::optional<LoadRefusal>& refusal);

// What the editor makes of the demo, in a few words: "loads 120 frames and
// 2 modes" or "refuses the file at position 41: LOAD MODULE: error code - 2".
std::string LoadOutcome(const LoadSummary& summary);

// The "+" or "-" the status report shows for the save-mark counts.
char SummarySign(const LoadSummary& summary);

}  // namespace korvane
