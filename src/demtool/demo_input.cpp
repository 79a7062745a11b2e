// Opening the input of a command: a regular file by its length and the
// bytes the load can reach, a stream by reading it through, and the bytes
// in file order for the commands that show them all.
#include "demtool/demo_input.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/errors.h"
#include "demtool/command_line.h"
#include "demtool/tool_failure.h"

namespace korvane {
namespace {

constexpr std::size_t ChunkSize = 1 << 16;

}  // namespace

std::string ShownInputName(const std::string& name) {
  return name == StandardStream ? "standard input" : name;
}

std::string_view FileBytes::Take(std::size_t count) {
  const auto held = static_cast<std::size_t>(head_.Length());
  if (at_ + count <= held) {
    const std::string_view bytes = std::string_view(head_.Data()).substr(at_, count);
    at_ += count;
    return bytes;
  }
  const std::size_t fromHead = at_ < held ? held - at_ : 0;
  buffer_.assign(head_.Data(), std::min(at_, held), fromHead);
  buffer_.resize(count);
  const std::size_t wanted = count - fromHead;
  if (!tail_ || std::fread(buffer_.data() + fromHead, 1, wanted, tail_) != wanted)
    throw ErrorCode(tail_ && std::ferror(tail_) ? ErrorNumber::DeviceIoError : ErrorNumber::InputPastEndOfFile);
  at_ += count;
  return buffer_;
}

DemoInput::DemoInput(const std::string& name, std::istream& standardInput, PastReach pastReach)
    : shown_(ShownInputName(name)) {
  if (name == StandardStream) {
    ReadStream(
        [&](char* to, std::size_t count) {
          standardInput.read(to, static_cast<std::streamsize>(count));
          if (standardInput.bad()) CannotRead(std::strerror(errno));
          return static_cast<std::size_t>(standardInput.gcount());
        },
        pastReach);
    return;
  }
  std::unique_ptr<std::FILE, Closer> file(std::fopen(name.c_str(), "rb"));
  struct stat info {};
  if (!file || fstat(fileno(file.get()), &info) != 0) CannotRead(std::strerror(errno));
  if (S_ISDIR(info.st_mode)) CannotRead("it is a directory");
  if (S_ISREG(info.st_mode)) {
    tail_ = std::move(file);
    ReadFile(tail_.get(), info.st_size);
    return;
  }
  ReadStream(
      [&](char* to, std::size_t count) {
        const std::size_t got = std::fread(to, 1, count, file.get());
        if (got == 0 && std::ferror(file.get())) CannotRead(std::strerror(errno));
        return got;
      },
      pastReach);
}

void DemoInput::CannotRead(const std::string& why) const {
  throw ToolFailure{ToolBadInput, "cannot read " + shown_ + ": " + why};
}

// The length from the file system and the bytes the load can reach, as
// the editor's load takes them; the file stays open just past them.
void DemoInput::ReadFile(std::FILE* file, std::int64_t length) {
  std::string head(static_cast<std::size_t>(std::min(length, LoadReach)), '\0');
  head.resize(std::fread(head.data(), 1, head.size(), file));
  if (std::ferror(file)) CannotRead(std::strerror(errno));
  demo_ = DemoAsRead(std::move(head), length);
}

void DemoInput::ReadStream(const ReadSome& read, PastReach pastReach) {
  std::string head;
  std::string chunk(ChunkSize, '\0');
  std::int64_t length = 0;
  while (const std::size_t got = read(chunk.data(), chunk.size())) {
    length += static_cast<std::int64_t>(got);
    std::string_view piece(chunk.data(), got);
    const std::size_t intoHead = std::min(piece.size(), static_cast<std::size_t>(LoadReach) - head.size());
    head += piece.substr(0, intoHead);
    piece.remove_prefix(intoHead);
    if (piece.empty() || pastReach == PastReach::Count) continue;
    if (!tail_) tail_.reset(std::tmpfile());
    if (!tail_ || std::fwrite(piece.data(), 1, piece.size(), tail_.get()) != piece.size())
      CannotRead("no room to keep it aside: " + FaultText(NumberOf(FileErrorNumber(errno))));
  }
  if (tail_ && (std::fflush(tail_.get()) != 0 || std::fseek(tail_.get(), 0, SEEK_SET) != 0))
    CannotRead("no room to keep it aside: " + FaultText(NumberOf(FileErrorNumber(errno))));
  demo_.length = length;
  demo_.bytes = Bytes(std::move(head));
}

}  // namespace korvane
