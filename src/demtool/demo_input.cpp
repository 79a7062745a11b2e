// Opening the input of a command, the bytes of a demo the load can reach,
// and the bytes in file order for the commands that show them all.
#include "demtool/demo_input.h"

#include <algorithm>

#include "base/errors.h"
#include "demtool/tool_constants.h"
#include "demtool/tool_failure.h"

namespace korvane {

// Opens the input named on a command line and reads a demo from it, turning error codes into a
// ToolFailure that names the input. DemoInput reads the demo first, then closes the file or keeps
// it open for AllBytes. FileBytes joins the bytes in memory and those still in the file into one
// sequence.
std::string ShownInputName(const std::string& name) {
  return name == StandardStream ? "standard input" : name;
}

void CannotRead(const std::string& shown, int code) {
  throw ToolFailure{ToolBadInput, "cannot read " + shown + ": " + FaultText(code)};
}

InputFile OpenToolInput(const std::string& name, const StandardStreams& standard) {
  const std::string shown = ShownInputName(name);
  try {
    if (name == StandardStream) return standard.Input();
    // Tested before opening, so that a directory gets its own message.
    if (KindOf(name) == PathKind::Directory)
      throw ToolFailure{ToolBadInput, "cannot read " + shown + ": it is a directory"};
    return OpenInput(name);
  } catch (const ErrorCode& error) {
    CannotRead(shown, error.code());
  }
}

std::string_view FileBytes::Take(std::size_t count) {
  const std::string_view bytes = TakeSome(count);
  // The short bytes already count as taken when this throws.
  if (bytes.size() < count) throw ErrorCode(ErrorNumber::InputPastEndOfFile);
  return bytes;
}

std::string_view FileBytes::TakeSome(std::size_t count) {
  const auto held = static_cast<std::size_t>(head_.Length());
  if (at_ + count <= held) {
    const std::string_view bytes = std::string_view(head_.Data()).substr(at_, count);
    at_ += count;
    return bytes;
  }
  // With 10 bytes held, 8 taken and 5 wanted, 2 come from the head and up to 3 from the tail. The
  // view returned lasts only until buffer_ is next filled.
  const std::size_t fromHead = at_ < held ? held - at_ : 0;
  buffer_.assign(head_.Data(), std::min(at_, held), fromHead);
  buffer_.resize(count);
  const std::size_t fromTail = tail_ ? tail_->Read(buffer_.data() + fromHead, count - fromHead) : 0;
  buffer_.resize(fromHead + fromTail);
  at_ += buffer_.size();
  return buffer_;
}

DemoInput::DemoInput(const std::string& name, StandardStreams& standard, PastReach pastReach)
    : shown_(ShownInputName(name)), file_(OpenToolInput(name, standard)) {
  try {
    demo_ = ReadDemo(*file_);
  } catch (const ErrorCode& error) {
    CannotRead(shown_, error.code());
  }
  // Must come before the reset below, which ends file_.
  goesPastReach_ = file_->IsStream() && demo_.bytes.Length() > LoadReach;
  if (pastReach == PastReach::Shown) return;
  // A stream is closed here, so that its writer stops too.
  file_.reset();
  if (goesPastReach_)
    standard.Note(shown_ + " is a stream: read up to the loader's reach of " + std::to_string(LoadReach) +
                  " bytes; the rest is not read");
}

}  // namespace korvane
