// MakeSplicePlan and Splice: the splice plan and copy with their dialogs
// and the progress box of the copy.
#include "editor/splice/splice_run.h"

#include "editor/shell/dialogs.h"
#include "editor/shell/program.h"
#include "editor/shell/progress.h"

namespace korvane {
namespace {

// The copy of each input counts up in the progress box as the per cent of
// that input copied, since a byte count of a large demo would not fit the
// box's number; the message box below names the input being copied.
void ShowCopied(Program& p, const std::string& name, std::int64_t copied, std::int64_t count) {
  const std::int64_t percent = count > 0 ? copied * 100 / count : 100;
  PrintFrame(p, "Copying " + name, "Percent", static_cast<std::int16_t>(percent));
}

const KeyHelp ModeOnlyHelp[] = {
    {"S", "splice the whole first demo before the second"},
    {"M", "take only the leading mode record of the first"},
    {"F1, ?", "this help"},
};

}  // namespace

SplicePlan MakeSplicePlan(Program& p, const FileSlot& first, const FileSlot& second) {
  SplicePlan plan = PlanFor(first, second);
  if (AsksModeOnly(first, second)) {
    plan.ModeOnly = YesOrNo(p, 6, "(S)plice whole demo or just steal (M)ode?", "sm", ModeOnlyHelp) == "M";
    NormalColours(p.screen);
  }
  Warning(p, WaitFlag::NoWait, "Proposed Splice...", ProposalText(plan, first, second), "", " ");
  return plan;
}

void Splice(Program& p, const SplicePlan& plan, const FileSlot& first, const FileSlot& second,
            const std::string& outputName) {
  const std::string outputPrompt = "Output to " + outputName;
  const SpliceSteps steps{
      [&](std::int64_t count) {
        Warning(p, WaitFlag::NoWait, "Splicing...", first.name + " [" + CountText(count) + "]", outputPrompt, "");
      },
      [&](std::int64_t count) {
        Warning(p, WaitFlag::NoWait, "Splicing...", first.name + " + " + second.name + " [" + CountText(count) + "]",
                outputPrompt, "");
      },
      [&](const FileSlot& input, std::int64_t copied, std::int64_t count) { ShowCopied(p, input.name, copied, count); }};
  const std::optional<std::string> fault = WriteSplice(p.files, plan, first, second, outputName, steps);
  if (fault) {
    SpacebarWarning(p, *fault);
    return;
  }
  const std::int64_t outputLength = p.files.Length(outputName);
  Warning(p, WaitFlag::Wait, "Splicing completed",
          first.name + " + " + second.name + " to " + outputName + " [" + CountText(outputLength) + "]",
          "Press spacebar to continue...", " ");
}

}  // namespace korvane
