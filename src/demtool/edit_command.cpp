// The edit command: the load, the steps and the save through
// the engines the editor's screens run, reporting to nothing but notes on
// standard error.
#include "demtool/edit_command.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "base/errors.h"
#include "base/numbers.h"
#include "base/text_helpers.h"
#include "demtool/demo_input.h"
#include "demtool/macro_list_input.h"
#include "demtool/tool_files.h"
#include "demtool/tool_output.h"
#include "demtool/captions.h"
#include "engine/comment_import.h"
#include "engine/demo_load.h"
#include "engine/demo_save.h"
#include "engine/engine.h"
#include "engine/frame_changes.h"
#include "engine/history.h"
#include "engine/marking.h"
#include "engine/translator.h"
#include "format/frame_store.h"
#include "platform/cp437.h"
#include "platform/cp437_text.h"
#include "platform/list_fields.h"
#include "platform/time_of_day.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;

// No screen: the engines' progress is not shown, their warnings become notes.
class ToolReport final : public QuietReport {
 public:
  ToolReport(StandardStreams& standard, std::optional<double> seed) : standard_(standard), seed_(seed) {}
  void Warn(const std::string& message) override { standard_.Note(message); }
  // --seed stands for the time of day the editor's turbulence is seeded with.
  double SecondsSinceMidnight() override { return seed_ ? *seed_ : TimeOfDay(); }
  void Seed(double seconds) { seed_ = seconds; }

 private:
  StandardStreams& standard_;
  std::optional<double> seed_;
};

// The loader's messages become notes; a refusal ends the run.
class ToolLoadReport final : public LoadReport {
 public:
  ToolLoadReport(StandardStreams& standard, std::string input) : standard_(standard), input_(std::move(input)) {}
  void CheckMode() override {}
  void ModeChecked() override {}
  void Message(const LoadNotice& notice) override { standard_.Note(input_ + ": " + notice.Message); }
  void Refuse(const LoadRefusal& refusal) override { throw ToolFailure{ToolBadInput, input_ + ": " + refusal.Message}; }

 private:
  StandardStreams& standard_;
  std::string input_;
};

// The N of N=TEXT or N=CODES: a whole number, or 0 when the value has none.
int FrameNumberOf(const std::string& value) {
  const std::size_t equals = value.find('=');
  const std::string number = value.substr(0, equals);
  const bool whole = equals != std::string::npos && !number.empty() &&
                     number.find_first_not_of("0123456789") == std::string::npos && number.size() <= 5;
  return whole ? std::stoi(number) : 0;
}

// The value of a step after its N=.
std::string ValueOfFrame(const EditStep& step) { return step.value.substr(step.value.find('=') + 1); }

// N=TEXT of --comment and --keys-of: a frame of the demo and the typed line.
std::pair<int, std::string> FrameAndLine(const FrameStore& store, const std::string& option, const EditStep& step) {
  const int frame = FrameNumberOf(step.value);
  if (frame < 1 || frame > store.FrameCount())
    throw ToolFailure{ToolBadInput, option + " " + Cp437ToUtf8(step.value) + ": N must be a frame of the demo, 1 to " +
                         std::to_string(store.FrameCount())};
  return {frame, ValueOfFrame(step)};
}

// A run reads the MACRO list only when it translates: KORVANE.KEY beside
// the input (in any letter case, as the editor finds it), or --keys.
MacroList ReadMacros(const fs::path& input, const EditOptions& options, StandardStreams& standard) {
  const bool translates = std::any_of(options.steps.begin(), options.steps.end(),
                                      [](const ToolStep& given) { return given.step.kind == EditStep::Translate; });
  if (!translates) return {};
  MacroListInput list = ReadMacroListFor(input, options.keys, standard, "translating");
  return std::move(list.list).value_or(MacroList{});
}

// The step's words in a message, after where it was given; a comment,
// once in code page 437, in UTF-8.
std::string StepWords(const ToolStep& given) {
  const std::string words = StepText(given.step);
  return (given.origin.empty() ? "" : given.origin + ": ") +
         (given.step.kind == EditStep::Comment ? Cp437ToUtf8(words) : words);
}

