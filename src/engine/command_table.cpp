// Looking commands up in the table, the motions' command state, and the
// panel command's rule.
#include "engine/command_table.h"

#include <algorithm>

#include "base/errors.h"
#include "format/host_keys.h"

namespace korvane {

// Scans the table in order for an exact match, so a different case or a trailing space gives null.
// The pointer leads into the constant table, so it stays good for the whole run and is not to be
// freed.
const BuiltInCommand* FindBuiltInCommand(std::string_view comment) {
  const auto found = std::find_if(BuiltInCommands.begin(), BuiltInCommands.end(),
                                  [&](const BuiltInCommand& command) { return command.Text == comment; });
  return found == BuiltInCommands.end() ? nullptr : &*found;
}

std::string_view PanelText(PanelState state) {
  // The first entry with the state decides: "panel(on)" stands before "panel(up)" with the same
  // state, so both read back as "panel(on)". No panel entry carries None, which therefore ends in
  // the throw.
  for (const BuiltInCommand& command : BuiltInCommands)
    if (command.Does == CommandDoes::Panel && command.Panel == state) return command.Text;
  throw ErrorCode(ErrorNumber::NoCaseMatches);
}

// The members are references into the state passed in, so writing through them changes it, and the
// result must not outlive it.
MotionFields FieldsOf(CommandState& c, Motion motion) {
  switch (motion) {
    case Motion::Spin: return {c.SpinStart, c.SpinDirection, c.SpinEnd};
    case Motion::Roll: return {c.RollStart, c.RollDirection, c.RollEnd};
    case Motion::Turbulence: return {c.TurbStart, c.TurbLevel, c.TurbEnd};
    case Motion::None: break;
  }
  throw ErrorCode(ErrorNumber::NoCaseMatches);
}

std::optional<int> PanelElement(const ModeEntry& first, const std::vector<int>& atFrame) {
  if (first.Kind != PanelSourceKind || first.FilePos != 1) return std::nullopt;
  // 0 means a new element is to be added, unlike nullopt, which means no panel entry can be made
  // at all.
  return atFrame.empty() ? 0 : atFrame.back();
}

ModeEntry PanelEntry(const ModeEntry& first, std::int16_t frame, PanelState state) {
  ModeEntry entry;
  entry.FilePos = first.FilePos;
  entry.Frame = frame;
  entry.Kind = PanelKind(first.Kind, state);
  entry.Length = first.Length;
  return entry;
}

const MacroEntry* FindMacro(const MacroList& macros, std::string_view comment) {
  // Entries count from 1; the one at index 0 is not looked at. With duplicate names the lowest
  // index wins.
  for (int j = 1; j <= macros.MacroCount; ++j)
    if (comment == macros.entries[static_cast<std::size_t>(j)].MacroName) return &macros.entries[static_cast<std::size_t>(j)];
  return nullptr;
}

bool IsCommandComment(std::string_view comment, const MacroList& macros) {
  return FindBuiltInCommand(comment) || FindMacro(macros, comment);
}

bool MacroKeysGoFirst(std::string_view frameKeys) {
  // The cast matters where char is signed: a code above 127 would otherwise compare as a negative
  // number.
  return !frameKeys.empty() && static_cast<unsigned char>(frameKeys.back()) == HostKey::Prefix;
}

}  // namespace korvane
