// The scan of a demo's bytes into passes, and the intake of a scanned frame
// or mode into the frame store.
#include "format/demo_scan.h"

#include <algorithm>
#include <string_view>

#include "base/numbers.h"
#include "format/save_mark.h"

namespace korvane {
namespace {

const std::string OneSecondPair{static_cast<char>(OneSecondMarker), static_cast<char>(SecondMarker)};
const std::string FiveSecondPair{static_cast<char>(FiveSecondMarker), static_cast<char>(SecondMarker)};

// The 1-based window position where the bytes occur from a position on, or 0.
int Find(const std::string& window, int from, std::string_view bytes) {
  const std::size_t at = window.find(bytes, static_cast<std::size_t>(from - 1));
  return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

int FindByte(const std::string& window, int from, std::uint8_t byte) {
  const char c = static_cast<char>(byte);
  return Find(window, from, std::string_view(&c, 1));
}

FrameScan ScanFrame(const DemoFile& demo, std::int64_t readPos, const std::string& window) {
  FrameScan frame;
  frame.Block = window.substr(0, StateBlock::Size);
  frame.SecondByteWrong = static_cast<std::uint8_t>(window[1]) != SecondMarker;
  DecodeStateBlock(frame.Block, frame.Record);
  frame.Record.FilePos = static_cast<std::int32_t>(readPos);
  const int one = Find(window, VariablePartStart, OneSecondPair);
  const int five = Find(window, VariablePartStart, FiveSecondPair);
  if (one || five) {
    frame.Next = NextRecord::Frame;
    frame.NextAt = one && five ? std::min(one, five) : std::max(one, five);
  } else if (const int mode = FindByte(window, VariablePartStart, ModeMarker)) {
    frame.Next = NextRecord::Mode;
    frame.NextAt = mode;
  } else if (demo.length - readPos < LastFrameReach) {
    // Past the end of the file the window holds zeros, so a 0 is always
    // found here.
    frame.Next = NextRecord::LastFrame;
    frame.NextAt = FindByte(window, VariablePartStart, CommentEnd);
  }
  if (frame.NextAt > VariablePartStart)
    frame.Part = SplitVariablePart(std::string_view(window).substr(StateBlock::Size, frame.NextAt - VariablePartStart));
  return frame;
}

bool Refused(const LoadPass& pass) {
  return pass.Start == PassStart::Unknown || (pass.Start == PassStart::Mode && pass.ModeRead.Kind == 0);
}

}  // namespace

std::string LoadMessage(int number) { return "LOAD MODULE: error code - " + std::to_string(number); }

DemoFile OpenDemo(const Files& files, const std::string& name) {
  DemoFile demo;
  demo.length = files.Length(name);
  demo.bytes = files.ReadFirst(name, LoadReach);
  return demo;
}

LoadPass ScanPass(const DemoFile& demo, std::int64_t readPos, std::int16_t frame) {
  LoadPass pass;
  pass.Frame = frame;
  pass.ReadPos = readPos;
  std::string window = demo.bytes.Read(readPos, WindowSize);
  if (frame == 1) {
    int v = Find(window, 1, OneSecondPair);
    if (!v) v = Find(window, 1, FiveSecondPair);
    if (v > 1) {
      pass.ReadPos += v - 1;
      window = demo.bytes.Read(pass.ReadPos, WindowSize);
    }
  }
  pass.NextPos = pass.ReadPos;
  switch (static_cast<std::uint8_t>(window[0])) {
    case OneSecondMarker:
    case FiveSecondMarker:
    case JointMarker:
      pass.Start = PassStart::Frame;
      pass.FrameRead = ScanFrame(demo, pass.ReadPos, window);
      // With no record found (NextAt 0) the next pass starts one byte back.
      pass.NextPos = pass.ReadPos + pass.FrameRead.NextAt - 1;
      pass.LoadEnd = pass.FrameRead.Next == NextRecord::LastFrame;
      break;
    case ModeMarker:
      pass.Start = PassStart::Mode;
      pass.ModeRead = ScanMode(demo.bytes, demo.length, pass.ReadPos);
      pass.NextPos = pass.ModeRead.NextPos;
      pass.LoadEnd = pass.ModeRead.LoadEnd;
      break;
    default:
      pass.Start = PassStart::Unknown;
  }
  return pass;
}

DemoScan ScanDemo(const DemoFile& demo) {
  DemoScan scan;
  scan.LeadingMode = ScanMode(demo.bytes, demo.length, 1);
  if (scan.LeadingMode.Found && scan.LeadingMode.Kind == 0) return scan;
  std::int64_t readPos = scan.LeadingMode.NextPos;
  bool loadEnd = scan.LeadingMode.LoadEnd;
  std::int16_t frame = 1;
  // Every frame pass takes the next frame number, and a recognised mode is
  // always followed by a frame marker or the end of the file, so the passes
  // end by frame 2001 at the latest, also where frames without a following
  // record send the next pass one byte back again and again.
  do {
    const LoadPass& pass = scan.Passes.emplace_back(ScanPass(demo, readPos, frame));
    if (Refused(pass)) break;
    if (pass.Start == PassStart::Frame && ++frame > FrameCapacity + 1) break;
    readPos = pass.NextPos;
    loadEnd = pass.LoadEnd;
  } while (!loadEnd);
  return scan;
}

}  // namespace korvane
