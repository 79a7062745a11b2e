// Writing the rows of the table: numbers that read back to the loaded
// values, fields quoted only where they must be.
#include "demtool/demo_table.h"

#include <charconv>
#include <string_view>

#include "platform/cp437.h"

namespace korvane {
namespace {

constexpr const char* RowEnd = "\r\n";

template <typename Real>
std::string Shortest(Real value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

// A field in quotes, its quotes doubled, when it holds a comma, a quote or
// a line end, or begins or ends with a blank that a reader might trim.
std::string Field(std::string_view text) {
  const bool quoted = text.find_first_of(",\"\r\n") != std::string_view::npos ||
                      (!text.empty() && (text.front() == ' ' || text.back() == ' '));
  if (!quoted) return std::string(text);
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string Keys(const std::string& keys) {
  std::string out;
  for (char key : keys) out += (out.empty() ? "" : " ") + std::to_string(static_cast<std::uint8_t>(key));
  return out;
}

std::string FrameRow(const LoadedDemo& demo, int frame, bool signedAngles) {
  const FrameStore& store = demo.store;
  const FrameRecord& r = store.Record(frame);
  const auto tilt = [&](float angle) { return signedAngles ? SignedAngle(angle) : angle; };
  std::string row = std::to_string(frame) + "," + std::to_string(r.Seconds) + "," + ShortestText(StartOf(demo, frame));
  for (float value : {r.PosX, r.PosY, r.PosZ, tilt(r.Pitch), tilt(r.Bank), r.Heading}) row += "," + ShortestText(value);
  return row + "," + Keys(store.FrameKeys(frame)) + "," + Field(Cp437ToUtf8(store.FrameComment(frame))) + RowEnd;
}

std::string ModeRow(const FrameStore& store, int element) {
  const ModeEntry& mode = store.Mode(element);
  return std::to_string(element) + "," + std::to_string(mode.Kind) + "," + std::to_string(mode.Frame) + "," +
         std::to_string(mode.Length) + "," + std::to_string(mode.FilePos) + RowEnd;
}

}  // namespace

std::string ShortestText(float value) { return Shortest(value); }
std::string ShortestText(double value) { return Shortest(value); }

std::string DemoTable(const LoadedDemo& demo, const TableOptions& options) {
  std::string table = std::string(FrameColumns) + RowEnd;
  for (int i = 1; i <= demo.store.FrameCount(); ++i) table += FrameRow(demo, i, options.signedAngles);
  if (!options.withModes) return table;
  table += std::string(ModeColumns) + RowEnd;
  for (int i = 1; i <= demo.store.ModeCount(); ++i) table += ModeRow(demo.store, i);
  return table;
}

}  // namespace korvane
