// Opening the standard streams of a run, and its messages.
#include "demtool/tool_streams.h"

#include <string>

#include "base/errors.h"
#include "base/visible_text.h"
#include "demtool/tool_constants.h"
#include "platform/cp437_text.h"

namespace korvane {

std::string PrintedText(std::string_view text) {
  return VisibleText(text, LocaleEncoding() == "UTF-8" ? TextCoding::Utf8 : TextCoding::Bytes);
}

StandardStreams::StandardStreams(const ToolStreams& descriptors) : descriptors_(descriptors) {
  try {
    errors_.emplace(OutputFile::On(descriptors.err));
  } catch (const ErrorCode&) {
  }
}

void StandardStreams::Say(std::string_view message) {
  if (!errors_) return;
  std::string line(ToolPrefix);
  line += PrintedText(message);
  line += '\n';
  // A message that cannot be written has nowhere else to go; the run's
  // exit status still tells how it ended.
  try {
    errors_->Write(line);
  } catch (const ErrorCode&) {
  }
}

void StandardStreams::Note(std::string_view message) { Say("note: " + std::string(message)); }

}  // namespace korvane
