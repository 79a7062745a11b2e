// Recognising mode records: what the bytes after a byte 138 say about the
// record's size and joint (ScanMode), ModeCheck inside the loader, and
// ModeStats as a stand-alone test of whether a file begins with a mode.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace korvane {

struct Program;

inline constexpr std::string_view UnknownModeMessage =
    "MODE CHECK MODULE: error code 1 [unknown or incorrectly attached mode]";

// What the mode check makes of the bytes at a read position.
struct ModeScan {
  std::int64_t FilePos = 0;  // the position looked at
  bool Found = false;        // a byte 138 stands there
  std::int16_t Kind = 0;     // 30-32 or 40-42; 0 for a mode record that is not recognised
  std::int16_t Length = 0;   // bytes of the record with its joint byte
  std::int64_t NextPos = 0;  // where the next record starts (FilePos when none was found)
  bool LoadEnd = false;      // the record is the last thing in the file
};

// Probes the pairs after a short and after a long block at the position and
// tests whether the record ends a file of the given length. Bytes past
// those held read as 0.
ModeScan ScanMode(const Bytes& demo, std::int64_t demoLength, std::int64_t readPos);

// Records "ModeCheck module", sounds the tone, enters a found mode in the
// mode table before frame CurrentFrame, ends the run when it is not
// recognised, and shows the newest entry in the "Mode check..." box.
void ModeCheck(Program& p, const ModeScan& mode);

// The kind of the mode record at a 1-based position of the named file
// (30-32, 40-42), or 0 when there is none; no end-of-file tests.
int ModeStats(Program& p, int fileNumber, const std::string& name, int position);

}  // namespace korvane
