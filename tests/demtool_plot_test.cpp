// korvane-dem plot and export, run as the built program: the picture parses
// as XML, renders to pixels whose track lies where the positions say and
// holds every comment in its text; the table reads back through an RFC 4180
// reader to the loaded values, awkward comments included.
#include <gtest/gtest.h>
#include <png.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "demtool/loaded_demo.h"
#include "demtool/svg_writer.h"
#include "platform/cp437.h"
#include "support/demo_builder.h"
#include "support/demtool_fixtures.h"
#include "support/demtool_run.h"

namespace korvane::test {
namespace {

namespace fs = std::filesystem;

// A demo of one frame per record, with the comments and key codes given
// for some frames (1-based); every fifth frame lasts 5 seconds.
std::string FlightDemo(const std::vector<FrameRecord>& records, const std::map<int, std::string>& comments,
                       const std::string& keys = "") {
  std::string demo;
  for (std::size_t i = 0; i < records.size(); ++i) {
    FrameRecord record = records[i];
    record.Seconds = (i + 1) % 5 == 0 ? 5 : 1;
    const auto comment = comments.find(static_cast<int>(i + 1));
    const bool last = i + 1 == records.size();
    demo += EncodedFrame(record, (comment == comments.end() ? "" : Comment(comment->second)) + (last ? "" : keys));
  }
  return demo;
}

FrameRecord At(double east, double north, float heading = 0) {
  FrameRecord record;
  record.PosX = static_cast<float>(16384 + east);
  record.PosZ = static_cast<float>(16384 + north);
  record.PosY = 300;
  record.Heading = heading;
  return record;
}

// A square of 100 units flown from its south-west corner east, north,
// west and back south, ending 25 units short of the start.
std::vector<FrameRecord> SquareFlight() {
  std::vector<FrameRecord> flight;
  for (int i = 0; i < 40; ++i) flight.push_back(At(i * 2.5, 0, 90));
  for (int i = 0; i < 40; ++i) flight.push_back(At(100, i * 2.5, 0));
  for (int i = 0; i < 40; ++i) flight.push_back(At(100 - i * 2.5, 100, 270));
  for (int i = 0; i <= 30; ++i) flight.push_back(At(0, 100 - i * 2.5, 180));
  return flight;
}

// Comments that XML, CSV and code page 437 each find awkward, and more of
// them than the picture has room to label.
std::map<int, std::string> AwkwardComments(int frames) {
  const std::string texts[] = {
      "a, b and c",
      "say \"hi\", then \"bye\"",
      "<tag> & 'quotes'",
      "caf\x82 \x81" "ber \xab \xc4\xc4 \x01 \x9c 5",
      "a rather long comment that the picture has to shorten somewhere",
      "trailing blank ",
      "roll(left)",
      "gear up",
  };
  std::map<int, std::string> comments;
  for (int frame = 2, i = 0; frame < frames; frame += 2, ++i)
    comments[frame] =
        texts[i % std::size(texts)] + (i < static_cast<int>(std::size(texts)) ? "" : " #" + std::to_string(i));
  return comments;
}

struct Pixels {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
  const std::uint8_t* At(int x, int y) const { return &rgb[(static_cast<std::size_t>(y) * width + x) * 3]; }
};

Pixels ReadPng(const fs::path& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Pixels pixels;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return pixels;
  image.format = PNG_FORMAT_RGB;
  pixels.rgb.resize(PNG_IMAGE_SIZE(image));
  png_color white{255, 255, 255};
  if (!png_image_finish_read(&image, &white, pixels.rgb.data(), 0, nullptr)) return pixels;
  pixels.width = static_cast<int>(image.width);
  pixels.height = static_cast<int>(image.height);
  return pixels;
}

// The axis colour, also where a line between two pixels shares them.
bool IsAxis(const std::uint8_t* p) { return p[0] >= 64 && p[0] <= 200 && p[0] == p[1] && p[1] == p[2]; }
bool IsDark(const std::uint8_t* p) { return std::max({p[0], p[1], p[2]}) <= 64; }
bool IsGreen(const std::uint8_t* p) { return p[1] > p[0] + 50 && p[1] > p[2] + 30; }

// The inside of the top view: between the first two rows that the axis
// colour crosses for nearly the whole picture, and the two columns it
// crosses between them from end to end.
struct Panel {
  int left = -1, top = -1, right = -1, bottom = -1;
};

Panel TopView(const Pixels& pixels) {
  Panel panel;
  for (int y = 0; y < pixels.height && panel.bottom < 0; ++y) {
    int axis = 0;
    for (int x = 0; x < pixels.width; ++x) axis += IsAxis(pixels.At(x, y));
    if (axis < pixels.width * 85 / 100) continue;
    if (panel.top < 0) {
      panel.top = y;
    } else if (y > panel.top + 2) {
      panel.bottom = y;
    }
  }
  for (int x = 0; x < pixels.width; ++x) {
    int axis = 0;
    for (int y = panel.top; y <= panel.bottom; ++y) axis += IsAxis(pixels.At(x, y));
    if (axis < (panel.bottom - panel.top) * 97 / 100) continue;
    if (panel.left < 0) panel.left = x;
    panel.right = x;
  }
  return panel;
}

TEST(DemToolPlot, ASquareFlightIsDrawnAsASquareWithNorthUp) {
  TestProgram t;
  t.WriteFile("square.dem", FlightDemo(SquareFlight(), {}));
  const ToolRun run = RunTool(t, "plot square.dem -o square.svg");
  ASSERT_EQ(run.status, 0) << run.err;
  const fs::path dir = t.dir.path();
  ASSERT_EQ(std::system(("rsvg-convert '" + (dir / "square.svg").string() + "' -o '" + (dir / "square.png").string() +
                         "'").c_str()),
            0)
      << "rsvg-convert (librsvg2-bin, tools/install-deps) renders the picture";
  const Pixels pixels = ReadPng(dir / "square.png");
  ASSERT_EQ(pixels.width, 1200);
  const Panel panel = TopView(pixels);
  ASSERT_GT(panel.bottom - panel.top, 200);
  ASSERT_GT(panel.right - panel.left, 1000);

  // The track's pixels: the only dark ones inside the panel.
  int left = pixels.width, right = 0, top = pixels.height, bottom = 0;
  std::vector<std::pair<int, int>> track;
  for (int y = panel.top + 3; y < panel.bottom - 2; ++y)
    for (int x = panel.left + 3; x < panel.right - 2; ++x)
      if (IsDark(pixels.At(x, y))) {
        track.emplace_back(x, y);
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
      }
  ASSERT_FALSE(track.empty());
  // Equal scale: as wide as high.
  EXPECT_NEAR(right - left, bottom - top, 3);
  EXPECT_GT(right - left, 300);
  // Four straight edges: every track pixel on one of them.
  for (const auto& [x, y] : track) {
    const int off = std::min({x - left, right - x, y - top, bottom - y});
    ASSERT_LE(off, 3) << "a track pixel away from the edges at " << x << "," << y;
  }
  const auto dark_near = [&](int cx, int cy) {
    for (int y = cy - 3; y <= cy + 3; ++y)
      for (int x = cx - 3; x <= cx + 3; ++x)
        if (IsDark(pixels.At(x, y))) return true;
    return false;
  };
  const int side = right - left;
  for (int i = 1; i < 20; ++i) {
    const int along = side * i / 20;
    EXPECT_TRUE(dark_near(left + along, bottom)) << "south edge " << i;
    EXPECT_TRUE(dark_near(right, bottom - along)) << "east edge " << i;
    EXPECT_TRUE(dark_near(right - along, top)) << "north edge " << i;
    // The flight ends 25 units short of its start on the west edge.
    if (i <= 3) {
      EXPECT_FALSE(dark_near(left, bottom - along - 6)) << "west edge " << i;
    } else if (i >= 6) {
      EXPECT_TRUE(dark_near(left, bottom - along)) << "west edge " << i;
    }
  }
  // North up and east to the right: the start, at the south-west corner,
  // is the lower left one.
  double greenX = 0, greenY = 0;
  int green = 0;
  for (int y = bottom - 8; y <= bottom + 8; ++y)
    for (int x = left - 8; x <= left + 8; ++x)
      if (IsGreen(pixels.At(x, y))) greenX += x, greenY += y, ++green;
  ASSERT_GT(green, 20);
  EXPECT_NEAR(greenX / green, left, 2);
  EXPECT_NEAR(greenY / green, bottom, 2);
}

// The comments a load stores, as the picture and the table show them.
std::vector<std::string> LoadedComments(const std::string& demo) {
  const LoadedDemo loaded = LoadedDemoOf(DemoFile{Bytes(demo), static_cast<std::int64_t>(demo.size())});
  std::vector<std::string> comments;
  for (int i = 1; i <= loaded.store.FrameCount(); ++i)
    if (!loaded.store.FrameComment(i).empty()) comments.push_back(Cp437ToUtf8(loaded.store.FrameComment(i)));
  return comments;
}

TEST(DemToolPlot, EveryPictureIsSelfContainedXmlWithEveryComment) {
  struct Case {
    std::string name, demo;
    int status;
  };
  std::vector<Case> cases;
  for (const auto& [name, demo] : SampleDemos()) cases.push_back({name, demo, 0});
  std::vector<FrameRecord> circle;
  for (int i = 0; i < 150; ++i)
    circle.push_back(At(50 * std::cos(i / 24.0), 50 * std::sin(i / 24.0), static_cast<float>(i % 360)));
  cases.push_back({"AWKWARD.DEM", FlightDemo(circle, AwkwardComments(150), "\x05\x06"), 0});
  // Frames, then bytes that no record starts: the load stops there.
  cases.push_back({"REFUSED.DEM", FlightDemo({circle.begin(), circle.begin() + 12}, AwkwardComments(12), "\x05") +
                                      std::string(300, 'x'),
                   1});
  TestProgram t;
  for (const Case& c : cases) {
    t.WriteFile(c.name, c.demo);
    const ToolRun run = RunTool(t, "plot " + c.name + " -o plot.svg");
    EXPECT_EQ(run.status, c.status) << c.name << run.err;
    const std::string svg = t.ReadFile("plot.svg");
    EXPECT_EQ(std::system(("xmllint --noout '" + (t.dir.path() / "plot.svg").string() + "'").c_str()), 0)
        << c.name << ": xmllint (libxml2-utils, tools/install-deps) parses the picture";
    for (const char* outside : {"<script", "href", "<image", "url("})
      EXPECT_EQ(svg.find(outside), std::string::npos) << c.name << " " << outside;
    for (const std::string& comment : LoadedComments(c.demo))
      EXPECT_NE(svg.find(XmlEscaped(comment) + "</title>"), std::string::npos) << c.name << ": " << comment;
    if (c.status == 1) {
      EXPECT_NE(svg.find("The editor refuses the file at position "), std::string::npos);
      EXPECT_NE(run.err.find("the output holds the 12 frames before the load stops"), std::string::npos) << run.err;
    }
  }
  EXPECT_EQ(LoadedComments(cases.back().demo).size(), 5u);
}

TEST(DemToolPlot, TitleAndWidth) {
  TestProgram t;
  t.WriteFile("square.dem", FlightDemo(SquareFlight(), {}));
  ToolRun run = RunTool(t, "plot square.dem --title 'Circuit <1> & co' --width 800");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"800\""), std::string::npos);
  EXPECT_NE(run.out.find(">Circuit &lt;1&gt; &amp; co</text>"), std::string::npos);
  run = RunTool(t, "plot square.dem -o -");
  EXPECT_NE(run.out.find(" width=\"1200\""), std::string::npos);
  EXPECT_NE(run.out.find(">square.dem</text>"), std::string::npos);
}

