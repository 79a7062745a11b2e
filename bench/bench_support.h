// A Program for the benchmarks: a temporary working directory, null devices
// that answer every key with the space bar and show pictures at a
// terminal's pace, and the real clock with its real memory query.
#pragma once

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "editor/shell/program.h"
#include "format/record_coding.h"
#include "platform/devices.h"
#include "support/file_bytes.h"
#include "support/null_devices.h"
#include "support/temporary_directory.h"

namespace korvane::bench {

class BenchDirectory : public TemporaryDirectory {
 public:
  void Write(const std::string& name, const std::string& bytes) const { test::WriteBytes(path() / name, bytes); }
};

constexpr int Frames = 2000;

// A leading long mode with its joint byte, then frames of a gentle turn,
// each with the key codes given (the last frame keeps the 80 that fit in
// its 100 bytes) and every tenth with a comment.
inline std::string BigDemo(int frames, std::string_view keys = "\x46\x50\x0c") {
  std::string demo(1, static_cast<char>(ModeMarker));
  demo += std::string(LongModeSize - 1, '\x20');
  demo += static_cast<char>(JointMarker);
  for (int i = 1; i <= frames; ++i) {
    FrameRecord record;
    record.Seconds = i % 50 == 0 ? 5 : 1;
    record.PosX = static_cast<float>(16384 + i * 0.05);
    record.PosY = static_cast<float>(500 + 100 * std::sin(i / 100.0));
    record.PosZ = static_cast<float>(16384 - i * 0.03);
    record.Heading = static_cast<float>(i % 360);
    record.Bank = 10;
    demo += EncodeStateBlock(record);
    if (i % 10 == 5) demo += std::string("\x84") + "frame comment" + '\0';
    demo += i < frames ? keys : keys.substr(0, 80);
  }
  return demo;
}

// The largest demo the format allows: 2000 frames of 100 key codes each.
inline std::string LargestDemo() {
  std::string keys;
  for (int k = 0; k < 100; ++k) keys += "\x46\x50\x0c\x48\x4b"[k % 5];
  return BigDemo(Frames, keys);
}

struct BenchProgram {
  BenchDirectory dir;
  NullDevices devices{" "};
  SystemClock clock;  // the memory status asks the system, as in a real run
  Program p{Platform{devices, devices, devices, clock}, Files(dir.path())};
  BenchProgram() { p.shell.ProgramTitle = "KORVANE v 1.0"; }
};

}  // namespace korvane::bench
