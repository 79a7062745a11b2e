// The demo file a command reads, opened as the editor's loader opens it:
// the bytes the load can reach in memory, the length from the file system.
// A command that shows every byte takes the rest in file order, straight
// from the file. Standard input, a FIFO or a device has no length to ask
// for: what lies past the reach is counted as it is read, and kept aside in
// an unnamed temporary file for a command that shows it.
#pragma once

#include <cstdio>
#include <functional>
#include <istream>
#include <memory>
#include <string>
#include <string_view>

#include "format/demo_scan.h"

namespace korvane {

// The name of an input in messages and reports: the path, or "standard
// input".
std::string ShownInputName(const std::string& name);

// The bytes of a demo file in file order, each taken once: first those the
// load can reach, then the rest from the file that follows them.
class FileBytes {
 public:
  FileBytes(const Bytes& head, std::FILE* tail) : head_(head), tail_(tail) {}
  // The next count bytes; fails with 62 when the file ends before them.
  std::string_view Take(std::size_t count);

 private:
  const Bytes& head_;
  std::FILE* tail_;  // nullptr when the head holds the whole file
  std::size_t at_ = 0;
  std::string buffer_;
};

// What a command does with the bytes past the load's reach.
enum class PastReach {
  Count,  // only their number matters (info)
  Keep,   // they are shown too (dump)
};

class DemoInput {
 public:
  // The file named on the command line, or standard input for "-". Fails
  // with a ToolFailure.
  DemoInput(const std::string& name, std::istream& standardInput, PastReach pastReach);

  const DemoFile& Demo() const { return demo_; }
  // The name in messages and reports: the path, or "standard input".
  const std::string& ShownName() const { return shown_; }
  // Every byte of the file in order, for PastReach::Keep; to be called once.
  FileBytes AllBytes() { return FileBytes(demo_.bytes, tail_.get()); }

 private:
  // Reads at most the count into the place; 0 at the end of the input.
  using ReadSome = std::function<std::size_t(char* to, std::size_t count)>;

  void ReadFile(std::FILE* file, std::int64_t length);
  void ReadStream(const ReadSome& read, PastReach pastReach);
  [[noreturn]] void CannotRead(const std::string& why) const;

  struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };

  std::string shown_;
  DemoFile demo_;
  std::unique_ptr<std::FILE, Closer> tail_;  // the file, or the temporary copy of what lies past the reach
};

}  // namespace korvane
