// The translator's built-in commands as one table, with the panel rule and
// the MACRO lookup: what the translator carries out and the check reports.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "format/frame_store.h"
#include "format/macro_list.h"
#include "format/mode_kinds.h"

namespace korvane {

inline constexpr std::string_view CutFromCommand = "cut(from)";
inline constexpr std::string_view CutToCommand = "cut(to)";

enum class CommandDoes { CutFrom, CutTo, Panel, MotionStart, MotionOff };
enum class Motion { None, Spin, Roll, Turbulence };

struct BuiltInCommand {
  std::string_view Text;
  CommandDoes Does;
  Motion Moves = Motion::None;
  std::int16_t Value = 0;              // a start's direction (spin, roll) or level (turbulence)
  PanelState Panel = PanelState::None;  // a panel command's state: up reads as on, down as off
  std::string_view Words = {};          // what a start's motion is, in the check's words
};

// In the order the translator tests them; a MACRO command is any other
// comment that names a MACRO.
inline constexpr std::array<BuiltInCommand, 17> BuiltInCommands{{
    {CutFromCommand, CommandDoes::CutFrom},
    {CutToCommand, CommandDoes::CutTo},
    {"panel(on)", CommandDoes::Panel, Motion::None, 0, PanelState::On},
    {"panel(off)", CommandDoes::Panel, Motion::None, 0, PanelState::Off},
    {"panel(up)", CommandDoes::Panel, Motion::None, 0, PanelState::On},
    {"panel(down)", CommandDoes::Panel, Motion::None, 0, PanelState::Off},
    {"spin(right)", CommandDoes::MotionStart, Motion::Spin, 1, PanelState::None, "spin right"},
    {"spin(left)", CommandDoes::MotionStart, Motion::Spin, -1, PanelState::None, "spin left"},
    {"spin(on)", CommandDoes::MotionStart, Motion::Spin, 1, PanelState::None, "spin right"},
    {"spin(off)", CommandDoes::MotionOff, Motion::Spin},
    {"roll(right)", CommandDoes::MotionStart, Motion::Roll, -1, PanelState::None, "roll right"},
    {"roll(left)", CommandDoes::MotionStart, Motion::Roll, 1, PanelState::None, "roll left"},
    {"roll(off)", CommandDoes::MotionOff, Motion::Roll},
    {"turb(on)", CommandDoes::MotionStart, Motion::Turbulence, 2, PanelState::None, "turbulence medium"},
    {"turb(high)", CommandDoes::MotionStart, Motion::Turbulence, 3, PanelState::None, "turbulence high"},
    {"turb(low)", CommandDoes::MotionStart, Motion::Turbulence, 1, PanelState::None, "turbulence low"},
    {"turb(off)", CommandDoes::MotionOff, Motion::Turbulence},
}};

// The built-in command a comment is, byte for byte; none for any other.
const BuiltInCommand* FindBuiltInCommand(std::string_view comment);

// The text a panel command of the state reads as: "panel(on)" or
// "panel(off)"; a panel command that cannot be carried out stays so.
std::string_view PanelText(PanelState state);

// The translator's command state of one motion: its start frame, its
// direction or level, and the frame of its end being translated.
struct MotionFields {
  std::int16_t& Start;
  std::int16_t& Value;
  std::int16_t& End;
};
MotionFields FieldsOf(CommandState& commands, Motion motion);

// The element of the mode table that a panel command fills: the last of
// the elements standing before its frame, or 0 for a new one; none when the
// demo does not begin with a mode of kind 41 (element 1 at position 1),
// and the comment then stays.
std::optional<int> PanelElement(const ModeEntry& first, const std::vector<int>& atFrame);

// The panel entry a command makes before a frame: the first mode's place
// and length, of kind 241 (on) or 141 (off).
ModeEntry PanelEntry(const ModeEntry& first, std::int16_t frame, PanelState state);

// The first MACRO command (of 1 to MacroCount) named like the comment, the
// one the translator applies; none when no name is the comment.
const MacroEntry* FindMacro(const MacroList& macros, std::string_view comment);

// Whether a comment is one the translator carries out: a built-in command
// or the name of a MACRO, the whole comment byte for byte.
bool IsCommandComment(std::string_view comment, const MacroList& macros);

// Whether a MACRO command's keys go in front of a frame's key series: when
// the series ends with the prefix key, which then stays last.
bool MacroKeysGoFirst(std::string_view frameKeys);

}  // namespace korvane
