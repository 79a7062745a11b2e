// The input a command reads, named on its command line: a file by its path
// or standard input for "-", of any kind (a regular file, a FIFO, a device,
// a pipe), through the platform's one input file. A demo is read as the
// editor's loader reads it: the bytes it can reach in memory, the length
// from the file system. A stream has no length to ask for: it is read up to
// the loader's reach, and only a command that shows every byte (dump) reads
// on, taking the rest as it comes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "demtool/tool_streams.h"
#include "format/demo_scan.h"

namespace korvane {

// The name of an input in messages and reports: the path, or "standard
// input".
std::string ShownInputName(const std::string& name);

// Ends the command: "cannot read NAME: file not found (error code 53)".
[[noreturn]] void CannotRead(const std::string& shown, int code);

// The file named on the command line, or standard input for "-"; fails
// with a ToolFailure.
InputFile OpenToolInput(const std::string& name, const StandardStreams& standard);

// The bytes of a demo file in file order, each taken once: first those the
// load can reach, then the rest from the file that follows them.
class FileBytes {
 public:
  // openEnded: the file is a stream that goes on past the bytes held, to
  // an end that no length tells.
  FileBytes(const Bytes& head, InputFile* tail, bool openEnded = false)
      : head_(head), tail_(tail), openEnded_(openEnded) {}
  // The next count bytes; fails with 62 when the file ends before them.
  std::string_view Take(std::size_t count);
  // The next count bytes, fewer only at the end of the file.
  std::string_view TakeSome(std::size_t count);
  bool OpenEnded() const { return openEnded_; }
  // How many bytes were taken so far.
  std::int64_t Taken() const { return static_cast<std::int64_t>(at_); }

 private:
  const Bytes& head_;
  InputFile* tail_;  // nullptr when the head holds the whole file
  bool openEnded_;
  std::size_t at_ = 0;
  std::string buffer_;
};

// What a command does with the bytes past the loader's reach.
enum class PastReach {
  Left,   // they are not read (info, plot, export, edit); a stream that goes on is noted
  Shown,  // they are read too, through AllBytes (dump)
};

class DemoInput {
 public:
  DemoInput(const std::string& name, StandardStreams& standard, PastReach pastReach);

  const DemoFile& Demo() const { return demo_; }
  // The demo itself, for a load that keeps its bytes.
  DemoFile TakeDemo() { return std::move(demo_); }
  // The name in messages and reports: the path, or "standard input".
  const std::string& ShownName() const { return shown_; }
  // A stream that goes on past the loader's reach: Demo() holds the reach
  // and one byte more, and the length of the stream is not known.
  bool GoesPastReach() const { return goesPastReach_; }
  // Every byte of the file in order, for PastReach::Shown; to be called
  // once.
  FileBytes AllBytes() { return FileBytes(demo_.bytes, &*file_, goesPastReach_); }

 private:
  std::string shown_;
  std::optional<InputFile> file_;  // open for PastReach::Shown
  DemoFile demo_;
  bool goesPastReach_ = false;
};

}  // namespace korvane