// A comment list, whose comments the engine reads in code page 437: one
// written in UTF-8 with a character the set lacks is refused.
std::string CommentListText(const std::string& list) {
  std::string text = Within("the comment list " + list, [&] { return ReadFileAt(list, ListFileLimit).Data(); });
  if (const Cp437Text inSet = ListTextToCp437(text); inSet.Refused())
    throw ToolFailure{ToolBadInput, "the comment list " + list + ": " + RefusalWords(inSet, "UTF-8")};
  return text;
}

// The comments a subtitle file gives, on the frames its captions start in.
std::vector<FrameText> CaptionFileComments(const FrameStore& store, const std::string& file) {
  const std::string text = Within("the caption file " + file, [&] { return ReadFileAt(file, ListFileLimit).Data(); });
  try {
    return CaptionComments(store, ReadCaptions(text), file);
  } catch (const CaptionError& error) {
    throw ToolFailure{ToolBadInput, file + ":" + std::to_string(error.line) + ": " + error.message};
  }
}

void RunStep(const Engine& e, ToolReport& report, const EditStep& step) {
  switch (step.kind) {
    case EditStep::Import: {
      std::string text = CommentListText(step.value);
      Within("the comment list " + step.value, [&] { ImportCommentText(e, step.value, std::move(text)); });
      break;
    }
    case EditStep::Captions: ImportCaptions(e, step.value, CaptionFileComments(e.store, step.value)); break;
    case EditStep::Comment: {
      const auto [frame, line] = FrameAndLine(e.store, "--comment", step);
      ReplaceComment(e, frame, line);
      break;
    }
    case EditStep::KeysOf: {
      const auto [frame, codes] = FrameAndLine(e.store, "--keys-of", step);
      std::string refused;
      ReplaceKeySeries(e, frame, *StrictKeySeries(codes, refused));
      break;
    }
    case EditStep::Seed: report.Seed(std::stod(step.value)); break;
    case EditStep::ClearKeys: ClearAllKeys(e); break;
    case EditStep::Mark: Mark(e, MarkFlag::Mark); break;
    case EditStep::Unmark: Mark(e, MarkFlag::Unmark); break;
    case EditStep::Translate: Within("the translation", [&] { return Translate(e); }); break;
  }
}

// A step of a steps file that fails, on a list it cannot read as well as
// on a frame outside the demo, names the line it stands on.
void ApplyStep(const Engine& e, ToolReport& report, const ToolStep& given) {
  try {
    RunStep(e, report, given.step);
  } catch (ToolFailure& failure) {
    if (!given.origin.empty()) failure.message = given.origin + ": " + failure.message;
    throw;
  }
}

// The save menu's answers: --no-modes answers N to the modes question, which
// the editor does not ask once panel entries were added.
SaveAnswers Answers(const FrameStore& store, const EditOptions& options, StandardStreams& standard) {
  SaveAnswers answers;
  if (store.ModeCount() > 0) answers.WithModes = store.ModesEdited() || !options.noModes;
  if (options.noModes && store.ModesEdited())
    standard.Note("the modes are saved all the same: the translation added panel modes");
  answers.CentreMessages = options.centre;
  answers.StartupCopy = options.startup;
  return answers;
}

// The first --seed seeds the translations before it too.
std::optional<double> FirstSeed(const EditOptions& options) {
  for (const ToolStep& given : options.steps)
    if (given.step.kind == EditStep::Seed) return std::stod(given.step.value);
  return std::nullopt;
}

// A control code of code page 437, which no line typed in the editor holds:
// a tab, a line end, or a glyph such as "☺" that stands on one.
bool IsControlCode(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 32 || byte == 127;
}

