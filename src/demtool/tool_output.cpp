// The kinds of output target and their writes: the atomic replace for
// files, writes straight through for everything else.
#include "demtool/tool_output.h"

#include <fcntl.h>

#include <cerrno>
#include <filesystem>

#include "base/errors.h"
#include "demtool/command_line.h"
#include "demtool/tool_failure.h"

namespace korvane {
namespace fs = std::filesystem;
namespace {

constexpr int MostLinks = 40;

// The name a dangling link leads to: its links followed to the end.
fs::path LinkEnd(fs::path path) {
  for (int links = 0; fs::is_symlink(path); ++links) {
    if (links == MostLinks) ThrowFileError(ELOOP);
    const fs::path target = fs::read_symlink(path);
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  return path;
}

}  // namespace

ToolOutput::ToolOutput(const std::optional<std::string>& name, std::ostream& standardOutput)
    : shown_(name.value_or(std::string(StandardStream))) {
  if (shown_ == StandardStream) {
    shown_ = "standard output";
    standardOutput_ = &standardOutput;
    return;
  }
  const fs::path path = *name;
  try {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec && ec != std::errc::no_such_file_or_directory) ThrowFileError(ec.value());
    if (fs::is_directory(status)) throw ToolFailure{ToolBadInput, "cannot write " + shown_ + ": it is a directory"};
    if (fs::is_regular_file(status)) {
      file_ = std::make_unique<AtomicFile>(fs::is_symlink(path) ? fs::canonical(path) : path);
    } else if (!fs::exists(status)) {
      file_ = std::make_unique<AtomicFile>(LinkEnd(path));
    } else {
      device_ = FileDescriptor(open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
      if (!device_.IsOpen()) ThrowFileError(errno);
    }
  } catch (const ErrorCode& error) {
    Fail(error.code());
  } catch (const fs::filesystem_error& error) {
    FailWith(error.code().value());
  }
}

void ToolOutput::Fail(int code) const {
  throw ToolFailure{ToolBadInput, "cannot write " + shown_ + ": " + WriteFaultText(code)};
}

void ToolOutput::FailWith(int error) const { Fail(NumberOf(FileErrorNumber(error))); }

void ToolOutput::Write(std::string_view bytes) {
  try {
    if (file_) return file_->Write(bytes);
  } catch (const ErrorCode& error) {
    Fail(error.code());
  }
  if (device_.IsOpen()) {
    if (const int error = device_.WriteAll(bytes)) FailWith(error);
    return;
  }
  if (!standardOutput_->write(bytes.data(), static_cast<std::streamsize>(bytes.size())))
    throw ToolFailure{ToolBadInput, "cannot write standard output"};
}

void ToolOutput::Commit() {
  try {
    if (file_) return file_->Commit();
  } catch (const ErrorCode& error) {
    Fail(error.code());
  }
  if (device_.IsOpen()) {
    if (const int error = device_.Close()) FailWith(error);
    return;
  }
  if (!standardOutput_->flush()) throw ToolFailure{ToolBadInput, "cannot write standard output"};
}

}  // namespace korvane
