// The standard streams of one run of korvane-dem, given by the caller as
// open descriptors (the process's own, or a test's files): standard input
// for an input named "-", standard output for "-o -" and the reports, and
// standard error for the messages.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace korvane {

// A text as the reports and messages print it: a file name's control
// characters as escapes, so that it cannot retitle or clear the terminal
// it is read on.
std::string PrintedText(std::string_view text);

struct ToolStreams {
  int in = 0;
  int out = 1;
  int err = 2;
};

class StandardStreams {
 public:
  explicit StandardStreams(const ToolStreams& descriptors);

  InputFile Input() const { return InputOn(descriptors_.in); }
  OutputFile Output() const { return OutputFile::On(descriptors_.out); }
  bool OutputIsTerminal() const { return IsTerminal(descriptors_.out); }

  // A line on standard error: "korvane-dem: message", as PrintedText
  // prints it.
  void Say(std::string_view message);
  // "korvane-dem: note: message", for what a run tells and goes on after.
  void Note(std::string_view message);

 private:
  ToolStreams descriptors_;
  std::optional<OutputFile> errors_;  // none when standard error is closed
};

}  // namespace korvane
