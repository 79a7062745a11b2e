// The translator: carries out the commands written as frame comments.
#pragma once

#include <array>
#include <string_view>

#include "engine/demo_change.h"

namespace korvane {

inline constexpr std::string_view CutFromCommand = "cut(from)";
inline constexpr std::string_view CutToCommand = "cut(to)";

// The comments that are built-in commands; a MACRO command is any other
// comment that names a MACRO.
inline constexpr std::array<std::string_view, 17> BuiltInCommands{
    CutFromCommand, CutToCommand,  "panel(on)",  "panel(off)", "panel(up)",   "panel(down)",
    "spin(right)",  "spin(left)",  "spin(on)",   "spin(off)",  "roll(right)", "roll(left)",
    "roll(off)",    "turb(on)",    "turb(high)", "turb(low)",  "turb(off)"};

// Walks all frames once; every comment that is a command is carried out on
// the frame store and cleared, and the demo has no untranslated changes
// left. The command state lives on between runs.
const DemoChange& Translate(const Engine& e);

}  // namespace korvane
