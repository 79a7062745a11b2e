// The map's geometry (one scale, the lines between frames), its cells in
// half blocks with the marks drawn over them, the line under it, and its
// keys.
#include "editor/views/path_map.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "base/numbers.h"
#include "editor/shell/dialogs.h"
#include "editor/shell/key_codes.h"
#include "editor/shell/program.h"
#include "editor/views/frame_facts.h"
#include "editor/views/play.h"
#include "format/frame_store.h"

namespace korvane {

std::vector<MapDot> FrameDots(const FrameStore& store, int height) {
  const int frames = store.FrameCount();
  if (frames < 1) return {};
  double minX = store.Record(1).PosX, maxX = minX, minZ = store.Record(1).PosZ, maxZ = minZ;
  for (int frame = 2; frame <= frames; ++frame) {
    const FrameRecord& record = store.Record(frame);
    minX = std::min<double>(minX, record.PosX), maxX = std::max<double>(maxX, record.PosX);
    minZ = std::min<double>(minZ, record.PosZ), maxZ = std::max<double>(maxZ, record.PosZ);
  }
  // Dots from the first to the last along each axis; a path that stays on
  // one line east-west or north-south has its scale from the other axis.
  const double spanX = maxX - minX, spanZ = maxZ - minZ;
  const double fitX = spanX > 0 ? (MapWidth - 1) / spanX : HUGE_VAL;
  const double fitZ = spanZ > 0 ? (height - 1) / spanZ : HUGE_VAL;
  const double scale = std::min(fitX, fitZ) == HUGE_VAL ? 0 : std::min(fitX, fitZ);
  const double marginX = (MapWidth - 1 - spanX * scale) / 2, marginY = (height - 1 - spanZ * scale) / 2;
  std::vector<MapDot> dots;
  dots.reserve(static_cast<std::size_t>(frames));
  for (int frame = 1; frame <= frames; ++frame) {
    const FrameRecord& record = store.Record(frame);
    const auto x = static_cast<int>(std::lround((record.PosX - minX) * scale + marginX));
    const auto y = static_cast<int>(std::lround((maxZ - record.PosZ) * scale + marginY));
    dots.push_back({std::clamp(x, 0, MapWidth - 1), std::clamp(y, 0, height - 1)});
  }
  return dots;
}

std::vector<StripColumn> AltitudeStrip(const FrameStore& store) {
  const int frames = store.FrameCount();
  if (frames < 1) return {};
  float lowest = store.Record(1).PosY, highest = lowest;
  for (int frame = 2; frame <= frames; ++frame)
    lowest = std::min(lowest, store.Record(frame).PosY), highest = std::max(highest, store.Record(frame).PosY);
  const FrameTimes times(store);
  const double total = static_cast<double>(times.End(frames));
  std::vector<StripColumn> columns;
  int frame = 1;
  for (int column = 0; column < MapWidth; ++column) {
    const double middle = total * (column + 0.5) / MapWidth;
    while (frame < frames && times.End(frame) <= middle) ++frame;
    const double height = store.Record(frame).PosY - lowest;
    const double span = highest - lowest;
    const int level = span > 0 ? 1 + static_cast<int>(std::lround(height / span * (2 * StripRows - 1))) : 1;
    columns.push_back({frame, level});
  }
  return columns;
}

// Each line from one frame's dot to the next one's, by Bresenham's steps.
MapDots PathDots(std::span<const MapDot> frames) {
  MapDots lit{};
  for (std::size_t i = 0; i < frames.size(); ++i) {
    MapDot at = frames[i];
    const MapDot to = i + 1 < frames.size() ? frames[i + 1] : at;
    const int dx = std::abs(to.x - at.x), dy = -std::abs(to.y - at.y);
    const int sx = at.x < to.x ? 1 : -1, sy = at.y < to.y ? 1 : -1;
    for (int error = dx + dy;;) {
      lit[static_cast<std::size_t>(at.y)].set(static_cast<std::size_t>(at.x));
      if (at == to) break;
      const int twice = 2 * error;
      if (twice >= dy) error += dy, at.x += sx;
      if (twice <= dx) error += dx, at.y += sy;
    }
  }
  return lit;
}

namespace {

constexpr int MapTopRow = 4, MapRows = MapHeight / 2, InfoRow = MapTopRow + MapRows;
constexpr int StripTopRow = InfoRow - StripRows;

// Half blocks of code page 437, which the line-drawing set of a terminal
// without UTF-8 also has: ▀ ▄ █.
constexpr std::uint8_t UpperHalf = 223, LowerHalf = 220, FullBlock = 219;
// The marks, characters the line-drawing set has as well: the current
// frame a red diamond, a frame with a comment a blue dot; the path black,
// all on the work area's grey. The line under the map is in the current
// frame's red, so a step that moves no mark sends no colour.
constexpr Cell Path{' ', 0, 7}, Current{4, 4, 7}, Commented{249, 1, 7}, Info{' ', 4, 7};
// The altitude strip's bars in green, the current frame's columns in red.
constexpr std::uint8_t StripColour = 2, CurrentStripColour = 4;

using MapCells = std::array<Cell, MapWidth * MapRows>;

std::size_t CellIndex(MapDot dot) {
  return static_cast<std::size_t>(dot.y / 2 * MapWidth + dot.x);
}

// The path in half blocks on the map's rows, with the frames that have a
// comment marked; the rows below a shorter map are left blank.
MapCells BaseCells(const FrameStore& store, const std::vector<MapDot>& dots, int rows) {
  const MapDots lit = PathDots(dots);
  MapCells cells;
  cells.fill(Path);
  for (int row = 0; row < rows; ++row) {
    for (int x = 0; x < MapWidth; ++x) {
      const bool upper = lit[static_cast<std::size_t>(2 * row)][static_cast<std::size_t>(x)];
      const bool lower = lit[static_cast<std::size_t>(2 * row + 1)][static_cast<std::size_t>(x)];
      Cell& cell = cells[static_cast<std::size_t>(row * MapWidth + x)];
      cell.ch = upper && lower ? FullBlock : upper ? UpperHalf : lower ? LowerHalf : ' ';
    }
  }
  for (std::size_t i = 0; i < dots.size(); ++i)
    if (!store.FrameComment(static_cast<int>(i) + 1).empty()) cells[CellIndex(dots[i])] = Commented;
  return cells;
}

// " Frame # 12 ", the start as m:ss, the altitude and the comment, each
// field in columns of its own so that a step changes only what differs.
std::string InfoLine(const FrameStore& store, const FrameTimes& times, int frame) {
  std::string line = " Frame #" + PrintedNumber(frame);
  line.resize(14, ' ');
  line += RightAligned(MinutesText(times.Start(frame)), 6);
  line += "  Alt " + RightAligned(std::to_string(std::lround(store.Record(frame).PosY)), 6) + "  ";
  line += FitText(store.FrameComment(frame), ScreenColumns - line.size());
  line.resize(ScreenColumns, ' ');
  return line;
}

// One column of the altitude strip, its bar filled from the bottom in half
// blocks, in red where the column shows the current frame.
void DrawStripColumn(Screen& s, int x, const StripColumn& column, bool current) {
  for (int row = 0; row < StripRows; ++row) {
    const int below = 2 * (StripRows - 1 - row);  // the dots under this cell
    const std::uint8_t ch = column.level >= below + 2 ? FullBlock : column.level == below + 1 ? LowerHalf : ' ';
    s.Put(StripTopRow + row, x + 1, Cell{ch, current ? CurrentStripColour : StripColour, Path.bg});
  }
}

struct MapPicture {
  const FrameStore& store;
  FrameTimes times;
  std::vector<MapDot> dots;
  MapCells cells;
  std::vector<StripColumn> strip;  // empty: the map takes every row

