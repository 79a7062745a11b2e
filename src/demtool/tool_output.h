// Where a command writes its output, one rule for every command that
// writes: no -o, or "-o -", is standard output; a regular file or a new name
// is replaced atomically, through a link at the link's end so that the link
// stays, and an existing file only where the command may replace it (edit
// and splice ask for --force); a device or a FIFO is written through.
// Before a file is written beside its target, the temporaries that runs
// which no longer run left there are removed, by the editor's rule.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "demtool/tool_streams.h"
#include "platform/files.h"

namespace korvane {

// True when the output is standard output: no -o, or "-o -".
bool IsStandardOutput(const std::optional<std::string>& name);

// The name of an output in messages: the path, or "standard output".
std::string ShownOutputName(const std::optional<std::string>& name);

// True when the output names the regular file of the input, which
// replacing it would lose; standard input and output name no file, and a
// device or a FIFO is written through, not replaced.
bool IsTheInput(const std::optional<std::string>& output, const std::string& input);

// The output opened by the kind of its target. Fails with a ToolFailure:
// "cannot write OUT: it is a directory", "OUT exists: give --force to
// replace it" or "cannot write OUT: permission denied (error code 70)".
OutputFile OpenToolOutput(const std::optional<std::string>& name, bool mayReplace, const StandardStreams& standard);

// The output of dump, build, plot and export, which replace an existing
// file, written piece by piece; a failed write ends the command: "cannot
// write OUT: disk full (error code 61)".
class ToolOutput {
 public:
  ToolOutput(const std::optional<std::string>& name, const StandardStreams& standard);

  void Write(std::string_view bytes);
  // The atomic replace takes place only here.
  void Commit();

 private:
  std::string shown_;
  OutputFile file_;
};

}  // namespace korvane
