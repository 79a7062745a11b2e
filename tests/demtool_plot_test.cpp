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
#include <regex>
#include <sstream>

#include "demtool/demo_table.h"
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

// One strip over time as drawn: the value of each labelled grid line with
// its height, and the points of the strip's first line. The strip's grid
// lines stand between the line of the strip above it and its own name; its
// line follows the name.
struct StripDrawing {
  std::vector<std::pair<double, double>> grid;  // value, height
  std::vector<Point> line;
};

StripDrawing StripIn(const std::string& svg, const std::string& name) {
  StripDrawing strip;
  const std::size_t title = svg.find(">" + name + "</text>");
  const std::size_t from = svg.rfind("<polyline", title);
  if (title == std::string::npos || from == std::string::npos) return strip;
  const std::string grid = svg.substr(from, title - from);
  static const std::regex labelled(
      R"re(<line [^>]*y1="([-0-9.]+)"[^>]*stroke="#e6e6e6"[^>]*/>\n<text [^>]*>([-0-9.]+)</text>)re");
  for (std::sregex_iterator i(grid.begin(), grid.end(), labelled), end; i != end; ++i)
    strip.grid.emplace_back(std::stod((*i)[2]), std::stod((*i)[1]));
  const std::size_t points = svg.find("points=\"", title) + 8;
  std::istringstream list(svg.substr(points, svg.find('"', points) - points));
  for (Point p; list >> p.x && list.ignore(1) && list >> p.y;) strip.line.push_back(p);
  return strip;
}

// Pitch rising from 0 to 40 and bank falling from 0 to -60 (300 as loaded),
// in whole degrees as a demo holds them:
// each line runs up where its value grows, every point at the height its
// value has between the strip's labelled grid lines.
TEST(DemToolPlot, PitchAndBankLinesStandAtTheirSignedValues) {
  std::vector<FrameRecord> flight;
  for (int i = 0; i <= 20; ++i) {
    FrameRecord record = At(i, 0);
    record.Pitch = 2.0f * static_cast<float>(i);
    record.Bank = i == 0 ? 0 : 360 - 3.0f * static_cast<float>(i);
    flight.push_back(record);
  }
  TestProgram t;
  t.WriteFile("tilt.dem", FlightDemo(flight, {}));
  const ToolRun run = RunTool(t, "plot tilt.dem");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::pair<const char*, double> strips[] = {{"Pitch (degrees)", 2}, {"Bank (degrees)", -3}};
  for (const auto& [name, perFrame] : strips) {
    SCOPED_TRACE(name);
    const StripDrawing strip = StripIn(run.out, name);
    ASSERT_GE(strip.grid.size(), 2u);
    ASSERT_EQ(strip.line.size(), flight.size());
    const auto [low, lowY] = strip.grid.front();
    const auto [high, highY] = strip.grid.back();
    ASSERT_GT(high, low);
    EXPECT_LT(highY, lowY) << "a greater value stands higher";
    for (std::size_t i = 0; i < flight.size(); ++i) {
      const double value = perFrame * static_cast<double>(i);
      EXPECT_NEAR(strip.line[i].y, lowY + (value - low) / (high - low) * (highY - lowY), 0.2) << "frame " << i + 1;
    }
  }
}

// The comments a load stores, as the picture and the table show them.
std::vector<std::string> LoadedComments(const std::string& demo) {
  const LoadedDemo loaded = LoadedDemoOf(DemoOf(demo));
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
// mode records and the frames a save keeps each get their own marks, and
// the legend names them.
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
    EXPECT_NE(svg.find("<title>kept by a save: frames 3 to 9</title>"), std::string::npos);
    for (const char* entry : {">comment</text>", ">command</text>", ">mode record</text>", ">kept by a save</text>"})
      EXPECT_NE(svg.find(entry), std::string::npos) << entry;
    EXPECT_NE(svg.find("<title>mode 1: kind 41 before frame 1, 528 bytes at 1</title>"), std::string::npos);
    fs::remove(t.dir.path() / "korvane.key");
  }
}