// Commands, MACRO names of the key list beside the demo, plain comments,
// mode records and the cut range each get their own marks.
TEST(DemToolPlot, MarksTellCommandsFromCommentsWithTheModesAndTheCut) {
  std::vector<FrameRecord> flight;
  for (int i = 0; i < 12; ++i) flight.push_back(At(i * 3, i));
  const std::string demo =
      Demo({ModeRecord(ModeSize::Long, Joint::Byte),
            FlightDemo(flight, {{3, "cut(from)"}, {5, "gear up"}, {6, "hello"}, {8, "Roll(left)"}, {9, "cut(to)"}})});
  TestProgram t;
  t.WriteFile("marks.dem", demo);
  const auto command = [](const std::string& text) {
    return "font-weight=\"bold\" fill=\"#8c510a\">" + text + "</text>";
  };
  const auto plain = [](const std::string& text) { return "fill=\"#2166ac\">" + text + "</text>"; };
  struct Case {
    std::string keyList;  // empty: none beside the demo
    bool macro;
    std::string err;
  };
  const Case cases[] = {
      {"", false, ""},
      {"gear up,34,-1\r\nend,-1\r\n", true, ""},
      {"gear up,34,999\r\n", false,
       "korvane-dem: KORVANE.KEY cannot be read (argument out of range), so MACRO names are shown as plain "
       "comments\n"},
  };
  for (const Case& c : cases) {
    // The key list is found in any letter case, as the editor finds it.
    if (!c.keyList.empty()) t.WriteFile("korvane.key", c.keyList);
    const ToolRun run = RunTool(t, "plot marks.dem");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, c.err);
    const std::string& svg = run.out;
    EXPECT_NE(svg.find(command("cut(from)")), std::string::npos);
    EXPECT_NE(svg.find(plain("hello")), std::string::npos);
    EXPECT_NE(svg.find(plain("Roll(left)")), std::string::npos);  // a command only in its exact letters
    EXPECT_NE(svg.find((c.macro ? command : plain)("gear up")), std::string::npos) << c.keyList;
    EXPECT_NE(svg.find("<title>cut range: frames 3 to 9</title>"), std::string::npos);
    EXPECT_NE(svg.find("<title>mode 1: kind 41 before frame 1, 528 bytes at 1</title>"), std::string::npos);
    fs::remove(t.dir.path() / "korvane.key");
  }
}

