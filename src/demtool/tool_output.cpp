// Opening an output by the kind of its target, and the writes of the
// commands that write piece by piece.
#include "demtool/tool_output.h"

#include <filesystem>

#include "base/errors.h"
#include "demtool/tool_constants.h"
#include "demtool/tool_failure.h"

namespace korvane {
namespace fs = std::filesystem;
namespace {

// Opens the output of a command and turns failed writes into one-line messages with status
// ToolBadInput. The name decides the route: standard output, a stream opened directly, or a file
// whose stale temporaries are cleared first. ToolOutput keeps the opened file with its shown name,
// so that a fault in a later Write or in Commit names the same target as one at opening. Code 53
// for a.svg, for instance, reads "cannot write a.svg: no such directory (error code 53)".
[[noreturn]] void CannotWrite(const std::string& shown, int code) {
  throw ToolFailure{ToolBadInput, "cannot write " + shown + ": " + WriteFaultText(code)};
}

// The temporaries of killed runs beside the name given, and beside the
// file a link leads to, where the new file is written.
void RemoveStaleTemporariesBeside(const fs::path& target) {
  FilesBeside(target).RemoveStaleTemporaries();
  const fs::path end = LinkEnd(target);
  // Without a link, or with one that stays in the same directory, the first sweep has covered this
  // place already.
  if (DirectoryOf(end) != DirectoryOf(target)) FilesBeside(end).RemoveStaleTemporaries();
}

}  // namespace

// No -o at all and "-o -" mean the same, and the order of the test keeps an absent name from being
// dereferenced.
bool IsStandardOutput(const std::optional<std::string>& name) { return !name || *name == StandardStream; }

std::string ShownOutputName(const std::optional<std::string>& name) {
  return IsStandardOutput(name) ? "standard output" : *name;
}

// The comparison is by file identity, not spelling, so "a.dem" and "./a.dem" match, as do two
// links to one file. A device or FIFO is not a regular file and gives false, even when it is also
// the input.
bool IsTheInput(const std::optional<std::string>& output, const std::string& input) {
  // With an error code the filesystem calls return false instead of throwing, so an output that
  // does not exist yet is simply not the input.
  std::error_code ec;
  return output && *output != StandardStream && input != StandardStream && fs::is_regular_file(*output, ec) &&
         fs::equivalent(*output, input, ec);
}

// The kind of the target is settled before anything is removed or opened, so a refused directory
// or existing file is left alone. Those refusals are ToolFailure, which the handler for ErrorCode
// lets through with their own wording.
OutputFile OpenToolOutput(const std::optional<std::string>& name, bool mayReplace, const StandardStreams& standard) {
  const std::string shown = ShownOutputName(name);
  try {
    if (IsStandardOutput(name)) return standard.Output();
    const fs::path target = *name;
    const PathKind kind = KindOf(target);
    if (kind == PathKind::Directory) throw ToolFailure{ToolBadInput, "cannot write " + shown + ": it is a directory"};
    if (kind == PathKind::RegularFile && !mayReplace)
      throw ToolFailure{ToolBadInput, shown + " exists: give --force to replace it"};
    // A stream is written in place and has no temporary beside it to clear.
    if (kind != PathKind::Stream) RemoveStaleTemporariesBeside(target);
    return OutputFile(target);
  } catch (const ErrorCode& error) {
    CannotWrite(shown, error.code());
  }
}

// Passing true for mayReplace means an existing file is accepted here without --force.
ToolOutput::ToolOutput(const std::optional<std::string>& name, const StandardStreams& standard)
    : shown_(ShownOutputName(name)), file_(OpenToolOutput(name, true, standard)) {}

void ToolOutput::Write(std::string_view bytes) {
  try {
    file_.Write(bytes);
  } catch (const ErrorCode& error) {
    CannotWrite(shown_, error.code());
  }
}

// Must follow the last Write: a regular file's new content takes the target's place only here, and
// a fault at this point is reported like one in a write.
void ToolOutput::Commit() {
  try {
    file_.Commit();
  } catch (const ErrorCode& error) {
    CannotWrite(shown_, error.code());
  }
}

}  // namespace korvane
