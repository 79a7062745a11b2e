// The frame list (L in the frame menu): one frame a row on rows 4 to 25,
// with its number, its time from the start, its seconds, its comment and
// its key codes; the current frame highlighted, moved by the arrows and
// paging keys, edited with E, searched with /, played with Space.
#pragma once

#include <array>
#include <functional>

#include "editor/views/frame_facts.h"
#include "platform/screen.h"

namespace korvane {

struct Program;
class FrameStore;
struct MacroList;

// A sign a frame's row carries in its first column, such as the mark of a
// problem found in the frame; 0 for none.
using FrameMark = std::function<char(int frame)>;

using RowCells = std::array<Cell, ScreenColumns>;

// The rows of a demo's frames as the list shows them.
class FrameRows {
 public:
  FrameRows(const FrameStore& store, const MacroList& macros, FrameMark mark = {});
  RowCells Row(int frame, bool current) const;

 private:
  const FrameStore& store_;
  const MacroList& macros_;
  FrameTimes times_;
  FrameMark mark_;
};

// The list from the frame menu's current frame; Enter and Esc go back with
// the highlighted frame as the current one.
void FrameList(Program& p);

}  // namespace korvane
