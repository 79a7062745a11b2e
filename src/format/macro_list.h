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

// Reads the entries of a list file's text into the list, telling each slot
// number once its entry is read (one less for a skipped entry). A key code
// that is not 0 to 255 fails with 5; a list that ends before its end entry
// with 62. MacroCount is set by the end entry; a list with more commands
// than the slots before the end entry's keeps the first 99 and is not
// whole. Returns how many commands were left out (0 for a list that fits).
int ReadMacroList(std::string text, MacroList& list, const std::function<void(int slot)>& entryRead);

}  // namespace korvane
