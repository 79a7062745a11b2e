// The comment and key-series replacements and Ctrl-K.
#include "engine/frame_changes.h"

#include "base/numbers.h"
#include "format/record_layout.h"

namespace korvane {

// The lenient reading: a field out of range is dropped and the rest kept, so "65,300,66" gives the
// two codes 65 and 66.
std::string ParseKeySeries(std::string_view line) {
  std::string series;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = line.find(',', start);
    // For the last field comma is npos, and substr cuts the oversized count at the end of the
    // line. Halves round to the even number: 64.5 becomes 64, 65.5 becomes 66.
    const double code = RoundHalfEven(NumberValue(line.substr(start, comma - start)));
    // 132 would open a comment in the saved demo, so no series can hold it.
    if (code >= 0 && code <= 255 && code != CommentStart) series += static_cast<char>(static_cast<unsigned char>(code));
    if (comma == std::string_view::npos) return series;
    start = comma + 1;
  }
}

std::string KeySeriesLine(std::string_view keys, char separator) {
  std::string line;
  for (const char code : keys) {
    if (!line.empty()) line += separator;
    // Without the cast a code such as 200 would be written as -56 where char is signed.
    line += std::to_string(static_cast<unsigned char>(code));
  }
  return line;
}

const DemoChange& ReplaceComment(const Engine& e, int frame, const std::string& line) {
  ChangeRecorder change(e.store);
  std::string& comment = change.Comment(frame);
  comment = line.substr(0, CommentLimit);
  change.SetUntranslatedChanges(true);
  // The step is built from the shortened comment, not from the line typed, so it records what the
  // frame really holds.
  return MadeChange(e, {EditStep::Comment, std::to_string(frame) + "=" + comment}, change, e.commands);
}

// All or nothing, unlike ParseKeySeries: the first bad field ends the reading and is handed back
// in refused, "300" for "65,300,66". Empty input is a valid empty series, but "65," is refused for
// its empty last field.
std::optional<std::string> StrictKeySeries(std::string_view codes, std::string& refused) {
  std::string series;
  if (codes.empty()) return series;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = codes.find(',', start);
    const std::string_view field = codes.substr(start, comma - start);
    // At most three digits, which keeps stoi from overflowing and also refuses "0065".
    const bool digits = !field.empty() && field.size() <= 3 && field.find_first_not_of("0123456789") == field.npos;
    const int code = digits ? std::stoi(std::string(field)) : -1;
    if (code < 0 || code > 255 || code == CommentStart) {
      refused = std::string(field);
      return std::nullopt;
    }
    series += static_cast<char>(static_cast<unsigned char>(code));
    if (comma == std::string_view::npos) return series;
    start = comma + 1;
  }
}

// The codes are stored as given, with no check for 132 here; the two parsers above leave it out.
const DemoChange& ReplaceKeySeries(const Engine& e, int frame, std::string keys) {
  ChangeRecorder change(e.store);
  change.Keys(frame) = std::move(keys);
  // The parameter has been moved from by now, so the step's text is taken from the store.
  const std::string& replaced = e.store.FrameKeys(frame);
  change.SetUntranslatedChanges(true);
  return MadeChange(e, {EditStep::KeysOf, std::to_string(frame) + "=" + KeySeriesLine(replaced)}, change, e.commands);
}

const DemoChange& ClearAllKeys(const Engine& e) {
  ChangeRecorder change(e.store);
  // Frames without keys never reach the recorder.
  for (int i = 1; i <= e.store.FrameCount(); ++i)
    if (!e.store.FrameKeys(i).empty()) change.Keys(i).clear();
  return MadeChange(e, {EditStep::ClearKeys, ""}, change, e.commands);
}

}  // namespace korvane
