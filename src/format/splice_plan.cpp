// The splice plan, its proposal text and the copy of the two files into
// the output demo.
#include "format/splice_plan.h"

#include <algorithm>
#include <cstdint>

#include "base/numbers.h"
#include "base/text_helpers.h"
#include "format/mode_kinds.h"
#include "format/record_layout.h"
#include "platform/stop_signals.h"

namespace korvane {
namespace {

// The inputs are read this many bytes at a time; the output is buffered by
// its OutputFile, and handed to the disk in the background every 8 MiB of
// an input, so that the copy and the disk work at once.
constexpr std::size_t ChunkSize = std::size_t{1} << 16;
constexpr std::int64_t WriteBackSize = std::int64_t{8} << 20;

// Copies the first count bytes of the input to the output, in order, telling
// the progress before the first piece and after each. The copy stops early
// if the input ends first. A stop signal is looked for before every piece,
// so that a copy of any length ends within one piece of it.
void CopyBytes(const FileSlot& slot, InputFile& in, std::int64_t count, OutputFile& out,
               const SpliceSteps::Progress& copied) {
  std::string chunk(ChunkSize, '\0');
  std::int64_t done = 0;
  copied(slot, done, count);
  while (done < count) {
    CheckStopSignal();
    const std::size_t got =
        in.Read(chunk.data(), static_cast<std::size_t>(std::min<std::int64_t>(count - done, ChunkSize)));
    if (got == 0) return;
    out.Write(std::string_view(chunk.data(), got));
    done += static_cast<std::int64_t>(got);
    if (done % WriteBackSize == 0) out.StartWriteBack();
    copied(slot, done, count);
  }
}

void WriteMarker(OutputFile& out, std::uint8_t marker) {
  out.Write(std::string(1, static_cast<char>(marker)));
}

// The copy from the two open inputs.
void CopySplice(const SplicePlan& plan, const FileSlot& first, InputFile& firstIn, const FileSlot& second,
                InputFile& secondIn, OutputFile& out, const SpliceSteps& steps) {
  if (plan.LeadMarker == Marker::Yes) WriteMarker(out, ModeMarker);
  const std::int64_t firstCount = !plan.ModeOnly ? firstIn.Length() : BlockSize(FormOf(first.modeResult));
  steps.BeforeFirst(firstCount);
  CopyBytes(first, firstIn, firstCount, out, steps.Copied);

  if (plan.JointMarker == Marker::Yes) WriteMarker(out, JointMarker);
  const std::int64_t secondCount = secondIn.Length();
  steps.BeforeSecond(secondCount);
  CopyBytes(second, secondIn, secondCount, out, steps.Copied);
  CheckStopSignal();  // a signal during the last piece keeps the old output too
  out.Commit();
}

}  // namespace

// The plan the two files' kinds give. A mode file gets both markers, and no
// plan at all in front of a demo that begins with a mode record of its own;
// a first demo never gets a lead byte, and gets the joint byte only when the
// second demo has no mode record in front.
SplicePlan PlanFor(const FileSlot& first, const FileSlot& second) {
  if (first.extension == "MOD")
    return second.modeResult == 0 ? SplicePlan{Marker::Yes, Marker::Yes} : SplicePlan{};
  return SplicePlan{Marker::No, second.modeResult == 0 ? Marker::Yes : Marker::No};
}

std::string ProposalText(const SplicePlan& plan, const FileSlot& first, const FileSlot& second) {
  const std::string lead = plan.ModeOnly ? "Mode of " : plan.LeadMarker != Marker::No ? "$8A + " : "";
  const std::string joint = plan.JointMarker != Marker::No ? "$8B + " : "";
  return lead + first.name + " + " + joint + second.name;
}

std::string CountText(std::int64_t count) { return StripBlanks(RealText(static_cast<float>(count))); }

bool AsksModeOnly(const FileSlot& first, const FileSlot& second) {
  return first.extension == "DEM" && first.modeResult > 0 && second.modeResult == 0;
}

void WriteSplice(const Files& files, const SplicePlan& plan, const FileSlot& first, const FileSlot& second,
                 const std::string& outputName, const SpliceSteps& steps) {
  // Each count is the length of the input already open, so what is copied
  // is the file that was opened even if its name is given to another.
  InputFile firstIn = files.Open(first.name);
  InputFile secondIn = files.Open(second.name);
  OutputFile out(files, outputName);
  CopySplice(plan, first, firstIn, second, secondIn, out, steps);
}

void WriteSplice(const Files& files, const SplicePlan& plan, const FileSlot& first, const FileSlot& second,
                 OutputFile& out, const SpliceSteps& steps) {
  InputFile firstIn = files.Open(first.name);
  InputFile secondIn = files.Open(second.name);
  CopySplice(plan, first, firstIn, second, secondIn, out, steps);
}

}  // namespace korvane