// The legend names only what the picture shows: a flight without comments,
// modes or cuts has a start and an end, nothing else.
TEST(DemToolPlot, TheLegendNamesOnlyWhatThePictureShows) {
  TestProgram t;
  t.WriteFile("square.dem", FlightDemo(SquareFlight(), {}));
  const ToolRun run = RunTool(t, "plot square.dem");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find(">start</text>"), std::string::npos);
  EXPECT_NE(run.out.find(">end</text>"), std::string::npos);
  for (const char* entry : {">comment</text>", ">command</text>", ">mode record</text>", ">kept by a save</text>"})
    EXPECT_EQ(run.out.find(entry), std::string::npos) << entry;
}

// README shows docs/images/circuit.svg as the picture of the bundled
// circuit: it is what plot draws today.
TEST(DemToolPlot, TheReadmePictureIsTheCircuitAsPlotDrawsIt) {
  const fs::path source = KORVANE_SOURCE_DIR;
  TestProgram t;
  const ToolRun run = RunTool(t, "plot '" + (source / "examples" / "CIRCUIT.DEM").string() + "'");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.out == ReadBytes(source / "docs" / "images" / "circuit.svg"))
      << "run korvane-dem plot examples/CIRCUIT.DEM -o docs/images/circuit.svg in the source directory";
}

// A text of the picture as its SVG element says: where it stands, its
// anchor, font size, weight and turn, and the box that gives.
struct PictureText {
  std::string text;
  Box box;
};

std::string AttributeOf(const std::string& element, const std::string& name) {
  const std::size_t at = element.find(" " + name + "=\"");
  if (at == std::string::npos) return "";
  const std::size_t from = at + name.size() + 3;
  return element.substr(from, element.find('"', from) - from);
}

double NumberOf(const std::string& text) { return text.empty() ? 0 : std::stod(text); }

std::string XmlUnescaped(std::string text) {
  for (const auto& [entity, character] : {std::pair{"&lt;", "<"}, std::pair{"&gt;", ">"}, std::pair{"&quot;", "\""},
                                          std::pair{"&apos;", "'"}, std::pair{"&amp;", "&"}})
    for (std::size_t at; (at = text.find(entity)) != std::string::npos;)
      text.replace(at, std::string(entity).size(), character);
  return text;
}

std::vector<PictureText> PictureTexts(const std::string& svg) {
  std::vector<PictureText> texts;
  for (std::size_t at = 0; (at = svg.find("<text ", at)) != std::string::npos;) {
    const std::size_t open = svg.find('>', at), close = svg.find("</text>", open);
    const std::string element = svg.substr(at, open - at);
    const std::string text = XmlUnescaped(svg.substr(open + 1, close - open - 1));
    at = close;
    const std::string anchor = AttributeOf(element, "text-anchor"), size = AttributeOf(element, "font-size");
    const Font font{size.empty() ? 12 : NumberOf(size), AttributeOf(element, "font-weight") == "bold"};
    const Point point{NumberOf(AttributeOf(element, "x")), NumberOf(AttributeOf(element, "y"))};
    Box box = TextBox(point, text, anchor == "middle" ? Anchor::Middle : anchor == "end" ? Anchor::End : Anchor::Start,
                      font);
    // A text turned by -90 degrees about its own point reads upwards.
    if (AttributeOf(element, "transform").rfind("rotate(-90 ", 0) == 0)
      box = {point.x + (box.top - point.y), point.y - (box.right - point.x), point.x + (box.bottom - point.y),
             point.y - (box.left - point.x)};
    texts.push_back({text, box});
  }
  return texts;
}

