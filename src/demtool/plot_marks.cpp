// Telling commands from plain comments as the translator does: the whole
// comment, byte for byte, is one of its commands or a MACRO name.
#include "demtool/plot_marks.h"

#include <algorithm>
#include <string_view>

#include "base/errors.h"
#include "demtool/tool_files.h"
#include "engine/command_table.h"
#include "format/macro_list.h"
#include "platform/cp437.h"

namespace korvane {
namespace {

bool IsCommand(const std::string& comment, const std::vector<std::string>& macroNames) {
  return FindBuiltInCommand(comment) ||
         std::find(macroNames.begin(), macroNames.end(), comment) != macroNames.end();
}

}  // namespace

std::vector<CommentMark> CommentMarks(const FrameStore& store, const std::vector<std::string>& macroNames) {
  std::vector<CommentMark> marks;
  for (int i = 1; i <= store.FrameCount(); ++i) {
    const std::string& comment = store.FrameComment(i);
    if (!comment.empty()) marks.push_back({i, IsCommand(comment, macroNames), Cp437ToUtf8(comment)});
  }
  return marks;
}

std::optional<CutRange> CutRangeOf(const FrameStore& store) {
  CutRange range{1, store.FrameCount()};
  bool cut = false;
  for (int i = 1; i <= store.FrameCount(); ++i) {
    const std::string& comment = store.FrameComment(i);
    if (comment == CutFromCommand) range.From = i;
    if (comment == CutToCommand) range.To = i;
    cut = cut || comment == CutFromCommand || comment == CutToCommand;
  }
  if (!cut) return std::nullopt;
  return ProperCut(range.From, range.To);
}

std::vector<std::string> MacroNamesBeside(const std::filesystem::path& demo, std::string& note) {
  std::vector<std::string> names;
  try {
    const std::optional<std::filesystem::path> file = MacroListBeside(demo);
    if (!file) return names;
    const MacroList list = MacroListAt(*file);
    for (int i = 1; i <= list.MacroCount; ++i) names.push_back(list.entries[static_cast<std::size_t>(i)].MacroName);
  } catch (const ErrorCode& error) {
    note = MacroListFile + " cannot be read (" + std::string(ErrorWords(error.code())) +
           "), so MACRO names are shown as plain comments";
    names.clear();
  }
  return names;
}

}  // namespace korvane
