// The splice plan, its proposal and the copy of the two files into the
// output demo.
#include "splice/splice_engine.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fstream>

#include "demo/demo_format.h"
#include "platform/files.h"
#include "shell/dialogs.h"
#include "shell/errors.h"
#include "shell/numbers.h"
#include "shell/program.h"
#include "shell/texts.h"

namespace korvane {
namespace {

// The inputs are read this many bytes at a time; the output is buffered by
// its AtomicFile.
constexpr std::int64_t ChunkSize = 1 << 16;

// The plan the two files' kinds give. A mode file gets both markers, and no
// plan at all in front of a demo that begins with a mode record of its own;
// a first demo never gets a lead byte, and gets the joint byte only when the
// second demo has no mode record in front.
SplicePlan PlanFor(const FileSlot& first, const FileSlot& second) {
  if (first.extension == "MOD")
    return second.modeResult == 0 ? SplicePlan{Marker::Yes, Marker::Yes} : SplicePlan{};
  return SplicePlan{Marker::No, second.modeResult == 0 ? Marker::Yes : Marker::No};
}

// "$8A + PANEL.MOD + $8B + LAND.DEM": a marker that is not ruled out shows.
std::string ProposalText(const SplicePlan& plan, const FileSlot& first, const FileSlot& second) {
  const std::string lead = plan.ModeOnly ? "Mode of " : plan.LeadMarker != Marker::No ? "$8A + " : "";
  const std::string joint = plan.JointMarker != Marker::No ? "$8B + " : "";
  return lead + first.name + " + " + joint + second.name;
}

// Counts and lengths as single-precision number texts without blanks.
std::string CountText(std::int64_t count) { return StripBlanks(RealText(static_cast<float>(count))); }

std::ifstream OpenInput(const Program& p, const std::string& name) {
  std::ifstream in(p.files.PathOf(name), std::ios::binary);
  if (!in) ThrowFileError(errno ? errno : ENOENT);
  return in;
}

// Copies the next count bytes of the input to the output, in order; the
// copy stops early only if the input ends first.
void CopyBytes(std::ifstream& in, std::int64_t count, AtomicFile& out) {
  std::string chunk(static_cast<std::size_t>(ChunkSize), '\0');
  while (count > 0) {
    in.read(chunk.data(), std::min(count, ChunkSize));
    if (in.bad()) throw ErrorCode(57);
    const std::streamsize got = in.gcount();
    if (got == 0) return;
    out.Write(std::string_view(chunk.data(), static_cast<std::size_t>(got)));
    count -= got;
  }
}

void WriteMarker(AtomicFile& out, std::uint8_t marker) {
  out.Write(std::string(1, static_cast<char>(marker)));
}

}  // namespace

SplicePlan MakeSplicePlan(Program& p, const FileSlot& first, const FileSlot& second) {
  SplicePlan plan = PlanFor(first, second);
  if (first.extension == "DEM" && first.modeResult > 0 && second.modeResult == 0) {
    plan.ModeOnly = YesOrNo(p, 6, "(S)plice whole demo or just steal (M)ode?", "sm") == "M";
    NormalColours(p.screen);
  }
  Warning(p, false, "Proposed Splice...", ProposalText(plan, first, second), "", " ");
  return plan;
}

void Splice(Program& p, const SplicePlan& plan, const FileSlot& first, const FileSlot& second,
            const std::string& outputName) {
  std::ifstream firstIn = OpenInput(p, first.name);
  std::ifstream secondIn = OpenInput(p, second.name);
  AtomicFile out(p.files, outputName);
  const std::string outputPrompt = "Output to " + outputName;

  if (plan.LeadMarker == Marker::Yes) WriteMarker(out, ModeMarker);
  const std::int64_t firstCount = !plan.ModeOnly          ? p.files.Length(first.name)
                                  : first.modeResult < 40 ? ShortModeSize
                                                          : LongModeSize;
  Warning(p, false, "Splicing...", first.name + " [" + CountText(firstCount) + "]", outputPrompt, "");
  CopyBytes(firstIn, firstCount, out);

  if (plan.JointMarker == Marker::Yes) WriteMarker(out, JointMarker);
  const std::int64_t secondCount = p.files.Length(second.name);
  Warning(p, false, "Splicing...", first.name + " + " + second.name + " [" + CountText(secondCount) + "]",
          outputPrompt, "");
  CopyBytes(secondIn, secondCount, out);

  out.Commit();
  firstIn.close();
  secondIn.close();
  const std::int64_t outputLength = p.files.Length(outputName);
  Warning(p, true, "Splicing completed",
          first.name + " + " + second.name + " to " + outputName + " [" + CountText(outputLength) + "]",
          "Press spacebar to continue...", " ");
}

}  // namespace korvane
