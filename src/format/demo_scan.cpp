// The scan of a demo's bytes into passes, one at a time as a load stores
// them, or all of them for korvane-dem.
#include "format/demo_scan.h"

#include <algorithm>

namespace korvane {
namespace {

// The 1-based window position where the byte occurs from a position on, or 0.
int FindByte(std::string_view window, int from, std::uint8_t byte) {
  const std::size_t at = window.find(static_cast<char>(byte), static_cast<std::size_t>(from - 1));
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

// Reads the frame into a pass's frame scan, which is still as made.
void ScanFrame(std::int64_t demoLength, std::int64_t readPos, std::string_view window, FrameScan& frame) {
  std::copy_n(window.begin(), StateBlock::Size, frame.Block.begin());
  frame.SecondByteWrong = static_cast<std::uint8_t>(window[1]) != SecondMarker;
  DecodeStateBlock(window.substr(0, StateBlock::Size), frame.Record);
  frame.Record.FilePos = static_cast<std::int32_t>(readPos);
  if (const int pair = FirstFramePair(window, VariablePartStart)) {
    frame.Next = NextRecord::Frame;
    frame.NextAt = pair;
  } else if (const int mode = FindByte(window, VariablePartStart, ModeMarker)) {
    frame.Next = NextRecord::Mode;
    frame.NextAt = mode;
  } else if (demoLength - readPos < LastFrameReach) {
    // Past the end of the file the window holds zeros, so a 0 is always
    // found here.
    frame.Next = NextRecord::LastFrame;
    frame.NextAt = FindByte(window, VariablePartStart, CommentEnd);
  }
}

bool Refused(const LoadPass& pass) {
  return pass.Start == PassStart::Unknown || (pass.Start == PassStart::Mode && pass.ModeRead.Kind == 0);
}

}  // namespace

std::string LoadMessage(int number) { return "LOAD MODULE: error code - " + std::to_string(number); }

int FirstFramePair(std::string_view window, int from) {
  // From one byte 130 to the next, with memchr: among a frame's key codes
  // it is rare, and a hundred key codes are passed over at once.
  constexpr char Second = static_cast<char>(SecondMarker);
  for (std::size_t second = window.find(Second, static_cast<std::size_t>(from)); second != std::string_view::npos;
       second = window.find(Second, second + 1)) {
    if (IsFrameMarker(static_cast<std::uint8_t>(window[second - 1]))) return static_cast<int>(second);
  }
  return 0;
}

DemoFile OpenDemo(const Files& files, const std::string& name) {
  InputFile in = files.Open(name);
  return ReadDemo(in);
}

DemoFile ReadDemo(InputFile& in) {
  // The length and the bytes of one open file, so that they agree.
  DemoFile demo{Bytes(in.Read(in.IsStream() ? LoadReach + 1 : LoadReach)), in.Length()};
  if (in.IsStream() || demo.bytes.Length() < std::min(demo.length, LoadReach)) demo.length = demo.bytes.Length();
  return demo;
}

PassScanner::PassScanner(const Bytes& demo, std::int64_t demoLength)
    : demo_(demo), demoLength_(demoLength), leadingMode_(ScanMode(demo, demoLength, 1)) {
  more_ = !leadingMode_.Unrecognised();
  readPos_ = leadingMode_.NextPos;
}

void PassScanner::Scan() {
  LoadPass& pass = pass_;
  // The pass is cleared part by part: a load clears one for every frame,
  // and a whole pass cleared at once is one block store, slow for its size.
  pass.FrameRead = FrameScan{};
  pass.ModeRead = ModeScan{};
  pass.Frame = frame_;
  pass.ReadPos = readPos_;
  pass.Start = PassStart::Unknown;
  pass.LoadEnd = false;
  std::string_view window = demo_.Window(readPos_, WindowSize, padded_);
  if (frame_ == 1) {
    // The first frame is found as every later one is: by whichever pair
    // comes first, so a 5-second first frame is not passed over for a
    // 1-second frame after it.
    const int v = FirstFramePair(window, 1);
    if (v > 1) {
      pass.ReadPos += v - 1;
      window = demo_.Window(pass.ReadPos, WindowSize, padded_);
    }
  }
  pass.NextPos = pass.ReadPos;
  switch (static_cast<std::uint8_t>(window[0])) {
    case OneSecondMarker:
    case FiveSecondMarker:
    case JointMarker:
      pass.Start = PassStart::Frame;
      ScanFrame(demoLength_, pass.ReadPos, window, pass.FrameRead);
      // With no record found (NextAt 0) the next pass starts one byte back.
      pass.NextPos = pass.ReadPos + pass.FrameRead.NextAt - 1;
      pass.LoadEnd = pass.FrameRead.Next == NextRecord::LastFrame;
      break;
    case ModeMarker:
      pass.Start = PassStart::Mode;
      pass.ModeRead = ScanMode(demo_, demoLength_, pass.ReadPos);
      pass.NextPos = pass.ModeRead.NextPos;
      pass.LoadEnd = pass.ModeRead.LoadEnd;
      break;
    default:
      break;
  }
}

// Every frame pass takes the next frame number, and a recognised mode is
// always followed by a frame marker or the end of the file, so the passes
// end by frame 2001 at the latest, also where frames without a following
// record send the next pass one byte back again and again.
const LoadPass& PassScanner::Next() {
  Scan();
  const LoadPass& pass = pass_;
  if (Refused(pass) || (pass.Start == PassStart::Frame && ++frame_ > FrameCapacity + 1)) {
    more_ = false;
  } else {
    readPos_ = pass.NextPos;
    more_ = !pass.LoadEnd;
  }
  return pass;
}

std::string RunEndAt(const LoadPass& pass) {
  switch (pass.Start) {
    case PassStart::Frame:
      return pass.Frame > FrameCapacity ? TooManyFramesMessage : "";
    case PassStart::Mode:
      return pass.ModeRead.Kind == 0 ? std::string(UnknownModeMessage) : "";
    case PassStart::Unknown:
      break;
  }
  return LoadMessage(2);
}

DemoScan ScanDemo(const DemoFile& demo) {
  PassScanner scanner(demo.bytes, demo.length);
  DemoScan scan;
  scan.LeadingMode = scanner.LeadingMode();
  while (scanner.More()) scan.Passes.push_back(scanner.Next());
  return scan;
}

}  // namespace korvane
