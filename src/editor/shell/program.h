// All run-long state, in plain structs owned by one Program value: the
// screen, the frame store, the MACRO list, the translator's command state,
// the shell's shared texts and the platform it runs on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "editor/shell/shown_box.h"
#include "engine/engine.h"
#include "engine/history.h"
#include "format/frame_store.h"
#include "format/macro_list.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/screen.h"

namespace korvane {

// The shared texts of the shell and the error report.
struct ShellState {
  std::string ProgramTitle;
  // The procedure entered last, named by a text of the program itself (a
  // literal, which lives for the whole run): entering one costs no copy.
  std::string_view ModuleName;
  std::string LastMenuTitle;
  std::string LastMenuKey;
  std::string OutputName;
  std::string CommentListName;  // kept between comment list imports
};

// The frame the frame menu shows, and what its views keep between uses:
// the text searched for last and the speed of a play.
struct FrameView {
  std::int16_t CurrentFrame = 0;
  std::string LastSearch;
  int PlaySpeed = 1;
};

struct Program;

// The engines' reports shown on the screen: the module name for the error
// report, the progress box, the memory status and the warning box; the
// turbulence seeded from the clock.
class ScreenReport final : public EngineReport {
 public:
  explicit ScreenReport(Program& p) : p_(p) {}
  void Enter(const char* moduleName) override;
  void Progress(ProgressLoop& loop, std::int16_t number) override;
  void Memory() override;
  void Warn(const std::string& message) override;
  double SecondsSinceMidnight() override;

 private:
  Program& p_;
};

struct Program {
  Program(Platform devices, Files directory) : platform(devices), files(std::move(directory)) {}
  // The screen report points back at its own program.
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  Platform platform;
  Files files;
  Screen screen;
  ShellState shell;
  FrameStore store;
  FrameView view;
  History history;
  MacroList macros;
  CommandState commands;
  ShownBoxes boxes;
  ScreenReport report{*this};
};

// The engines' view of the program, reporting on its screen.
Engine EngineOf(Program& p);

}  // namespace korvane
