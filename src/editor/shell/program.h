// All run-long state, in plain structs owned by one Program value: the
// screen, the frame store, the MACRO list, the translator's command state,
// the shell's shared texts and the platform it runs on.
#pragma once

#include <cstdint>
#include <string>

#include "editor/shell/shown_box.h"
#include "format/frame_store.h"
#include "format/macro_list.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/screen.h"

namespace korvane {

// The shared texts of the shell and the error report.
struct ShellState {
  std::string ProgramTitle;
  std::string ModuleName;
  std::string LastMenuTitle;
  std::string LastMenuKey;
  std::string OutputName;
  std::string CommentListName;  // kept between comment list imports
};

// The translator's command state, kept for the whole run.
struct CommandState {
  std::int16_t SpinStart = 0, SpinDirection = 0, SpinEnd = 0;
  std::int16_t RollStart = 0, RollDirection = 0, RollEnd = 0;
  std::int16_t TurbStart = 0, TurbLevel = 0, TurbEnd = 0;
};

struct Program {
  Program(Platform devices, Files directory) : platform(devices), files(std::move(directory)) {}

  Platform platform;
  Files files;
  Screen screen;
  ShellState shell;
  FrameStore store;
  MacroList macros;
  CommandState commands;
  ShownBoxes boxes;
};

}  // namespace korvane
