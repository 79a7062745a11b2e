// The check command: the load, the MACRO list and the engine's check, the
// report in UTF-8, and a refused load as one more problem.
#include "demtool/check_command.h"

#include <new>

#include "base/errors.h"
#include "demtool/demo_input.h"
#include "demtool/load_summary.h"
#include "demtool/loaded_demo.h"
#include "demtool/macro_list_input.h"
#include "demtool/tool_constants.h"
#include "demtool/tool_failure.h"
#include "demtool/tool_output.h"
#include "engine/command_check.h"
#include "platform/cp437.h"

namespace korvane {
namespace {

// Standard input has no directory to find a list in.
MacroListInput CheckedMacros(const std::string& input, const std::optional<std::string>& keys,
                             StandardStreams& standard) {
  if (input == StandardStream && !keys) {
    standard.Note("standard input has no " + MacroListFile +
                  " beside it: checking without MACRO commands (give --keys FILE)");
    return {std::nullopt, MacroListFile};
  }
  return ReadMacroListFor(input, keys, standard, "checking");
}

// The refusal leads the report: the frames after it are not checked.
CheckLine RefusalLine(const LoadSummary& summary) {
  const int frames = summary.FrameCount;
  return {CheckKind::Problem, 0, 0,
          "the editor " + LoadOutcome(summary) + "; " +
              (frames == 0   ? std::string("no frame comes before the load stops, so none is checked")
               : frames == 1 ? std::string("only the 1 frame before the load stops is checked")
                             : "only the " + std::to_string(frames) + " frames before the load stops are checked")};
}

int Check(const std::string& input, const std::optional<std::string>& keys, StandardStreams& standard) {
  const DemoInput demo(input, standard, PastReach::Left);
  const LoadedDemo loaded = LoadedDemoOf(demo.Demo());
  const MacroListInput list = CheckedMacros(input, keys, standard);
  const MacroList macros = list.list.value_or(MacroList{});
  const CommandState noTranslation;
  CommandCheck check = CheckCommands({loaded.store, macros, noTranslation, list.name});
  if (loaded.summary.Refused) check.Lines.insert(check.Lines.begin(), RefusalLine(loaded.summary));
  ToolOutput out(std::nullopt, standard);
  for (const std::string& line : CheckReportLines(check)) out.Write(Cp437ToUtf8(line) + "\n");
  out.Commit();
  return check.Problems() > 0 ? CheckFoundProblems : CheckClean;
}

}  // namespace

// Status 1 would tell of problems in the demo.
int RunCheck(const std::string& input, const std::optional<std::string>& keys, StandardStreams& standard) {
  return WithTroubleStatus(CheckCannotRun, [&] { return Check(input, keys, standard); });
}

}  // namespace korvane
