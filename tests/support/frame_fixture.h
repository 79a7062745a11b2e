// A frame store filled the way a loaded demo leaves it, and changed as the
// operations change it, for the frame browsing, editing, import,
// translation and save tests.
#pragma once

#include <initializer_list>
#include <string>

#include "format/frame_store.h"
#include "format/store_change.h"

namespace korvane::test {

inline FrameRecord OneSecondFrame() {
  FrameRecord record;
  record.Seconds = 1;
  return record;
}

// A load of a demo with the given name and bytes begun; its frames follow
// with TakeFrame, then store.FinishLoad().
inline void StartStore(FrameStore& store, const std::string& name = "RACE.DEM", float length = 950,
                       std::string bytes = {}) {
  store.StartLoad(name, Bytes(std::move(bytes)), static_cast<std::int64_t>(length));
}

// The next frame as the load takes it.
inline void TakeFrame(FrameStore& store, std::string comment = {}, std::string keys = {},
                      const FrameRecord& record = OneSecondFrame()) {
  store.TakeFrame(record, std::move(keys), std::move(comment), SaveMark::None);
}

// Frames 1 to count of one second each, of a demo with the given name and
// bytes, loaded: the cut range is the whole demo and nothing is unsaved.
inline void FillStore(FrameStore& store, int count, const std::string& name = "RACE.DEM", float length = 950,
                      std::string bytes = {}) {
  StartStore(store, name, length, std::move(bytes));
  for (int i = 1; i <= count; ++i) TakeFrame(store);
  store.FinishLoad();
}

// A change of the store through the recorder every operation uses; the
// store has unsaved changes from then on.
inline ChangeRecorder Change(FrameStore& store) { return ChangeRecorder(store); }

// A key series from its codes.
inline std::string KeyBytes(std::initializer_list<int> codes) {
  std::string keys;
  for (int code : codes) keys += static_cast<char>(code);
  return keys;
}

}  // namespace korvane::test
