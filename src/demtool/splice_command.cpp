// The splice command: the two files classified as the utility's menus
// classify them, the plan and its one question answered by --mode-only,
// and the copy by the splice engine.
#include "demtool/splice_command.h"

#include <filesystem>

#include "base/errors.h"
#include "base/text_helpers.h"
#include "demtool/tool_files.h"
#include "demtool/tool_output.h"
#include "format/mode_probe.h"
#include "format/record_layout.h"
#include "format/splice_plan.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;

// The extension of the file's name, as the utility's menus take it.
std::string ExtensionOf(const fs::path& path) { return NameExtension(path.filename().string()); }

// A slot selected as the utility selects it: the file exists and is not
// empty; its leading mode record classified. The slot's name is the
// absolute path, so that the copy reads exactly the file given.
FileSlot TakeFile(const std::string& given, const std::string& extension) {
  FileSlot slot;
  slot.extension = extension;
  slot.name = fs::absolute(given).string();
  // The leading mode record is all the selection looks at.
  const Bytes head =
      Within(given, [&] { return FilesBeside(given).ReadFirst(fs::path(given).filename().string(), LongModeSize + 2); });
  if (head.Length() == 0) throw ToolFailure{ToolBadInput, given + ": Improper selection (the file is empty)"};
  slot.status = 0;
  slot.modeResult = LeadingModeKind(head, 1);
  return slot;
}

// A first demo that ends with a mode record is told apart, for the plan.
FileSlot FirstFile(const std::string& given) {
  const std::string extension = ExtensionOf(given);
  if (extension != "MOD" && extension != "DEM") throw ToolFailure{ToolBadInput, given + ": Must be demo or mode"};
  FileSlot slot = TakeFile(given, extension);
  if (extension == "DEM")
    slot.trailingModePos =
        Within(given, [&] { return TrailingModePos(FilesBeside(given), fs::path(given).filename().string()); });
  return slot;
}

// A second file named without an extension is taken as a demo, as the
// utility takes a typed name without one.
FileSlot SecondFile(const std::string& given) {
  const std::string extension = ExtensionOf(given);
  if (!extension.empty() && extension != "DEM") throw ToolFailure{ToolBadInput, given + ": Must be demo"};
  return TakeFile(given, "DEM");
}

}  // namespace

int RunSplice(const std::string& firstName, const std::string& output, const SpliceOptions& options,
              StandardStreams& standard) {
  const FileSlot first = FirstFile(firstName);
  const FileSlot second = SecondFile(options.second);
  // The output must be neither input.
  if (IsTheInput(output, firstName) || IsTheInput(output, options.second))
    throw ToolFailure{ToolBadInput, output + ": Improper selection (it is an input)"};
  OutputFile out = OpenToolOutput(output, options.force, standard);
  SplicePlan plan = PlanFor(first, second);
  if (AsksModeOnly(first, second))
    plan.ModeOnly = options.modeOnly;
  else if (options.modeOnly)
    standard.Note("--mode-only is not asked for these files and has no effect");
  // The proposal names the files as they were given.
  const FileSlot shownFirst{firstName, first.extension}, shownSecond{options.second, second.extension};
  standard.Say(ProposalText(plan, shownFirst, shownSecond));
  if (!plan.Decided()) throw ToolFailure{ToolBadInput, "Mode file and moded demo cannot be spliced"};
  const SpliceSteps quiet{[](std::int64_t) {}, [](std::int64_t) {}, [](const FileSlot&, std::int64_t, std::int64_t) {}};
  const std::optional<std::string> fault = Within("the output " + ShownOutputName(output), [&] {
    return WriteSplice(FilesBeside(firstName), plan, first, second, out, quiet);
  });
  if (fault) throw ToolFailure{ToolBadInput, *fault + "; nothing is written"};
  return ToolSuccess;
}

}  // namespace korvane
