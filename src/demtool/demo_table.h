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

// The whole table, quoted as RFC 4180 asks, with CR LF line ends; comments
// in UTF-8.
std::string DemoTable(const LoadedDemo& demo, bool withModes);

}  // namespace korvane
