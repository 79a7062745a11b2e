// The scan of a demo file's bytes, record by record through the 150-byte
// window, into passes that say what each record is and where the next one
// starts.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "format/frame_store.h"
#include "format/mode_probe.h"
#include "format/record_coding.h"
#include "platform/files.h"

namespace korvane {

// The farthest a load can look: at most 2001 frame passes (the 2001st is
// refused) move on at most 149 bytes each, a mode of at most 528 bytes can
// stand before each of them and after the last, the search for the first
// frame moves on at most 148 bytes in each of the two passes of frame 1, and
// the last window or probe looks 529 bytes on: about 1.36 MB in all. Bytes
// past it are never looked at, so a huge file is not read whole, and every
// mode record a load finds lies within it.
constexpr std::int64_t LoadReach = std::int64_t{4} << 20;

constexpr int WindowSize = 150;
// A last frame not followed by a mode leaves fewer than this many bytes
// after its first byte.
constexpr int LastFrameReach = 100;

// "LOAD MODULE: error code - 1" (no record after a frame), "- 2" (a pass
// at a byte that starts no record), "- 3" (a frame's second byte is not 130).
std::string LoadMessage(int number);

// Where the first frame marker pair (128, 130 or 129, 130, whichever comes
// first) stands from a 1-based position of the bytes on, or 0: the pair
// at which the loader takes the next frame to start.
int FirstFramePair(std::string_view window, int from);

// A demo file as a load sees it: its length and the bytes a load can reach,
// both from one reading of the file.
struct DemoFile {
  Bytes bytes;
  std::int64_t length = 0;
};
DemoFile OpenDemo(const Files& files, const std::string& name);
// The demo as one reading of an open file finds it: the bytes up to the
// load's reach and the length of the file when it was opened; a file cut
// short while it is read ends where the read ends. A stream has no length
// to ask for: it is read to the reach and one byte more, which tells
// whether it goes on, and a load treats the length that gives as any
// length past its reach.
DemoFile ReadDemo(InputFile& in);

// How the search for the next record after a frame came out.
enum class NextRecord {
  Frame,      // a pair 128, 130 or 129, 130
  Mode,       // a byte 138
  LastFrame,  // nothing, near the end of the file: the frame ends at its first byte 0
  None,       // nothing, and too far from the end: "LOAD MODULE: error code - 1"
};

// A frame record as the loader reads it at the position of its pass.
struct FrameScan {
  std::array<char, StateBlock::Size> Block{};  // the state block as read
  FrameRecord Record;            // decoded, FilePos at the frame's first byte
  bool SecondByteWrong = false;  // "LOAD MODULE: error code - 3"
  NextRecord Next = NextRecord::None;
  int NextAt = 0;                // window position where the next record (or the closing 0) stands; 0 for None

  std::string_view BlockBytes() const { return {Block.data(), Block.size()}; }
};

// What a pass starts at: window byte 1.
enum class PassStart {
  Frame,    // 128, 129 or 139
  Mode,     // 138
  Unknown,  // anything else: "LOAD MODULE: error code - 2"
};

// One pass of the loader.
struct LoadPass {
  std::int16_t Frame = 0;      // CurrentFrame at the start of the pass
  std::int64_t ReadPos = 0;    // where the pass reads, after the search for the first frame
  PassStart Start = PassStart::Unknown;
  FrameScan FrameRead;         // for a frame
  ModeScan ModeRead;           // for a mode
  std::int64_t NextPos = 0;    // ReadPos of the next pass
  bool LoadEnd = false;        // the last frame, or a mode that ends the file
};

// The whole load: the mode check at position 1, then the passes. The last
// pass is the one that ends the load: the last frame or a trailing mode, a
// record or mode that is not recognised, or frame 2001, which the frame
// store refuses.
struct DemoScan {
  ModeScan LeadingMode;
  std::vector<LoadPass> Passes;
};

// A frame pass's variable part (window positions 21 to NextAt - 1) in the
// demo's bytes, to be split into key series and comment; empty for a frame
// without one. A pass holds no texts of its own, so that a load copies the
// key codes and the comment once, straight into the frame store. In line,
// as a load asks for every frame.
inline std::string_view VariablePartOf(const Bytes& demo, const LoadPass& pass) {
  const int size = pass.FrameRead.NextAt - VariablePartStart;
  if (pass.Start != PassStart::Frame || size <= 0) return {};
  // The part ends before a marker byte or at the first 0, and a window
  // past the bytes held reads zeros, so the part lies within the bytes.
  return std::string_view(demo.Data()).substr(static_cast<std::size_t>(pass.ReadPos - 1 + StateBlock::Size),
                                              static_cast<std::size_t>(size));
}

// The passes of a demo one at a time, in the order of DemoScan's list, so
// that a load can store each pass as it is found instead of listing them
// all first.
class PassScanner {
 public:
  // The bytes must outlive the scanner.
  PassScanner(const Bytes& demo, std::int64_t demoLength);
  const ModeScan& LeadingMode() const { return leadingMode_; }
  // Whether a pass is still to come.
  bool More() const { return more_; }
  // The next pass, kept until the one after it is scanned.
  const LoadPass& Next();

 private:
  // The pass at the read position for the frame number; while the number
  // is 1 the pass first looks for the first frame's marker pair.
  void Scan();

  const Bytes& demo_;
  std::int64_t demoLength_;
  ModeScan leadingMode_;
  bool more_ = true;
  std::int64_t readPos_ = 0;
  std::int16_t frame_ = 1;
  LoadPass pass_;
  std::string padded_;  // for a window that reaches past the bytes held
};

DemoScan ScanDemo(const DemoFile& demo);

// The message for the frame after the 2000th, which the frame store refuses.
inline constexpr const char* TooManyFramesMessage = "error code 9: more than 2000 frames";

// The message the run ends with at a pass of the load: a byte that starts
// no record, a mode record the mode check does not recognise, or frame
// 2001; "" when the load goes on.
std::string RunEndAt(const LoadPass& pass);

}  // namespace korvane