// The demos a reader finds hardest to read: every frame marked with its
// number, the bundled circuit, one the editor refuses (with the long
// refusal line), and comments and a title that are long and awkward.
std::vector<std::pair<std::string, std::string>> CrowdedDemos() {
  const fs::path examples = fs::path(KORVANE_SOURCE_DIR) / "examples";
  TestProgram t;
  t.WriteFile("CLIMB.DEM", ReadBytes(examples / "CLIMB.DEM"));
  const ToolRun marked = RunTool(t, "edit CLIMB.DEM -o MARKED.DEM --mark");
  EXPECT_EQ(marked.status, 0) << marked.err;
  std::vector<FrameRecord> circle;
  for (int i = 0; i < 150; ++i)
    circle.push_back(At(50 * std::cos(i / 24.0), 50 * std::sin(i / 24.0), static_cast<float>(i % 360)));
  const std::string circuit = ReadBytes(examples / "CIRCUIT.DEM");
  return {{"MARKED.DEM", t.ReadFile("MARKED.DEM")},
          {"CIRCUIT.DEM", circuit},
          {"REFUSED.DEM", circuit + ReadBytes(examples / "LANDING.DEM")},
          {"AWKWARD.DEM", FlightDemo(circle, AwkwardComments(150), "\x05\x06")}};
}

// No two texts overlap and every text lies inside the picture, estimated
// from each text's font size and length as the picture places them, at
// widths from the least allowed up.
TEST(DemToolPlot, NoTwoTextsOverlapAndEveryTextIsInsideThePicture) {
  TestProgram t;
  const auto demos = CrowdedDemos();
  for (const auto& [name, demo] : demos) t.WriteFile(name, demo);
  const std::string titles[] = {"", " --title 'A long title of many words that will not go on one line at all'",
                                " --title " + std::string(80, 'W')};
  for (const auto& [name, demo] : demos) {
    for (const std::string width : {"400", "555", "1200", "10000"}) {
      for (const std::string& title : titles) {
        SCOPED_TRACE(name + " at " + width + title);
        const ToolRun run = RunTool(t, "plot " + name + " --width " + width + title);
        ASSERT_EQ(run.status, name == "REFUSED.DEM" ? 1 : 0) << run.err;
        const std::string& svg = run.out;
        const Box picture{0, 0, NumberOf(AttributeOf(svg.substr(0, svg.find('>', svg.find("<svg"))), "width")),
                          NumberOf(AttributeOf(svg.substr(0, svg.find('>', svg.find("<svg"))), "height"))};
        ASSERT_EQ(picture.right, std::stod(width));
        const std::vector<PictureText> texts = PictureTexts(svg);
        ASSERT_GT(texts.size(), 20u);
        for (std::size_t i = 0; i < texts.size(); ++i) {
          const Box& a = texts[i].box;
          EXPECT_TRUE(a.Inside(picture)) << "\"" << texts[i].text << "\" at " << a.left << "," << a.top << " to "
                                         << a.right << "," << a.bottom;
          for (std::size_t j = i + 1; j < texts.size(); ++j)
            EXPECT_FALSE(a.Overlaps(texts[j].box)) << "\"" << texts[i].text << "\" and \"" << texts[j].text << "\"";
        }
      }
    }
  }
}

// A note counts the labels left out for want of room: with the ones drawn
// they make a label beside every mark on the map and one above the strips
// for every comment. The scale bar's unit agrees with its number.
TEST(DemToolPlot, LeftOutLabelsAreCountedAndTheScaleBarReadsRight) {
  TestProgram t;
  for (const auto& [name, demo] : CrowdedDemos()) t.WriteFile(name, demo);
  const std::string svg = RunTool(t, "plot MARKED.DEM").out;
  const FrameStore& store = LoadedDemoOf(DemoOf(t.ReadFile("MARKED.DEM"))).store;
  int comments = 0;
  for (int i = 1; i <= store.FrameCount(); ++i) comments += !store.FrameComment(i).empty();
  ASSERT_EQ(comments, store.FrameCount());
  // Labels are the texts of 11 pixels in the colours of the marks.
  int labels = 0;
  for (std::size_t at = 0; (at = svg.find("<text ", at + 1)) != std::string::npos;) {
    const std::string element = svg.substr(at, svg.find('>', at) - at);
    const std::string fill = AttributeOf(element, "fill");
    labels += AttributeOf(element, "font-size") == "11" &&
              (fill == "#2166ac" || fill == "#8c510a" || fill == "#1b7837" || fill == "#b2182b");
  }
  const std::size_t noteAt = svg.find(" labels left out where they would not fit");
  ASSERT_NE(noteAt, std::string::npos);
  const std::size_t numberAt = svg.rfind('>', noteAt) + 1;
  const int hidden = std::stoi(svg.substr(numberAt, noteAt - numberAt));
  EXPECT_GT(hidden, 0);
  EXPECT_GT(labels, 100);
  EXPECT_EQ(labels + hidden, 2 + 2 * comments);  // start, end, and each comment twice

  EXPECT_NE(RunTool(t, "plot CIRCUIT.DEM").out.find(">1 position unit</text>"), std::string::npos);
  EXPECT_NE(svg.find(">5 position units</text>"), std::string::npos);
}

