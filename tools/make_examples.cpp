// Makes the sample demos of examples/: short flights of smooth positions
// and angles with a leading long mode record, a mode record between frames,
// key codes and comments, each checked with the loader's own scan.
// Usage: korvane-examples DIRECTORY
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/errors.h"
#include "format/demo_scan.h"
#include "format/record_coding.h"
#include "platform/files.h"

namespace korvane {
namespace {

constexpr double Pi = 3.14159265358979323846;

// A stretch of flight: frames of the same duration, turning and climbing at
// steady rates, the attitude easing towards the stretch's pitch and bank.
struct Segment {
  int frames;
  int seconds;           // 1, or 5 for a quiet stretch
  double turnRate;       // degrees per second, positive to the right
  double climbRate;      // height units per second
  double pitch, bank;    // attitude held in the stretch, degrees
};

// How a mode record is attached: a joint byte after it, or a next frame
// that begins with 139.
struct ModeForm {
  int size;  // ShortModeSize or LongModeSize
  bool joint = false;
  bool nextFrom139 = false;
};

struct DemoPlan {
  std::string name;
  double heading;  // at the start, degrees
  double height;
  std::vector<Segment> segments;
  std::map<int, ModeForm> modes;  // the frame each mode stands before; frame count + 1 for a trailing one
  std::map<int, std::string> comments;
  std::map<int, std::string> keys;
};

// The body of a mode record: settings that look like the host's (bytes
// below 128 so that no marker pair can appear), panel off, and the clock.
std::string ModeBlock(const ModeForm& form, int clock) {
  std::string block(static_cast<std::size_t>(form.size), '\0');
  block[0] = static_cast<char>(ModeMarker);
  unsigned seed = 12345;
  for (std::size_t i = 1; i < block.size(); ++i) {
    seed = seed * 1103515245u + 12345u;
    block[i] = static_cast<char>((seed >> 16) % 100);
  }
  auto put = [&block](int position, int value) { block[static_cast<std::size_t>(position - 1)] = static_cast<char>(value); };
  using namespace ModeBlock;
  put(PanelPairA, PanelOffPairs.a1), put(PanelPairA + 1, PanelOffPairs.a2), put(Cycle, 0), put(Toggle192, 0);
  put(Hours, clock / 3600 % 24), put(Hours + 1, clock / 60 % 60), put(Hours + 2, clock % 60);
  put(PanelPairB, PanelOffPairs.b1), put(PanelPairB + 1, PanelOffPairs.b2), put(Level, 0), put(Level + 1, 32);
  put(Setting, 32), put(Toggle514, 0), put(Toggle515, 0);
  if (form.joint) block += static_cast<char>(JointMarker);
  return block;
}

std::string Demo(const DemoPlan& plan) {
  double x = 16384.25, y = plan.height, z = 16383.5, heading = plan.heading, pitch = 0, bank = 0;
  const double speed = 0.05;  // horizontal units per second
  int clock = 10 * 3600;       // 10:00:00 at the first frame
  int frame = 1;
  std::string out;
  for (const Segment& segment : plan.segments) {
    for (int step = 0; step < segment.frames; ++step, ++frame) {
      const auto mode = plan.modes.find(frame);
      if (mode != plan.modes.end()) out += ModeBlock(mode->second, clock);
      FrameRecord record;
      record.PosX = static_cast<float>(x);
      record.PosY = static_cast<float>(y);
      record.PosZ = static_cast<float>(z);
      record.Pitch = static_cast<float>(pitch);
      record.Bank = static_cast<float>(bank);
      record.Heading = static_cast<float>(std::fmod(heading + 360.0, 360.0));
      record.Seconds = static_cast<std::int16_t>(segment.seconds);
      std::string bytes = EncodeStateBlock(record);
      if (mode != plan.modes.end() && mode->second.nextFrom139) bytes[0] = static_cast<char>(JointMarker);
      if (const auto comment = plan.comments.find(frame); comment != plan.comments.end())
        bytes += static_cast<char>(CommentStart) + comment->second + static_cast<char>(CommentEnd);
      if (const auto keys = plan.keys.find(frame); keys != plan.keys.end()) bytes += keys->second;
      out += bytes;
      const double dt = segment.seconds;
      pitch += (segment.pitch - pitch) * 0.2;
      bank += (segment.bank - bank) * 0.2;
      heading = std::fmod(heading + segment.turnRate * dt + 360.0, 360.0);
      x += speed * dt * std::sin(heading * Pi / 180);
      z += speed * dt * std::cos(heading * Pi / 180);
      y = std::max(0.0, y + segment.climbRate * dt);
      clock += segment.seconds;
    }
  }
  if (const auto trailing = plan.modes.find(frame); trailing != plan.modes.end()) out += ModeBlock(trailing->second, clock);
  return out;
}

// The loader must read every frame of a sample without a numbered message.
bool LoadsCleanly(const std::string& bytes, int frames) {
  const DemoScan scan = ScanDemo(DemoFile{Bytes(bytes), static_cast<std::int64_t>(bytes.size())});
  if (scan.LeadingMode.Kind == 0) return false;
  int stored = 0;
  for (const LoadPass& pass : scan.Passes) {
    if (pass.Start == PassStart::Unknown || (pass.Start == PassStart::Mode && pass.ModeRead.Kind == 0)) return false;
    if (pass.Start != PassStart::Frame) continue;
    if (pass.FrameRead.SecondByteWrong || pass.FrameRead.Next == NextRecord::None) return false;
    ++stored;
  }
  return stored == frames;
}

int FrameTotal(const DemoPlan& plan) {
  int total = 0;
  for (const Segment& segment : plan.segments) total += segment.frames;
  return total;
}

std::vector<DemoPlan> Plans() {
  const ModeForm leading{LongModeSize, true};
  DemoPlan climb{
      .name = "CLIMB.DEM",
      .heading = 270,
      .height = 0,
      .segments = {{10, 1, 0, 0, 0, 0}, {50, 1, 0, 6, 8, 0}, {30, 1, 1.5, 5, 6, 20}, {60, 1, 0, 4, 5, 0},
                   {40, 5, 0, 2, 2, 0}, {40, 1, -2, 1, 2, -25}, {70, 1, 0, 0, 0, 0}},
      .modes = {{1, leading}, {150, {LongModeSize}}},
      .comments = {{3, "cut(from)"}, {12, "gear up"}, {40, "roll(left)"}, {70, "roll(off)"},
                   {160, "turb(low)"}, {190, "turb(off)"}, {295, "cut(to)"}},
      .keys = {{2, "\x3E\x3E"}, {5, "\x3E"}, {11, "\x46\x49"}, {25, "\x49"}, {61, "\x51"},
               {95, "\x1F"}, {120, "\x42"}, {200, "\x46\x51\x51"}, {260, "\x3B"}, {299, "\x44"}},
  };
  DemoPlan circuit{
      .name = "CIRCUIT.DEM",
      .heading = 90,
      .height = 0,
      .segments = {{20, 1, 0, 15, 8, 0}, {45, 1, 2, 0, 0, 20}, {60, 1, 0, 0, 0, 0}, {45, 1, 2, 0, 0, 20},
                   {80, 1, 0, 0, 0, 0}, {45, 1, 2, -1, -2, 20}, {60, 1, 0, -2, -3, 0}, {45, 1, 2, -1.5, -2, 20}},
      .modes = {{1, leading}, {201, {ShortModeSize, true}}, {401, {LongModeSize}}},
      .comments = {{1, "Circuit of runway 09"}, {21, "spin(right)"}, {65, "spin(off)"},
                   {126, "panel(on)"}, {170, "panel(off)"}, {300, "flaps down"}},
      .keys = {{4, "\x3E"}, {30, "\x22"}, {126, "\x10"}, {250, "\x26"}, {300, "\x49"}, {399, "\x44"}},
  };
  DemoPlan landing{
      .name = "LANDING.DEM",
      .heading = 180,
      .height = 1300,
      .segments = {{30, 5, 0, -3, -2, 0}, {40, 1, -1.5, -4, -3, -15}, {100, 1, 0, -5, -4, 0},
                   {60, 1, 0, -2, -2, 0}, {20, 1, 0, -3.5, 2, 0}},
      .modes = {{1, leading}, {71, {LongModeSize, false, true}}, {251, {LongModeSize, true}}},
      .comments = {{1, "Approach from the north"}, {80, "turb(on)"}, {150, "turb(off)"}, {200, "gear down"}},
      .keys = {{31, "\x51\x51"}, {100, "\x49"}, {210, "\x42\x42"}, {231, "\x44"}},
  };
  return {climb, circuit, landing};
}

}  // namespace
}  // namespace korvane

int main(int argc, char** argv) {
  using namespace korvane;
  if (argc != 2) {
    std::fprintf(stderr, "usage: korvane-examples DIRECTORY\n");
    return 2;
  }
  try {
    const Files files{std::filesystem::path(argv[1])};
    for (const DemoPlan& plan : Plans()) {
      const std::string bytes = Demo(plan);
      if (!LoadsCleanly(bytes, FrameTotal(plan))) {
        std::fprintf(stderr, "korvane-examples: %s would not load cleanly\n", plan.name.c_str());
        return 1;
      }
      AtomicFile file(files, plan.name);
      file.Write(bytes);
      file.Commit();
      std::printf("%s: %d frames, %zu bytes\n", plan.name.c_str(), FrameTotal(plan), bytes.size());
    }
  } catch (const ErrorCode& error) {
    std::fprintf(stderr, "korvane-examples: error code %d\n", error.code());
    return 1;
  }
  return 0;
}
