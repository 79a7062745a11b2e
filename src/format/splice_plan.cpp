// The splice plan, its proposal text and the copy of the two files into
// the output demo.
#include "format/splice_plan.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fstream>

#include "base/errors.h"
#include "base/numbers.h"
#include "base/text_helpers.h"
#include "format/mode_kinds.h"
#include "format/record_layout.h"

namespace korvane {
namespace {

// The inputs are read this many bytes at a time; the output is buffered by
// its AtomicFile.
constexpr std::int64_t ChunkSize = 1 << 16;

std::ifstream OpenInput(const Files& files, const std::string& name) {
  std::ifstream in(files.PathOf(name), std::ios::binary);
  if (!in) ThrowFileError(errno ? errno : ENOENT, name);
  return in;
}

// Copies the next count bytes of the input to the output, in order; the
// copy stops early only if the input ends first.
void CopyBytes(std::ifstream& in, std::int64_t count, AtomicFile& out) {
  std::string chunk(static_cast<std::size_t>(ChunkSize), '\0');
  while (count > 0) {
    in.read(chunk.data(), std::min(count, ChunkSize));
    if (in.bad()) throw ErrorCode(ErrorNumber::DeviceIoError);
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
  std::ifstream firstIn = OpenInput(files, first.name);
  std::ifstream secondIn = OpenInput(files, second.name);
  AtomicFile out(files, outputName);

  if (plan.LeadMarker == Marker::Yes) WriteMarker(out, ModeMarker);
  const std::int64_t firstCount =
      !plan.ModeOnly ? files.Length(first.name) : BlockSize(FormOf(first.modeResult));
  steps.BeforeFirst(firstCount);
  CopyBytes(firstIn, firstCount, out);

  if (plan.JointMarker == Marker::Yes) WriteMarker(out, JointMarker);
  const std::int64_t secondCount = files.Length(second.name);
  steps.BeforeSecond(secondCount);
  CopyBytes(secondIn, secondCount, out);
  out.Commit();
}

}  // namespace korvane