// The start and end marks are drawn above everything else: no mark drawn
// after them stands at their places. The demo that the editor refuses
// begins with a mode record and a comment at frame 1.
TEST(DemToolPlot, StartAndEndMarksAreDrawnAboveEverythingElse) {
  TestProgram t;
  for (const auto& [name, demo] : CrowdedDemos()) t.WriteFile(name, demo);
  for (const char* name : {"REFUSED.DEM", "MARKED.DEM"}) {
    const std::string svg = RunTool(t, std::string("plot ") + name).out;
    // The centre of every circle, square and diamond, in drawing order.
    std::vector<std::pair<Point, std::string>> shapes;
    for (std::size_t at = 0; (at = svg.find('<', at + 1)) != std::string::npos;) {
      const std::string element = svg.substr(at, svg.find('>', at) - at);
      if (element.rfind("<circle", 0) == 0) {
        shapes.push_back({{NumberOf(AttributeOf(element, "cx")), NumberOf(AttributeOf(element, "cy"))}, element});
      } else if (element.rfind("<rect", 0) == 0 && NumberOf(AttributeOf(element, "width")) <= 12) {
        shapes.push_back({{NumberOf(AttributeOf(element, "x")) + NumberOf(AttributeOf(element, "width")) / 2,
                           NumberOf(AttributeOf(element, "y")) + NumberOf(AttributeOf(element, "height")) / 2},
                          element});
      } else if (element.rfind("<polygon", 0) == 0) {
        const std::string points = AttributeOf(element, "points");
        shapes.push_back({{std::stod(points.substr(0, points.find(','))),
                           std::stod(points.substr(points.find(',') + 1))  // the top corner
                               + 6.5},
                          element});
      }
    }
    const auto last = [&](const char* colour) {
      std::size_t found = shapes.size();
      for (std::size_t i = 0; i < shapes.size(); ++i)
        if (shapes[i].second.find(std::string("fill=\"") + colour + "\"") != std::string::npos) found = i;
      return found;
    };
    for (const std::size_t mark : {last("#1b7837"), last("#b2182b")}) {
      SCOPED_TRACE(std::string(name) + " " + shapes.at(mark).second);
      const Point p = shapes[mark].first;
      const auto here = [&](std::size_t i) {
        return std::abs(shapes[i].first.x - p.x) < 0.2 && std::abs(shapes[i].first.y - p.y) < 0.2;
      };
      int under = 0;
      for (std::size_t i = 0; i < mark; ++i) under += here(i);
      for (std::size_t i = mark + 1; i < shapes.size(); ++i)
        EXPECT_FALSE(here(i) && shapes[i].second.find("#1b7837") == std::string::npos &&
                     shapes[i].second.find("#b2182b") == std::string::npos)
            << shapes[i].second;
      if (std::string(name) == "REFUSED.DEM" && mark == last("#1b7837")) {
        EXPECT_GE(under, 2);
      }
    }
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
  const LoadedDemo loaded = LoadedDemoOf(DemoOf(demo));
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

// A comment field is written bare unless a reader could take it apart or
// trim it: a comma, a quote or a blank at its end puts it in quotes (a load
// keeps no blank at a comment's start).
TEST(DemToolExport, CommentFieldsAreQuotedExactlyWhereTheyMustBe) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"gear up", "gear up"},
      {"trailing blank ", "\"trailing blank \""},
      {"a, b", "\"a, b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
  };
  std::vector<FrameRecord> flight;
  std::map<int, std::string> comments;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    flight.push_back(At(static_cast<double>(i), 0));
    if (!cases[i].first.empty()) comments[static_cast<int>(i + 1)] = cases[i].first;
  }
  const std::string demo = FlightDemo(flight, comments);
  const std::string table =
      DemoTable(LoadedDemoOf(DemoOf(demo)), TableOptions{});
  std::vector<std::string> rows;
  for (std::size_t at = 0, end; (end = table.find("\r\n", at)) != std::string::npos; at = end + 2)
    rows.push_back(table.substr(at, end - at));
  ASSERT_EQ(rows.size(), 1 + std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const std::string& row = rows[i + 1];
    const std::string field = "," + cases[i].second;
    EXPECT_EQ(row.substr(row.size() - std::min(row.size(), field.size())), field) << "comment \"" << cases[i].first
                                                                                   << "\"";
  }
}

