// The load of a demo file into the frame store, pass by pass as the scan
// finds them: frames taken, mode records entered in the mode table, and the
// loader's numbered messages and refusals told to the face that runs it.
#pragma once

#include <cstdint>
#include <string>

#include "format/demo_scan.h"

namespace korvane {

struct Engine;

// A numbered message after which the load goes on ("- 1", "- 3"), with the
// frame and position of the pass that gives it.
struct LoadNotice {
  int Frame = 0;
  std::int64_t FilePos = 0;
  std::string Message;
};

// Why the load stops before the end of the demo.
struct LoadRefusal {
  enum Kind { UnknownRecord, UnknownMode, TooManyFrames } kind;
  std::int64_t FilePos = 0;  // where the refusing pass or mode check reads
  std::string Message;       // the words the run ends with
};

// What a face shows of a load, or ends it on.
class LoadReport {
 public:
  virtual ~LoadReport() = default;
  // The mode check at a position (position 1 before the first pass, found
  // or not), before a mode found there is entered.
  virtual void CheckMode() = 0;
  // The same check once the mode, if recognised, stands in the mode table.
  virtual void ModeChecked() = 0;
  virtual void Message(const LoadNotice& notice) = 0;
  // The load stops after it; a face that ends the run does not return.
  virtual void Refuse(const LoadRefusal& refusal) = 0;
};

// Reads the demo into a store that has taken no load: records, key series,
// comments, counts and mode table, then the cut range of the whole demo.
// A refused demo keeps what was read before the refusal.
void LoadIntoStore(const Engine& e, const std::string& demoName, DemoFile demo, LoadReport& report);

}  // namespace korvane
