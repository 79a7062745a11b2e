// The map of the path: the dots of a square flight and of a long one at one
// scale, the half blocks on the screen with the marks, the line under the
// map, its keys, and Esc back to the frame menu at the frame shown.
#include "editor/views/path_map.h"

#include <gtest/gtest.h>

#include <vector>

#include "editor/frames/frame_menu.h"
#include "support/frame_fixture.h"
#include "support/test_program.h"

namespace korvane::test {
namespace {

const std::string Left = ExtendedKey(75), Right = ExtendedKey(77), PgUp = ExtendedKey(73), PgDn = ExtendedKey(81);
const std::string Home = ExtendedKey(71), End = ExtendedKey(79);

struct Place {
  double east;
  double north;
};

// A flight through the places, one frame at each, at a height of 250.5.
void Flight(FrameStore& store, const std::vector<Place>& places) {
  StartStore(store);
  for (const Place& place : places) {
    FrameRecord record = OneSecondFrame();
    record.PosX = static_cast<float>(16384 + place.east);
    record.PosZ = static_cast<float>(16384 + place.north);
    record.PosY = 250.5f;
    TakeFrame(store, "", "", record);
  }
  store.FinishLoad();
}

// Round a square of side 100, south-west corner first, ten frames a side.
std::vector<Place> Square() {
  std::vector<Place> places;
  for (int i = 0; i < 10; ++i) places.push_back({i * 10.0, 0});
  for (int i = 0; i < 10; ++i) places.push_back({100, i * 10.0});
  for (int i = 0; i < 10; ++i) places.push_back({100 - i * 10.0, 100});
  for (int i = 0; i <= 10; ++i) places.push_back({0, 100 - i * 10.0});
  return places;
}

TEST(PathMap, ASquareFlightHasFourStraightSidesAtOneScale) {
  FrameStore store;
  Flight(store, Square());
  const std::vector<MapDot> dots = FrameDots(store);
  ASSERT_EQ(dots.size(), 41u);
  // 42 dots high fit 41 steps of the 100 units: 42 across as well, centred.
  EXPECT_EQ(dots[0], (MapDot{19, 41}));   // south-west
  EXPECT_EQ(dots[10], (MapDot{60, 41}));  // south-east
  EXPECT_EQ(dots[20], (MapDot{60, 0}));   // north-east
  EXPECT_EQ(dots[30], (MapDot{19, 0}));   // north-west
  EXPECT_EQ(dots[40], dots[0]);
  const MapDots lit = PathDots(dots);
  for (int y = 0; y < MapHeight; ++y) {
    for (int x = 0; x < MapWidth; ++x) {
      const bool onSide = ((y == 0 || y == 41) && x >= 19 && x <= 60) || ((x == 19 || x == 60) && y >= 0 && y <= 41);
      EXPECT_EQ(lit[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)], onSide) << x << ", " << y;
    }
  }
}

TEST(PathMap, AFlightTwiceAsLongAsItIsWideKeepsItsShape) {
  FrameStore store;
  Flight(store, {{0, 0}, {200, 0}, {200, 100}, {0, 100}, {0, 0}});
  const std::vector<MapDot> dots = FrameDots(store);
  // 80 dots across fit 79 steps of the 200 units; the 100 units north take half of that.
  EXPECT_EQ(dots[0], (MapDot{0, 40}));
  EXPECT_EQ(dots[1], (MapDot{79, 40}));
  EXPECT_EQ(dots[2], (MapDot{79, 1}));
  EXPECT_EQ(dots[3], (MapDot{0, 1}));
}

TEST(PathMap, AFlightAlongOneLineOrOnOneSpot) {
  FrameStore line;
  Flight(line, {{0, 0}, {0, 50}, {0, 100}});
  EXPECT_EQ(FrameDots(line), (std::vector<MapDot>{{40, 41}, {40, 21}, {40, 0}}));  // north up
  FrameStore spot;
  Flight(spot, {{5, 5}, {5, 5}});
  EXPECT_EQ(FrameDots(spot), (std::vector<MapDot>{{40, 21}, {40, 21}}));
  FrameStore none;
  FillStore(none, 0, "EMPTY.DEM");
  EXPECT_TRUE(FrameDots(none).empty());
}

TEST(PathMap, TheScreenInHalfBlocksWithTheMarksAndTheLineUnderIt) {
  TestProgram t;
  Flight(t.p.store, Square());
  Change(t.p.store).Comment(10) = "Turn north";
  t.p.view.CurrentFrame = 1;
  EXPECT_THROW(PathMap(t.p), ScriptRanDry);
  const Screen& s = t.p.screen;
  // Row 4 holds dots 0 and 1: the north side and the tops of the west and east sides.
  EXPECT_EQ(s.At(4, 20), (Cell{219, 0, 7}));
  EXPECT_EQ(s.At(4, 21), (Cell{223, 0, 7}));
  EXPECT_EQ(s.At(4, 61), (Cell{219, 0, 7}));
  EXPECT_EQ(s.At(10, 20), (Cell{219, 0, 7}));
  EXPECT_EQ(s.At(10, 21), (Cell{' ', 0, 7}));
  // Row 24 holds dots 40 and 41: the south side below.
  EXPECT_EQ(s.At(24, 40), (Cell{220, 0, 7}));
  // Frame 1, the current one, at the south-west corner; frame 10, with a comment, on the south side.
  EXPECT_EQ(s.At(24, 20), (Cell{4, 4, 7}));
  const int east10 = FrameDots(t.p.store)[9].x + 1;
  EXPECT_EQ(s.At(24, east10), (Cell{249, 1, 7}));
  EXPECT_EQ(t.Row(25), " Frame # 1      0:00  Alt    251" + std::string(48, ' '));
  EXPECT_EQ(s.At(25, 1).fg, 4);
  EXPECT_EQ(t.Text(1, 5, 15), "Map of the Path");
}

TEST(PathMap, TheKeysMoveTheMarkAndEscGoesBackAtTheFrameShown) {
  struct Case {
    std::vector<std::string> keys;
    int frame;  // of 41
  };
  const Case cases[] = {
      {{Right}, 2},       {{Right, Right, Left}, 2}, {{Left}, 1},         {{PgDn}, 11},
      {{PgDn, PgUp}, 1},  {{End}, 41},               {{End, Right}, 41},  {{End, PgUp, Home}, 1},
      {{End, PgUp}, 31},  {{PgDn, PgDn, PgDn, PgDn, PgDn}, 41},
  };
  for (const Case& c : cases) {
    TestProgram t;
    Flight(t.p.store, Square());
    t.Type("g");
    for (const std::string& key : c.keys) t.Key(key);
    std::string lineUnder;
    t.console.onWait = [&](const Screen& s) {
      if (s.RowText(1, 5, 19) == "Map of the Path") lineUnder = s.RowText(25);
    };
    t.Key(Esc);
    t.Key(Esc);
    FrameMenu(t.p);
    EXPECT_EQ(t.p.view.CurrentFrame, c.frame) << c.keys.size() << " keys";
    EXPECT_EQ(std::stoi(lineUnder.substr(9, 5)), c.frame);
    EXPECT_EQ(std::stoi(t.Text(5, 9, 5)), c.frame);  // the frame menu shows it
  }
}

TEST(PathMap, TheLineUnderTheMapTellsTheFrameTimeAltitudeAndComment) {
  TestProgram t;
  StartStore(t.p.store);
  FrameRecord record = OneSecondFrame();
  record.Seconds = 5;
  record.PosY = 1234.4f;
  for (int i = 1; i <= 30; ++i) TakeFrame(t.p.store, i == 25 ? std::string(70, 'c') : "", "", record);
  t.p.store.FinishLoad();
  t.p.view.CurrentFrame = 25;
  EXPECT_THROW(PathMap(t.p), ScriptRanDry);
  EXPECT_EQ(t.Row(25), " Frame # 25     2:00  Alt   1234  " + std::string(45, 'c') + "\x1a");
}

// Frames of 1 and 5 seconds climbing from 100 to 1000: each column shows
// the frame flying at the middle of its stretch of time.
TEST(PathMap, TheAltitudeStripShowsEachColumnsFrameByTime) {
  FrameStore store;
  StartStore(store);
  const struct {
    int seconds;
    float altitude;
  } frames[] = {{5, 100}, {1, 550}, {1, 1000}, {1, 100}};  // 8 seconds: 10 columns a second
  for (const auto& f : frames) {
    FrameRecord record = OneSecondFrame();
    record.Seconds = static_cast<std::uint8_t>(f.seconds);
    record.PosY = f.altitude;
    TakeFrame(store, "", "", record);
  }
  store.FinishLoad();
  const std::vector<StripColumn> strip = AltitudeStrip(store);
  ASSERT_EQ(strip.size(), 80u);
  const struct {
    int column;
    StripColumn shows;
  } cases[] = {{0, {1, 1}}, {49, {1, 1}}, {50, {2, 6}}, {59, {2, 6}}, {60, {3, 10}}, {70, {4, 1}}, {79, {4, 1}}};
  for (const auto& c : cases) {
    EXPECT_EQ(strip[static_cast<std::size_t>(c.column)].frame, c.shows.frame) << c.column;
    EXPECT_EQ(strip[static_cast<std::size_t>(c.column)].level, c.shows.level) << c.column;
  }
  FrameStore level;
  Flight(level, Square());
  for (const StripColumn& column : AltitudeStrip(level)) EXPECT_EQ(column.level, 1);
}

// A turns the strip on: the map keeps its scale in the 16 rows above it,
// the strip's bars fill the five rows from the bottom, the current frame's
// column in red; A again gives back the whole map.
TEST(PathMap, ATurnsTheAltitudeStripOnAndOff) {
  TestProgram t;
  StartStore(t.p.store);
  for (int i = 0; i < 160; ++i) {  // east at a climb, then level: 2 frames a column
    FrameRecord record = OneSecondFrame();
    record.PosX = static_cast<float>(16384 + i);
    record.PosY = static_cast<float>(std::min(i, 90) * 10);
    TakeFrame(t.p.store, "", "", record);
  }
  t.p.store.FinishLoad();
  t.p.view.CurrentFrame = 21;
  std::vector<Screen> shown;
  t.console.onWait = [&](const Screen& s) { shown.push_back(s); };
  t.Type("aa");
  EXPECT_THROW(PathMap(t.p), ScriptRanDry);
  ASSERT_EQ(shown.size(), 3u);
  const Screen& strip = shown[1];
  // The path along the middle of the 32 dots above the strip: dot 16, the
  // upper half of row 12 (on the whole map, dot 21: the lower half of row 14).
  EXPECT_EQ(strip.At(12, 2).ch, 223);
  EXPECT_EQ(shown[0].At(14, 2).ch, 220);
  for (int row = 20; row <= 24; ++row) {
    EXPECT_EQ(strip.At(row, 1), (Cell{static_cast<std::uint8_t>(row == 24 ? 220 : ' '), 2, 7})) << row;  // the lowest: half a block
    EXPECT_EQ(strip.At(row, 80), (Cell{219, 2, 7})) << row;                   // the highest: all ten dots
  }
  EXPECT_EQ(strip.At(24, 11), (Cell{219, 4, 7}));  // frame 21 in column 11, in red
  EXPECT_EQ(strip.At(24, 10).fg, 2);
  EXPECT_EQ(strip.At(24, 12).fg, 2);
  for (int row = 4; row <= 25; ++row) EXPECT_EQ(shown[2].RowText(row), shown[0].RowText(row)) << row;
  EXPECT_EQ(shown[0].At(24, 1).ch, ' ');  // no strip on the whole map
}

}  // namespace
}  // namespace korvane::test
