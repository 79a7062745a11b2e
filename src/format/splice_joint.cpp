// JointFault: the loader's scan of the output's start, as far as the second
// demo's first record, against the scans of the two inputs on their own.
#include "format/splice_joint.h"

#include "format/demo_scan.h"
#include "format/mode_probe.h"
#include "format/record_layout.h"

namespace korvane {
namespace {

// How a load of a demo's bytes goes up to a position.
struct Reading {
  enum class Outcome { Reaches, Stops, Ends };
  Outcome outcome = Outcome::Ends;
  std::int64_t at = 0;  // Reaches: the first record at or after the position; Stops: where the load stops
  std::string message;  // Stops: the message the run ends with
  bool operator==(const Reading&) const = default;
};

Reading ReadUpTo(const DemoFile& demo, std::int64_t position) {
  PassScanner scanner(demo.bytes, demo.length);
  const ModeScan& leading = scanner.LeadingMode();
  if (leading.Found) {
    if (leading.FilePos >= position) return {Reading::Outcome::Reaches, leading.FilePos, ""};
    if (leading.Unrecognised()) return {Reading::Outcome::Stops, leading.FilePos, std::string(UnknownModeMessage)};
  }
  while (scanner.More()) {
    const LoadPass& pass = scanner.Next();
    if (pass.ReadPos >= position) return {Reading::Outcome::Reaches, pass.ReadPos, ""};
    if (std::string end = RunEndAt(pass); !end.empty()) return {Reading::Outcome::Stops, pass.ReadPos, end};
  }
  return {};
}

DemoFile DemoOf(std::string bytes, std::int64_t length) { return DemoFile{Bytes(std::move(bytes)), length}; }

int MarkerBytes(const SplicePlan& plan) {
  return (plan.LeadMarker == Marker::Yes ? 1 : 0) + (plan.JointMarker == Marker::Yes ? 1 : 0);
}

}  // namespace

std::int64_t SecondDemoAt(const SplicePlan& plan, std::int64_t firstCount) {
  return MarkerBytes(plan) + firstCount + 1;
}

bool JointWithinReach(const SplicePlan& plan, std::int64_t firstCount) {
  return SecondDemoAt(plan, firstCount) - 1 < LoadReach;
}

std::optional<std::string> JointFault(const SplicePlan& plan, bool firstIsDemo, const std::string& firstBytes,
                                      const std::string& secondHead, std::int64_t secondLength) {
  std::string head;
  if (plan.LeadMarker == Marker::Yes) head += static_cast<char>(ModeMarker);
  head += firstBytes;
  if (plan.JointMarker == Marker::Yes) head += static_cast<char>(JointMarker);
  const std::int64_t secondAt = SecondDemoAt(plan, static_cast<std::int64_t>(firstBytes.size()));
  head += secondHead;
  if (static_cast<std::int64_t>(head.size()) > LoadReach) head.resize(static_cast<std::size_t>(LoadReach));

  const Reading output = ReadUpTo(DemoOf(std::move(head), secondAt - 1 + secondLength), secondAt);
  const std::string notFromStart = "Would not load: the second demo is not read from its start";
  switch (output.outcome) {
    case Reading::Outcome::Reaches: {
      // In step with the second demo's own load, the output's load goes on
      // as the second demo's does.
      const Reading second = ReadUpTo(DemoOf(secondHead, secondLength), 1);
      if (output.at - secondAt + 1 == second.at) return std::nullopt;
      return notFromStart;
    }
    case Reading::Outcome::Stops:
      if (firstIsDemo &&
          ReadUpTo(DemoOf(firstBytes, static_cast<std::int64_t>(firstBytes.size())), secondAt) == output)
        return std::nullopt;
      // The loader's message up to its bracketed words, so that the warning
      // fits its box.
      return "Would not load at " + std::to_string(output.at) + ": " +
             output.message.substr(0, output.message.find(" ["));
    case Reading::Outcome::Ends:
      break;
  }
  // The load ends before it reaches the second demo, which is read as part
  // of the first demo's last record.
  return notFromStart;
}

}  // namespace korvane