// The frames where korvane-dem check finds a problem are marked in a colour
// of their own, the comment's circle and the command's diamond alike, on
// the track and across the strips; the legend names it only when there is
// one.
TEST(DemToolPlot, ProblemFramesInTheirOwnColour) {
  std::vector<FrameRecord> flight;
  for (int i = 0; i < 12; ++i) flight.push_back(At(i * 3, i));
  TestProgram t;
  t.WriteFile("slips.dem", Demo({ModeRecord(ModeSize::Long, Joint::Byte),
                                 FlightDemo(flight, {{3, "rol(left)"}, {5, "hello"}, {7, "spin(on)"}})}));
  t.WriteFile("clean.dem", Demo({ModeRecord(ModeSize::Long, Joint::Byte), FlightDemo(flight, {{5, "hello"}})}));
  const std::string slips = RunTool(t, "plot slips.dem").out;
  // What follows the hover title of a frame's marks: its circle, diamond or line.
  const auto marks = [&](const std::string& svg, const std::string& title) {
    std::string after;
    for (std::size_t at = svg.find(title); at != std::string::npos; at = svg.find(title, at + 1))
      after += svg.substr(at, svg.find("</g>", at) - at);
    return after;
  };
  const std::string nearMiss = marks(slips, "<title>frame 3 at 2 s: rol(left)</title>");
  EXPECT_NE(nearMiss.find("<circle"), std::string::npos);
  EXPECT_NE(nearMiss.find("fill=\"#e7298a\" stroke=\"#e7298a\""), std::string::npos) << nearMiss;
  EXPECT_NE(nearMiss.find("<line"), std::string::npos);
  EXPECT_EQ(nearMiss.find("#2166ac"), std::string::npos) << nearMiss;
  const std::string openSpin = marks(slips, "<title>frame 7 at 10 s, command: spin(on)</title>");
  EXPECT_NE(openSpin.find("<polygon"), std::string::npos);
  EXPECT_NE(openSpin.find("fill=\"#e7298a\" stroke=\"#8c510a\""), std::string::npos) << openSpin;
  EXPECT_EQ(marks(slips, "<title>frame 5 at 4 s: hello</title>").find("#e7298a"), std::string::npos);
  EXPECT_NE(slips.find(">problem (korvane-dem check)</text>"), std::string::npos);

  const std::string clean = RunTool(t, "plot clean.dem").out;
  EXPECT_EQ(clean.find("#e7298a"), std::string::npos);
  EXPECT_EQ(clean.find("problem (korvane-dem check)"), std::string::npos);
}

