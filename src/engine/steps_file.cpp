// Writing and reading the lines of a steps file.
#include "engine/steps_file.h"

#include <charconv>

#include "base/text_helpers.h"
#include "engine/history.h"
#include "platform/cp437.h"

namespace korvane {

std::vector<std::string> StepLines(const DemoChange& change) {
  std::vector<std::string> lines;
  if (change.seed) {
    // The turbulence takes the time of day in whole hundredths, written
    // with a full stop whatever the locale says of numbers, as korvane-dem
    // reads it.
    char seed[32];
    // to_chars writes no terminating zero, so the text's length is taken from the end pointer it
    // returns.
    char* const end = std::to_chars(seed, seed + sizeof seed, *change.seed, std::chars_format::fixed, 2).ptr;
    lines.push_back(StepText({EditStep::Seed, std::string(seed, static_cast<std::size_t>(end - seed))}));
  }
  lines.push_back(StepText(change.step));
  return lines;
}

std::string StepsFileText(const History& history, const std::string& demoName) {
  std::string text = "# The changes made to " + Cp437ToUtf8(demoName) + ": korvane-dem edit " + Cp437ToUtf8(demoName) +
                     " -o OUT.DEM --steps " + Cp437ToUtf8(StepsFileName(demoName)) + "\n";
  // DoneCount stops short of the undone changes, so a step waiting for a redo is not written.
  for (std::size_t i = 0; i < history.DoneCount(); ++i)
    for (const std::string& line : StepLines(history.Done(i))) text += Cp437ToUtf8(line) + "\n";
  return text;
}

std::string StepsFileName(const std::string& demoName) { return BaseName(demoName) + ".STP"; }

std::vector<StepsFileLine> StepsFileLines(const std::string& text) {
  std::vector<StepsFileLine> lines;
  std::size_t start = 0;
  // Counts the skipped lines too, so a step's number is its line in the file; a newline at the
  // very end adds no further line.
  for (int number = 1; start < text.size(); ++number) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    // For a last line without a newline this lands one past the text's size, which ends the loop.
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(' ') == std::string::npos || line[0] == '#') continue;
    const std::size_t blank = line.find(' ');
    // Without a blank, substr up to npos takes the whole line as the option. "--seed 36000.25"
    // splits at 6, and a line ending right after its blank has a value, though an empty one.
    StepsFileLine step{number, line.substr(0, blank), "", blank != std::string::npos};
    if (step.hasValue) step.value = line.substr(blank + 1);
    lines.push_back(std::move(step));
  }
  return lines;
}

}  // namespace korvane
