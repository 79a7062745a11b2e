// The table of a demo's frames for spreadsheets and plotting tools: one
// CSV row per loaded frame, and optionally one per mode record.
#pragma once

#include <string>

#include "demtool/loaded_demo.h"

namespace korvane {

// The header row of the frame rows.
inline constexpr const char* FrameColumns = "frame,seconds,time,PosX,PosY,PosZ,Pitch,Bank,Heading,keys,comment";
// The header row of the mode rows, which follow the frame rows.
inline constexpr const char* ModeColumns = "mode,kind,frame,length,position";

// Pitch and bank as loaded run from 0 up to 360; signed, they run from -180
// to 180, 180 itself staying 180, so that a small tilt either way stays near
// 0. The difference is exact in single precision: a negative angle plus 360
// gives the loaded angle back.
inline float SignedAngle(float angle) { return angle > 180 ? angle - 360 : angle; }

// The shortest text that reads back to the same single (or double).
std::string ShortestText(float value);
std::string ShortestText(double value);

struct TableOptions {
  bool withModes = false;     // the mode rows after the frame rows
  bool signedAngles = false;  // pitch and bank from -180 to 180
};

// The whole table, quoted as RFC 4180 asks, with CR LF line ends; comments
// in UTF-8.
std::string DemoTable(const LoadedDemo& demo, const TableOptions& options);

}  // namespace korvane
