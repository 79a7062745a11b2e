// The load of a demo file into the frame store, pass by pass as the scan
// finds them, with the mode check, the loader's numbered messages and its
// refusals told to the face that runs it.
#pragma once

#include <string>

#include "format/demo_scan.h"
#include "format/mode_probe.h"

namespace korvane {

struct Engine;

// What a face does at the steps of a load that it shows or ends on.
class LoadChecks {
 public:
  virtual ~LoadChecks() = default;
  // The mode check of a mode record (or of position 1 before the first
  // pass, found or not): enters a found mode in the mode table before frame
  // CurrentFrame and ends the load when it is not recognised.
  virtual void CheckMode(const ModeScan& mode) = 0;
  // A numbered message after which the load goes on ("- 1", "- 3").
  virtual void Message(const std::string& message) = 0;
  // A message that ends the load ("- 2").
  [[noreturn]] virtual void Refuse(const std::string& message) = 0;
};

// Reads the demo's passes into the frame store: records, key series,
// comments, the counts and the mode table; FrameCount at the end. The
// store keeps the demo's bytes for the mode records a save copies.
void LoadIntoStore(const Engine& e, const std::string& demoName, DemoFile demo, LoadChecks& checks);

}  // namespace korvane