TEST(DemToolExport, ARefusedDemoGivesTheFramesBeforeTheLoadStops) {
  TestProgram t;
  const std::string demo = FlightDemo(SquareFlight(), {{3, "three"}}) + std::string(300, 'x');
  t.WriteFile("cut.dem", demo);
  const ToolRun run = RunTool(t, "export - --modes", demo);
  EXPECT_EQ(run.status, 1);
  const auto rows = ReadCsv(run.out);
  const int frames = LoadedDemoOf(DemoOf(demo)).store.FrameCount();
  EXPECT_GT(frames, 100);
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(frames) + 2);
  EXPECT_EQ(rows[3][10], "three");
  EXPECT_EQ(run.err, "korvane-dem: the editor refuses standard input at position " +
                         std::to_string(LoadedDemoOf(DemoOf(demo)).summary.RefusedAt) +
                         ": LOAD MODULE: error code - 2; the output holds the " + std::to_string(frames) +
                         " frames before the load stops\n");
}

// --signed-angles: pitch and bank from -180 to 180, 180 itself staying 180,
// each the shortest text that reads back to the loaded angle once 360 is
// added to a negative one; every other field as without it.
TEST(DemToolExport, SignedAnglesRunFromMinus180To180AndReadBack) {
  const std::uint16_t words[] = {0, 1, 910, 32767, 32768, 32769, 64626, 65535};
  std::string demo;
  for (std::uint16_t word : words) {
    RawFrame raw;
    raw.pitch = word;
    raw.bank = static_cast<std::uint16_t>(65535 - word);
    raw.heading = word;
    demo += Frame(raw);
  }
  TestProgram t;
  t.WriteFile("tilt.dem", demo);
  const ToolRun plain = RunTool(t, "export tilt.dem"), tilted = RunTool(t, "export tilt.dem --signed-angles");
  ASSERT_EQ(tilted.status, 0) << tilted.err;
  const auto plainRows = ReadCsv(plain.out), rows = ReadCsv(tilted.out);
  const FrameStore& store = LoadedDemoOf(DemoOf(demo)).store;
  ASSERT_EQ(rows.size(), std::size(words) + 1);
  EXPECT_EQ(rows[0], plainRows[0]);
  for (int i = 1; i <= store.FrameCount(); ++i) {
    const auto& row = rows[static_cast<std::size_t>(i)];
    const FrameRecord& r = store.Record(i);
    for (const auto& [column, loaded] : {std::pair{6, r.Pitch}, std::pair{7, r.Bank}}) {
      const float shown = Parsed<float>(row[column]);
      EXPECT_GT(shown, -180) << row[column];
      EXPECT_LE(shown, 180) << row[column];
      EXPECT_EQ(shown < 0 ? shown + 360 : shown, loaded) << row[column];
    }
    for (std::size_t column : {0, 1, 2, 3, 4, 5, 8, 9, 10})
      EXPECT_EQ(row[column], plainRows[static_cast<std::size_t>(i)][column]) << column;
  }
  // A bank of -5 degrees as the encoding keeps it, and 180 itself.
  EXPECT_EQ(plainRows[7][6], "355.00122");
  EXPECT_EQ(rows[7][6], "-4.9987793");
  EXPECT_EQ(rows[5][6], "180");
  EXPECT_EQ(rows[8][6], "-0.005493164");
  EXPECT_EQ(rows[1][6], "0");
}

}  // namespace
}  // namespace korvane::test
