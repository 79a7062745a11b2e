// A frame store filled the way a loaded demo leaves it, for the frame
// browsing, editing and import tests.
#pragma once

#include <initializer_list>
#include <string>

#include "format/frame_store.h"

namespace korvane::test {

// Frames 1 to count of one second each, of a demo with the given name.
inline void FillStore(FrameStore& store, int count, const std::string& name = "RACE.DEM", float length = 950) {
  store.FrameCount = static_cast<std::int16_t>(count);
  store.DemoName = name;
  store.DemoLength = length;
  for (int i = 1; i <= count; ++i) store.Record(i).Seconds = 1;
}

// A key series from its codes.
inline std::string KeyBytes(std::initializer_list<int> codes) {
  std::string keys;
  for (int code : codes) keys += static_cast<char>(code);
  return keys;
}

}  // namespace korvane::test
