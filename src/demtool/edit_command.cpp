// The edit command: the load, the steps and the save through
// the engines the editor's screens run, reporting to nothing but notes on
// standard error.
#include "demtool/edit_command.h"

#include <filesystem>
#include <ostream>

#include "base/errors.h"
#include "base/numbers.h"
#include "base/text_helpers.h"
#include "demtool/command_line.h"
#include "demtool/macro_list_input.h"
#include "demtool/tool_files.h"
#include "engine/comment_import.h"
#include "engine/demo_load.h"
#include "engine/demo_save.h"
#include "engine/engine.h"
#include "engine/frame_changes.h"
#include "engine/history.h"
#include "engine/marking.h"
#include "engine/translator.h"
#include "platform/list_fields.h"
#include "platform/time_of_day.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;

// No screen: the engines' progress is not shown, their warnings become notes.
class ToolReport final : public QuietReport {
 public:
  ToolReport(std::ostream& err, std::optional<double> seed) : err_(err), seed_(seed) {}
  void Warn(const std::string& message) override { err_ << ToolPrefix << "note: " << message << "\n"; }
  // --seed stands for the time of day the editor's turbulence is seeded with.
  double SecondsSinceMidnight() override { return seed_ ? *seed_ : TimeOfDay(); }

 private:
  std::ostream& err_;
  std::optional<double> seed_;
};

// The loader's messages become notes; a refusal ends the run.
class ToolLoadReport final : public LoadReport {
 public:
  ToolLoadReport(std::ostream& err, std::string input) : err_(err), input_(std::move(input)) {}
  void CheckMode(const ModeScan&) override {}
  void ModeChecked() override {}
  void Message(const LoadNotice& notice) override {
    err_ << ToolPrefix << "note: " << input_ << ": " << notice.Message << "\n";
  }
  void Refuse(const LoadRefusal& refusal) override { throw ToolFailure{ToolBadInput, input_ + ": " + refusal.Message}; }

 private:
  std::ostream& err_;
  std::string input_;
};

// N=TEXT of --comment and --keys-of: a frame of the demo and the typed line.
std::pair<int, std::string> FrameAndLine(const FrameStore& store, const std::string& option, const std::string& value) {
  const std::size_t equals = value.find('=');
  const std::string number = value.substr(0, equals);
  const bool whole = equals != std::string::npos && !number.empty() &&
                     number.find_first_not_of("0123456789") == std::string::npos && number.size() <= 5;
  const int frame = whole ? std::stoi(number) : 0;
  if (frame < 1 || frame > store.FrameCount())
    throw ToolFailure{ToolBadInput, option + " " + value + ": N must be a frame of the demo, 1 to " +
                         std::to_string(store.FrameCount())};
  return {frame, value.substr(equals + 1)};
}

// A run reads the MACRO list only when it translates: KORVANE.KEY beside
// the input (in any letter case, as the editor finds it), or --keys.
MacroList ReadMacros(const fs::path& input, const EditOptions& options, std::ostream& err) {
  const bool translates = std::any_of(options.steps.begin(), options.steps.end(),
                                      [](const EditStep& step) { return step.kind == EditStep::Translate; });
  if (!translates) return {};
  MacroListInput list = ReadMacroListFor(input, options.keys);
  if (!list.list) err << ToolPrefix << "note: no " << list.name << ": translating without MACRO commands\n";
  return std::move(list.list).value_or(MacroList{});
}

void ApplyStep(const Engine& e, const EditStep& step) {
  switch (step.kind) {
    case EditStep::Import:
      Within("the comment list " + step.value,
             [&] { ImportCommentText(e, step.value, ReadFileAt(step.value, ListFileLimit).Data()); });
      break;
    case EditStep::Comment: {
      const auto [frame, line] = FrameAndLine(e.store, "--comment", step.value);
      ReplaceComment(e, frame, line);
      break;
    }
    case EditStep::KeysOf: {
      const auto [frame, line] = FrameAndLine(e.store, "--keys-of", step.value);
      ReplaceKeySeries(e, frame, line);
      break;
    }
    case EditStep::ClearKeys: ClearAllKeys(e); break;
    case EditStep::Mark: Mark(e, MarkFlag::Mark); break;
    case EditStep::Unmark: Mark(e, MarkFlag::Unmark); break;
    case EditStep::Translate: Within("the translation", [&] { return Translate(e); }); break;
  }
}

// The save menu's answers: --no-modes answers N to the modes question, which
// the editor does not ask once panel entries were added.
SaveAnswers Answers(const FrameStore& store, const EditOptions& options, std::ostream& err) {
  SaveAnswers answers;
  if (store.ModeCount() > 0) answers.WithModes = store.ModesEdited() || !options.noModes;
  if (options.noModes && store.ModesEdited())
    err << ToolPrefix << "note: the modes are saved all the same: the translation added panel modes\n";
  answers.CentreMessages = options.centre;
  answers.StartupCopy = options.startup;
  return answers;
}

// The output must not be the input, and replaces an old file only with --force.
void CheckOutput(const fs::path& input, const fs::path& output, bool force) {
  std::error_code ec;
  if (fs::equivalent(input, output, ec)) throw ToolFailure{ToolBadInput, output.string() + " is the input demo"};
  RefuseOldOutput(output, force);
}

}  // namespace

int RunEdit(const fs::path& input, const fs::path& output, const EditOptions& options, std::ostream& err) {
  CheckOutput(input, output, options.force);
  const std::string shown = input.string();
  DemoFile demo = Within("the demo " + shown, [&] { return OpenDemo(FilesBeside(input), input.filename().string()); });
  const MacroList macros = ReadMacros(input, options, err);
  FrameStore store;
  CommandState commands;
  ToolReport report(err, options.seed);
  History history;
  const Engine e{store, macros, commands, report, history};
  ToolLoadReport load(err, shown);
  Within("the demo " + shown, [&] { LoadIntoStore(e, UpperCase(input.filename().string()), std::move(demo), load); });
  for (const EditStep& step : options.steps) ApplyStep(e, step);
  if (store.UntranslatedChanges())
    err << ToolPrefix << "note: changes after the last --translate (or without one) are saved untranslated\n";
  const SaveRequest request{output.filename().string(), Answers(store, options, err), ReadBack::Refuse};
  const SaveOutcome outcome =
      Within("the output " + output.string(), [&] { return SaveStore(e, FilesBeside(output), request); });
  // As in the editor, a demo the loader would not read back is not written.
  if (outcome.refused)
    throw ToolFailure{ToolBadInput, output.string() + ": " + outcome.unreadable->Message() + "; nothing is written"};
  if (outcome.target) throw ToolFailure{ToolBadInput, ErrorText(outcome.target->code(), "the output " + output.string())};
  return ToolSuccess;
}

}  // namespace korvane
