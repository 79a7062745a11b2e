// Recognising mode records: what the bytes after a byte 138 say about the
// record's size and joint, for the loader's scan (ScanMode) and for the
// test of whether a file begins with a mode record (LeadingModeKind).
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/files.h"

namespace korvane {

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

  // A byte 138 stands there, but no mode record the loader knows: the load
  // ends on it.
  bool Unrecognised() const { return Found && Kind == 0; }
};

// Probes the pairs after a short and after a long block at the position and
// tests whether the record ends a file of the given length. Bytes past
// those held read as 0.
ModeScan ScanMode(const Bytes& demo, std::int64_t demoLength, std::int64_t readPos);

// The kind of the mode record at a 1-based position of a file's bytes
// (30-32, 40-42), or 0 when there is none; no end-of-file tests, so a mode
// record that is the whole file gives 0.
int LeadingModeKind(const Bytes& file, std::int64_t position);

}  // namespace korvane
