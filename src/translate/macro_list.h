// The MACRO command list read from "KORVANE.KEY" at start-up: named key
// series that the translator applies to frames whose comment is the name.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace korvane {

struct Program;

constexpr int MacroCapacity = 100;

struct MacroEntry {
  std::string MacroName;
  std::string MacroKeys;
};

struct MacroList {
  std::array<MacroEntry, MacroCapacity + 1> entries{};  // 1 to 100
  std::int16_t MacroCount = 0;
};

// Reads "KORVANE.KEY" into the list, showing progress and statistics.
void LoadMacroList(Program& p);

}  // namespace korvane
