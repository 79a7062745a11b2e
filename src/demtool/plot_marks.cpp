// Telling commands from plain comments as the translator does: the whole
// comment, byte for byte, is one of its commands or a MACRO name; the
// frames with a problem from the command check.
#include "demtool/plot_marks.h"

#include <algorithm>
#include <set>
#include <string_view>

#include "base/errors.h"
#include "demtool/tool_files.h"
#include "engine/command_check.h"
#include "engine/command_table.h"
#include "format/macro_list.h"
#include "platform/cp437.h"

namespace korvane {
namespace {

// The MACRO keys decide neither which comments are commands nor where a
// problem lies, so the names alone serve.
MacroList MacroListOf(const std::vector<std::string>& macroNames) {
  MacroList macros;
  for (const std::string& name : macroNames)
    if (macros.MacroCount < MacroCapacity) macros.entries[static_cast<std::size_t>(++macros.MacroCount)].MacroName = name;
  return macros;
}

// The check as a demo just loaded would meet it.
std::set<int> ProblemFramesOf(const FrameStore& store, const MacroList& macros) {
  const CommandState noTranslation;
  return CheckCommands({store, macros, noTranslation, MacroListFile}).ProblemFrames();
}

}  // namespace

std::vector<CommentMark> CommentMarks(const FrameStore& store, const std::vector<std::string>& macroNames) {
  const MacroList macros = MacroListOf(macroNames);
  const std::set<int> problems = ProblemFramesOf(store, macros);
  std::vector<CommentMark> marks;
  for (int i = 1; i <= store.FrameCount(); ++i) {
    const std::string& comment = store.FrameComment(i);
    if (!comment.empty())
      marks.push_back({i, IsCommandComment(comment, macros), problems.count(i) > 0, Cp437ToUtf8(comment)});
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
