// The splice plan, its proposal text and the copy of the two files into
// the output demo.
#include "format/splice_plan.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "base/numbers.h"
#include "base/text_helpers.h"
#include "format/demo_scan.h"
#include "format/mode_kinds.h"
#include "format/record_layout.h"
#include "format/splice_joint.h"
#include "platform/stop_signals.h"

namespace korvane {
namespace {

// The inputs are read this many bytes at a time; the output is buffered by
// its AtomicFile, and handed to the disk in the background every 8 MiB of
// an input, so that the copy and the disk work at once.
constexpr std::size_t ChunkSize = std::size_t{1} << 16;
constexpr std::int64_t WriteBackSize = std::int64_t{8} << 20;

// Copies count bytes, the head already read first, with a progress step
// and a look for a stop signal at every piece.
void CopyBytes(const FileSlot& slot, InputFile& in, std::string_view head, std::int64_t count, OutputFile& out,
               const SpliceSteps::Progress& copied) {
  std::string chunk(ChunkSize, '\0');
  std::int64_t done = 0;
  copied(slot, done, count);
  while (done < count) {
    CheckStopSignal();
    const auto want = static_cast<std::size_t>(std::min<std::int64_t>(count - done, ChunkSize));
    const auto offset = static_cast<std::size_t>(std::min<std::int64_t>(done, std::ssize(head)));
    std::size_t got = std::min(want, head.size() - offset);
    std::memcpy(chunk.data(), head.data() + offset, got);
    if (got < want) got += in.Read(chunk.data() + got, want - got);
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

// The bytes the first file gives: the whole file, its leading mode record,
// or the demo up to its last mode record.
std::int64_t FirstCount(const SplicePlan& plan, const FileSlot& first, std::int64_t length) {
  if (plan.ModeOnly) return BlockSize(FormOf(first.modeResult));
  if (plan.WithoutLastMode) return std::min(first.trailingModePos - 1, length);
  return length;
}

}  // namespace

std::int64_t TrailingModePos(const Files& files, const std::string& name) {
  const DemoFile demo = OpenDemo(files, name);
  PassScanner scanner(demo.bytes, demo.length);
  LoadPass last;
  while (scanner.More()) last = scanner.Next();
  return last.Start == PassStart::Mode && last.LoadEnd && RunEndAt(last).empty() ? last.ReadPos : 0;
}

// The plan the files' kinds give; where a first demo ends with a mode record
// and the second begins with one, the second's takes the first's place.
SplicePlan PlanFor(const FileSlot& first, const FileSlot& second) {
  if (first.extension == "MOD")
    return second.modeResult == 0 ? SplicePlan{Marker::Yes, Marker::Yes} : SplicePlan{};
  SplicePlan plan{Marker::No, second.modeResult == 0 ? Marker::Yes : Marker::No};
  plan.WithoutLastMode = second.modeResult > 0 && first.trailingModePos > 0;
  return plan;
}

std::string ProposalText(const SplicePlan& plan, const FileSlot& first, const FileSlot& second) {
  const std::string lead = plan.ModeOnly ? "Mode of " : plan.LeadMarker != Marker::No ? "$8A + " : "";
  const std::string joint = plan.JointMarker != Marker::No ? "$8B + " : "";
  const std::string without = plan.WithoutLastMode ? " (without its last mode)" : "";
  return lead + first.name + without + " + " + joint + second.name;
}

std::string CountText(std::int64_t count) { return StripBlanks(RealText(static_cast<float>(count))); }

bool AsksModeOnly(const FileSlot& first, const FileSlot& second) {
  return first.extension == "DEM" && first.modeResult > 0 && second.modeResult == 0;
}

namespace {

// The two inputs, open, with the counts they give and the bytes read for
// the joint check. Each count is the length of the input already open, so
// what is copied (and checked) is the file that was opened even if its
// name is given to another.
struct SpliceInputs {
  InputFile firstIn, secondIn;
  std::int64_t firstCount = 0, secondCount = 0;
  std::string firstHead, secondHead;
};

SpliceInputs OpenInputs(const Files& files, const SplicePlan& plan, const FileSlot& first, const FileSlot& second) {
  SpliceInputs in{files.Open(first.name), files.Open(second.name), 0, 0, {}, {}};
  in.firstCount = FirstCount(plan, first, in.firstIn.Length());
  in.secondCount = in.secondIn.Length();
  return in;
}

// Why the output would not load at its joint, if it would not.
std::optional<std::string> CheckJoint(const SplicePlan& plan, const FileSlot& first, SpliceInputs& in) {
  if (!JointWithinReach(plan, in.firstCount)) return std::nullopt;
  in.firstHead = in.firstIn.Read(in.firstCount);
  in.secondHead = in.secondIn.Read(LoadReach - (SecondDemoAt(plan, in.firstCount) - 1));
  return JointFault(plan, first.extension == "DEM", in.firstHead, in.secondHead, in.secondCount);
}

void CopySplice(const SplicePlan& plan, const FileSlot& first, const FileSlot& second, SpliceInputs& in,
                OutputFile& out, const SpliceSteps& steps) {
  if (plan.LeadMarker == Marker::Yes) WriteMarker(out, ModeMarker);
  steps.BeforeFirst(in.firstCount);
  CopyBytes(first, in.firstIn, in.firstHead, in.firstCount, out, steps.Copied);

  if (plan.JointMarker == Marker::Yes) WriteMarker(out, JointMarker);
  steps.BeforeSecond(in.secondCount);
  CopyBytes(second, in.secondIn, in.secondHead, in.secondCount, out, steps.Copied);
  CheckStopSignal();  // a signal during the last piece keeps the old output too
  out.Commit();
}

}  // namespace

std::optional<std::string> WriteSplice(const Files& files, const SplicePlan& plan, const FileSlot& first,
                                       const FileSlot& second, const std::string& outputName,
                                       const SpliceSteps& steps) {
  SpliceInputs in = OpenInputs(files, plan, first, second);
  if (auto fault = CheckJoint(plan, first, in)) return fault;
  OutputFile out(files, outputName);
  CopySplice(plan, first, second, in, out, steps);
  return std::nullopt;
}

std::optional<std::string> WriteSplice(const Files& files, const SplicePlan& plan, const FileSlot& first,
                                       const FileSlot& second, OutputFile& out, const SpliceSteps& steps) {
  SpliceInputs in = OpenInputs(files, plan, first, second);
  if (auto fault = CheckJoint(plan, first, in)) return fault;
  CopySplice(plan, first, second, in, out, steps);
  return std::nullopt;
}

}  // namespace korvane
