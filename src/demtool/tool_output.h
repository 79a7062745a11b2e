// Where a command writes its output, chosen by the kind of the target: a
// regular file or a new name is replaced atomically (through a symbolic
// link, the file it points to, so the link stays); a device, a FIFO, a
// terminal or standard output ("-", or no -o at all) is written through
// directly, without a temporary.
#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace korvane {

class ToolOutput {
 public:
  // Fails with a ToolFailure when the target cannot be written.
  ToolOutput(const std::optional<std::string>& name, std::ostream& standardOutput);
  ToolOutput(const ToolOutput&) = delete;
  ToolOutput& operator=(const ToolOutput&) = delete;

  // Written in order; the atomic replace takes place only on Commit.
  void Write(std::string_view bytes);
  void Commit();

 private:
  [[noreturn]] void Fail(int code) const;
  // The same for the errno value of a failed operation.
  [[noreturn]] void FailWith(int error) const;

  std::string shown_;
  std::ostream* standardOutput_ = nullptr;  // set when the output is standard output
  std::unique_ptr<AtomicFile> file_;        // set for the atomic replace
  FileDescriptor device_;                   // any other target, written through
};

}  // namespace korvane
