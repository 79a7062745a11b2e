// The MACRO command list of "KORVANE.KEY": named key series that the
// translator applies to frames whose comment is the name, and the reading
// of the list file's entries (commands, skipped entries, the end entry).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace korvane {

inline const std::string MacroListFile = "KORVANE.KEY";
constexpr int MacroCapacity = 100;

struct MacroEntry {
  std::string MacroName;
  std::string MacroKeys;
};

struct MacroList {
  std::array<MacroEntry, MacroCapacity + 1> entries{};  // 1 to 100
  std::int16_t MacroCount = 0;
  // False when the file held more entries than the slots, so that its end
  // entry was never read.
  bool Whole = true;
};

// Reads a list file's entries, telling each slot as it is read; 5 for a
// code past 0 to 255, 62 for a list without its end entry. An over-full
// list keeps its first 99; returns how many it left out.
int ReadMacroList(std::string text, MacroList& list, const std::function<void(int slot)>& entryRead);

}  // namespace korvane