// An RFC 4180 reader: fields split at commas, quoted fields with doubled
// quotes and line ends inside, records ended by CR LF.
std::vector<std::vector<std::string>> ReadCsv(const std::string& text) {
  std::vector<std::vector<std::string>> rows(1, std::vector<std::string>(1));
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    std::string& field = rows.back().back();
    if (quoted) {
      if (c != '"') {
        field += c;
      } else if (i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else {
        quoted = false;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      rows.back().emplace_back();
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      ++i;
      if (i + 1 < text.size()) rows.emplace_back(1);
    } else {
      field += c;
    }
  }
  return rows;
}

template <typename Number>
Number Parsed(const std::string& field) {
  Number value{};
  const auto result = std::from_chars(field.data(), field.data() + field.size(), value);
  EXPECT_TRUE(result.ec == std::errc() && result.ptr == field.data() + field.size()) << field;
  return value;
}

std::string KeyText(const std::string& keys) {
  std::string out;
  for (char key : keys) out += (out.empty() ? "" : " ") + std::to_string(static_cast<std::uint8_t>(key));
  return out;
}

TEST(DemToolExport, TheTableReadsBackToTheLoadedValues) {
  std::vector<FrameRecord> flight = SquareFlight();
  for (std::size_t i = 0; i < flight.size(); ++i) {
    flight[i].PosY = static_cast<float>(123.456 + i * 0.37);
    flight[i].Pitch = static_cast<float>(i % 7);
    flight[i].Bank = static_cast<float>((i * 13) % 360);
  }
  const std::string demo = Demo({ModeRecord(ModeSize::Long, Joint::Byte),
                                 FlightDemo(flight, AwkwardComments(static_cast<int>(flight.size())), "\x46\x50"),
                                 ModeRecord(ModeSize::Short, Joint::None)});
  TestProgram t;
  t.WriteFile("flight.dem", demo);
  const ToolRun run = RunTool(t, "export flight.dem -o flight.csv --modes");
  ASSERT_EQ(run.status, 0) << run.err;
  const auto rows = ReadCsv(t.ReadFile("flight.csv"));
  const LoadedDemo loaded = LoadedDemoOf(DemoFile{Bytes(demo), static_cast<std::int64_t>(demo.size())});
  const FrameStore& store = loaded.store;
  ASSERT_EQ(store.FrameCount(), static_cast<int>(flight.size()));
  ASSERT_EQ(rows.size(), 1 + flight.size() + 1 + 2);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"frame", "seconds", "time", "PosX", "PosY", "PosZ", "Pitch", "Bank",
                                               "Heading", "keys", "comment"}));
  double time = 0;
  for (int i = 1; i <= store.FrameCount(); ++i) {
    const std::vector<std::string>& row = rows[static_cast<std::size_t>(i)];
    ASSERT_EQ(row.size(), 11u) << i;
    const FrameRecord& r = store.Record(i);
    EXPECT_EQ(Parsed<int>(row[0]), i);
    EXPECT_EQ(Parsed<int>(row[1]), r.Seconds);
    EXPECT_EQ(Parsed<double>(row[2]), time);
    const float values[] = {r.PosX, r.PosY, r.PosZ, r.Pitch, r.Bank, r.Heading};
    for (std::size_t v = 0; v < std::size(values); ++v) EXPECT_EQ(Parsed<float>(row[3 + v]), values[v]) << i;
    EXPECT_EQ(row[9], KeyText(store.FrameKeys(i))) << i;
    EXPECT_EQ(row[10], Cp437ToUtf8(store.FrameComment(i))) << i;
    time += r.Seconds;
  }
  EXPECT_EQ(rows[4][10], "say \"hi\", then \"bye\"");
  EXPECT_EQ(rows[8][10], "caf\u00e9 \u00fcber \u00bd \u2500\u2500 \u263a \u00a3 5");
  EXPECT_EQ(rows[12][10], "trailing blank ");
  const std::size_t modes = 1 + flight.size();
  EXPECT_EQ(rows[modes], (std::vector<std::string>{"mode", "kind", "frame", "length", "position"}));
  EXPECT_EQ(rows[modes + 1], (std::vector<std::string>{"1", "41", "1", "528", "1"}));
  EXPECT_EQ(rows[modes + 2],
            (std::vector<std::string>{"2", "30", std::to_string(flight.size() + 1), "519",
                                      std::to_string(demo.size() - 519 + 1)}));
}

TEST(DemToolExport, ARefusedDemoGivesTheFramesBeforeTheLoadStops) {
  TestProgram t;
  const std::string demo = FlightDemo(SquareFlight(), {{3, "three"}}) + std::string(300, 'x');
  t.WriteFile("cut.dem", demo);
  const ToolRun run = RunTool(t, "export - --modes", demo);
  EXPECT_EQ(run.status, 1);
  const auto rows = ReadCsv(run.out);
  const int frames = LoadedDemoOf(DemoFile{Bytes(demo), static_cast<std::int64_t>(demo.size())}).store.FrameCount();
  EXPECT_GT(frames, 100);
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(frames) + 2);
  EXPECT_EQ(rows[3][10], "three");
  EXPECT_EQ(run.err, "korvane-dem: the editor refuses standard input at position " +
                         std::to_string(LoadedDemoOf(DemoFile{Bytes(demo), static_cast<std::int64_t>(demo.size())}).summary.RefusedAt) +
                         ": LOAD MODULE: error code - 2; the output holds the " + std::to_string(frames) +
                         " frames before the load stops\n");
}

}  // namespace
}  // namespace korvane::test