// The text of a --comment in code page 437: typed in the locale's encoding
// on the command line, written in UTF-8 in a steps file.
void TakeCommentInCp437(ToolStep& given) {
  std::string& value = given.step.value;
  const std::size_t text = value.find('=') + 1;
  const std::string_view typed = std::string_view(value).substr(text);
  const bool commandLine = given.origin.empty();
  const Cp437Text inSet = commandLine ? LocaleToCp437(typed) : Utf8ToCp437(typed);
  const std::string refused = (commandLine ? "" : given.origin + ": ") + "the comment for frame " +
                              value.substr(0, text - 1) + ": ";
  if (inSet.Refused())
    throw ToolFailure{ToolBadUsage, refused + RefusalWords(inSet, commandLine ? LocaleEncoding() : "UTF-8")};
  if (const auto control = std::find_if(inSet.text.begin(), inSet.text.end(), IsControlCode);
      control != inSet.text.end()) {
    char number[4];
    std::snprintf(number, sizeof number, "%02X", static_cast<unsigned char>(*control));
    throw ToolFailure{ToolBadUsage, refused + "the control code " + number +
                                        " of code page 437, which a comment typed in the editor cannot hold"};
  }
  value = value.substr(0, text) + inSet.text;
}

}  // namespace

void CheckEditValues(EditOptions& options) {
  for (ToolStep& given : options.steps) {
    EditStep& step = given.step;
    const bool ofFrame = step.kind == EditStep::Comment || step.kind == EditStep::KeysOf;
    // No demo holds more frames than the frame store.
    const int number = FrameNumberOf(step.value);
    if (ofFrame && (number < 1 || number > FrameCapacity))
      throw ToolFailure{ToolBadUsage, StepWords(given) + ": give " +
                                          (step.kind == EditStep::Comment ? "N=TEXT" : "N=CODES") +
                                          ", N a frame number from 1 to " + std::to_string(FrameCapacity)};
    if (step.kind == EditStep::Comment) TakeCommentInCp437(given);
    const std::string frame = step.value.substr(0, step.value.find('='));
    std::string refused;
    if (step.kind == EditStep::KeysOf && !StrictKeySeries(ValueOfFrame(step), refused))
      throw ToolFailure{ToolBadUsage, StepWords(given) + ": \"" + refused + "\" is no key code for frame " + frame +
                                          " (a whole number from 0 to 255, not 132)"};
    if (step.kind == EditStep::Comment && ValueOfFrame(step).size() > CommentLimit)
      throw ToolFailure{ToolBadUsage, StepWords(given) + ": the comment for frame " + frame + " has " +
                                          std::to_string(ValueOfFrame(step).size()) + " characters; the editor keeps " +
                                          std::to_string(CommentLimit) + " at most"};
    if (step.kind == EditStep::Seed) {
      char* end = nullptr;
      errno = 0;
      const double seconds = std::strtod(step.value.c_str(), &end);
      if (step.value.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(seconds))
        throw ToolFailure{ToolBadUsage, StepWords(given) + ": the seed must be a number of seconds"};
    }
  }
}

int RunEdit(const std::string& input, const std::string& output, const EditOptions& options,
            StandardStreams& standard) {
  if (IsTheInput(output, input)) throw ToolFailure{ToolBadInput, output + " is the input demo"};
  OutputFile out = OpenToolOutput(output, options.force, standard);
  DemoInput demo(input, standard, PastReach::Left);
  const std::string shown = demo.ShownName();
  const MacroList macros = ReadMacros(input, options, standard);
  FrameStore store;
  CommandState commands;
  ToolReport report(standard, FirstSeed(options));
  History history;
  const Engine e{store, macros, commands, report, history};
  ToolLoadReport load(standard, shown);
  Within("the demo " + shown,
         [&] { LoadIntoStore(e, UpperCase(fs::path(input).filename().string()), demo.TakeDemo(), load); });
  for (const ToolStep& given : options.steps) ApplyStep(e, report, given);
  if (store.UntranslatedChanges())
    standard.Note("changes after the last --translate (or without one) are saved untranslated");
  // The startup copy goes beside the output's name.
  const std::string shownOutput = ShownOutputName(output);
  SaveRequest request{fs::path(output).filename().string(), Answers(store, options, standard), ReadBack::Refuse, &out};
  const SaveOutcome outcome =
      Within("the output " + shownOutput, [&] { return SaveStore(e, FilesBeside(output), request); });
  // As in the editor, a demo the loader would not read back is not written.
  if (outcome.refused)
    throw ToolFailure{ToolBadInput, shownOutput + ": " + outcome.unreadable->Message() + "; nothing is written"};
  if (outcome.target) throw ToolFailure{ToolBadInput, ErrorText(outcome.target->code(), "the output " + shownOutput)};
  return ToolSuccess;
}

}  // namespace korvane
