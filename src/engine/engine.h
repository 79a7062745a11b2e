// What the engines that change a loaded demo work on (the frame store, the
// MACRO list, the translator's command state) and how they tell what they
// are doing: the editor shows it on its screens, korvane-dem keeps quiet.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "format/frame_store.h"
#include "format/macro_list.h"

namespace korvane {

// The translator's command state, kept for the whole run.
struct CommandState {
  std::int16_t SpinStart = 0, SpinDirection = 0, SpinEnd = 0;
  std::int16_t RollStart = 0, RollDirection = 0, RollEnd = 0;
  std::int16_t TurbStart = 0, TurbLevel = 0, TurbEnd = 0;
  std::uint32_t TurbulenceCalls = 0;  // turbulences run so far, each seeded apart
};

// The progress box of one loop over frames: the title and label it shows
// beside each step's number, and the report's note of the box it drew for
// the loop, so that the loop's next step changes only the number.
struct ProgressLoop {
  std::string title;
  std::string_view label;  // a literal
  std::uint64_t shownBox = 0;
};

// The face an engine reports to.
class EngineReport {
 public:
  virtual ~EngineReport() = default;
  // The procedure entered, for the error report's module name: a literal,
  // kept without a copy.
  virtual void Enter(const char* moduleName) = 0;
  // One step of a loop over frames: the progress box.
  virtual void Progress(ProgressLoop& loop, std::int16_t number) = 0;
  // The memory status, shown with the progress of marking and saving.
  virtual void Memory() = 0;
  // A warning that is acknowledged and then goes on.
  virtual void Warn(const std::string& message) = 0;
  // The time of day in seconds since midnight: the turbulence's seed.
  virtual double SecondsSinceMidnight() = 0;
};

// A face that shows nothing: korvane-dem's, and the recovery copy's once
// the run is over.
class QuietReport : public EngineReport {
 public:
  void Enter(const char*) override {}
  void Progress(ProgressLoop&, std::int16_t) override {}
  void Memory() override {}
  void Warn(const std::string&) override {}
  double SecondsSinceMidnight() override { return 0; }
};

// The procedure's module name for the error report, entered when the scope
// begins and again when it ends, however it ends: a progress box or dialog
// shown within it does not leave its own name standing.
class ModuleScope {
 public:
  ModuleScope(EngineReport& report, const char* moduleName) : report_(report), moduleName_(moduleName) {
    report_.Enter(moduleName_);
  }
  ~ModuleScope() { report_.Enter(moduleName_); }
  ModuleScope(const ModuleScope&) = delete;
  ModuleScope& operator=(const ModuleScope&) = delete;

 private:
  EngineReport& report_;
  const char* moduleName_;
};

class History;

// The engines' view of one run.
struct Engine {
  FrameStore& store;
  const MacroList& macros;
  CommandState& commands;
  EngineReport& report;
  History& history;
};

}  // namespace korvane