  MapPicture(const FrameStore& frames, bool withStrip)
      : store(frames),
        times(frames),
        dots(FrameDots(frames, withStrip ? MapHeightOverStrip : MapHeight)),
        cells(BaseCells(frames, dots, withStrip ? MapHeightOverStrip / 2 : MapRows)),
        strip(withStrip ? AltitudeStrip(frames) : std::vector<StripColumn>{}) {}

  void Draw(Screen& s, int frame) const {
    for (int row = 0; row < MapRows; ++row)
      for (int x = 0; x < MapWidth; ++x)
        s.Put(MapTopRow + row, x + 1, cells[static_cast<std::size_t>(row * MapWidth + x)]);
    if (!dots.empty()) {
      const MapDot at = dots[static_cast<std::size_t>(frame - 1)];
      s.Put(MapTopRow + at.y / 2, at.x + 1, Current);
    }
    if (!strip.empty()) DrawStrip(s, frame);
    s.Colour(Info.fg, Info.bg);
    PrintAt(s, InfoRow, 1, InfoLine(store, times, frame));
    NormalColours(s);
  }

  // The current frame's columns in red: those that show it, or where none
  // does (a frame shorter than a column), the column it starts in.
  void DrawStrip(Screen& s, int frame) const {
    const std::int64_t total = times.End(store.FrameCount());
    const auto startColumn = static_cast<int>(std::min<std::int64_t>(times.Start(frame) * MapWidth / total, MapWidth - 1));
    const bool shown = std::any_of(strip.begin(), strip.end(), [&](const StripColumn& c) { return c.frame == frame; });
    for (int x = 0; x < MapWidth; ++x) {
      const StripColumn& column = strip[static_cast<std::size_t>(x)];
      DrawStripColumn(s, x, column, shown ? column.frame == frame : x == startColumn);
    }
  }
};

// The last two lines tell what the map shows.
const KeyHelp PathMapHelp[] = {
    {"Left, Right", "previous frame, next frame"},
    {"PgUp, PgDn", "10 frames back, 10 frames on"},
    {"Home, End", "first frame, last frame"},
    {"A", "the altitude strip along the bottom rows, on or off"},
    {"Space", "play from this frame at the recorded pace"},
    {"+, -", "in a play: faster, slower (1x, 4x, 16x the pace)"},
    {"any other key", "in a play: stop at the frame reached"},
    {"Esc", "back to the frame menu at this frame"},
    {"F1, ?", "this help"},
    {"the map", "the path from above: east to the right, north up"},
    {"marks", "red \x04 this frame, blue \xF9 a frame with a comment"},
};

const std::string MapMoveKeys = LeftKey + RightKey + PageUpKey + PageDownKey + HomeKey + EndKey;

}  // namespace

void PathMap(Program& p) {
  p.shell.ModuleName = "PathMap module";
  std::optional<MapPicture> picture(std::in_place, p.store, false);
  const int last = LastFrame(p.store);
  int frame = std::clamp<int>(p.view.CurrentFrame, 1, last);
  const std::string validKeys = MapMoveKeys + Escape + " a";
  for (;;) {
    picture->Draw(p.screen, frame);
    const std::string key = NoCRMenu(p, "Map of the Path", "Left/Right, PgUp/PgDn, Home/End, <space> play or <esc>",
                                      DemoInformation(p.store), validKeys, PathMapHelp);
    if (IsValidKey(key, MapMoveKeys)) {
      frame = SteppedFrame(frame, last, key);
    } else if (key == "A") {
      picture.emplace(p.store, picture->strip.empty());
    } else if (key == " ") {
      frame = PlayFrames(p, frame, [&](int shown) { picture->Draw(p.screen, shown); });
    } else {  // Esc
      p.view.CurrentFrame = static_cast<std::int16_t>(frame);
      return;
    }
  }
}

}  // namespace korvane
