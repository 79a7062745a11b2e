// Captions: korvane-dem export --format srt and vtt, each comment from its
// frame's time to the next caption's, and edit --captions, which puts a
// subtitle file's captions back on the frames they start in.
#include <gtest/gtest.h>

#include <filesystem>

#include "demtool/captions.h"
#include "demtool/loaded_demo.h"
#include "support/demo_builder.h"
#include "support/demtool_run.h"
#include "support/file_bytes.h"
#include "support/test_program.h"

namespace korvane::test {
namespace {

namespace fs = std::filesystem;

// Frames of 1, 5, 5, 1, 1 and 1 seconds, starting at 0, 1, 6, 11, 12 and
// 13 seconds and ending at 14: a plain comment, a command, a mark, and
// characters that markup and code page 437 care about.
std::string TimedDemo() {
  return Demo({Frame({.x = 1 << 16}, Comment("one")), Frame({.marker = 129, .x = 2 << 16}),
               Frame({.marker = 129, .x = 3 << 16}, Comment("three & <four> \x82")),
               Frame({.x = 4 << 16}, Comment("roll(left)")), Frame({.x = 5 << 16}, Comment("#5")),
               Frame({.x = 6 << 16}, Comment("six"))});
}

std::vector<std::string> CommentsOf(const std::string& bytes) {
  const LoadedDemo demo = LoadedDemoOf(DemoOf(bytes));
  std::vector<std::string> comments;
  for (int i = 1; i <= demo.store.FrameCount(); ++i) comments.push_back(demo.store.FrameComment(i));
  return comments;
}

TEST(DemToolCaptions, EachCaptionRunsFromItsFrameToTheNext) {
  struct Case {
    std::string options;
    std::string text;
  };
  const Case cases[] = {
      {"--format srt",
       "1\n00:00:00,000 --> 00:00:06,000\none\n\n"
       "2\n00:00:06,000 --> 00:00:13,000\nthree & <four> é\n\n"
       "3\n00:00:13,000 --> 00:00:14,000\nsix\n\n"},
      {"--format vtt",
       "WEBVTT\n\n"
       "frame 1\n00:00:00.000 --> 00:00:06.000\none\n\n"
       "frame 3\n00:00:06.000 --> 00:00:13.000\nthree &amp; &lt;four&gt; é\n\n"
       "frame 6\n00:00:13.000 --> 00:00:14.000\nsix\n\n"},
      {"--format srt --all",
       "1\n00:00:00,000 --> 00:00:06,000\none\n\n"
       "2\n00:00:06,000 --> 00:00:11,000\nthree & <four> é\n\n"
       "3\n00:00:11,000 --> 00:00:12,000\nroll(left)\n\n"
       "4\n00:00:12,000 --> 00:00:13,000\n#5\n\n"
       "5\n00:00:13,000 --> 00:00:14,000\nsix\n\n"},
  };
  TestProgram t;
  t.WriteFile("TIMED.DEM", TimedDemo());
  for (const Case& c : cases) {
    const ToolRun run = RunTool(t, "export TIMED.DEM " + c.options);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, c.text) << c.options;
  }
  // A demo without a comment has no captions; a WebVTT file still its header.
  t.WriteFile("PLAIN.DEM", Frames(3));
  EXPECT_EQ(RunTool(t, "export PLAIN.DEM --format srt").out, "");
  EXPECT_EQ(RunTool(t, "export PLAIN.DEM --format vtt").out, "WEBVTT\n\n");
}

// Exported, edited elsewhere or not, read back: the same comments, also
// for the sample demos, whose frames last 1 and 5 seconds.
TEST(DemToolCaptions, AnExportReadBackGivesTheSameComments) {
  TestProgram t;
  t.WriteFile("TIMED.DEM", TimedDemo());
  for (const char* demo : {"TIMED.DEM", "CLIMB.DEM", "CIRCUIT.DEM", "LANDING.DEM"}) {
    if (std::string(demo) != "TIMED.DEM")
      t.WriteFile(demo, ReadBytes(fs::path(KORVANE_SOURCE_DIR) / "examples" / demo));
    for (const std::string format : {"srt --all", "vtt --all", "srt", "vtt"}) {
      SCOPED_TRACE(std::string(demo) + " " + format);
      ToolRun run = RunTool(t, std::string("export ") + demo + " -o captions --format " + format);
      ASSERT_EQ(run.status, 0) << run.err;
      run = RunTool(t, std::string("edit ") + demo + " -o OUT.DEM --force --captions captions");
      ASSERT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(CommentsOf(t.ReadFile("OUT.DEM")), CommentsOf(t.ReadFile(demo)));
    }
  }
}

// Each caption goes to the frame whose time span holds its start; frames
// no caption starts in keep their comments. SRT and WebVTT, with what
// caption editors write: cue settings, tags, character references, notes,
// a byte-order mark, CR LF, times without hours.
TEST(DemToolCaptions, CaptionsGoToTheFramesTheyStartIn) {
  struct Case {
    std::string name;
    std::string file;
    std::vector<std::string> comments;
  };
  const Case cases[] = {
      {"srt",
       "\xEF\xBB\xBF"
       "1\r\n00:00:00,999 --> 00:00:02,000\r\nlate <i>one</i>\r\n\r\n"
       "2\r\n00:00:01,000 --> 00:00:02,000\r\ntwo\r\non two lines\r\n\r\n"
       "3\r\n00:00:10,999 --> 00:00:11,500\r\n<font color=\"red\">é</font> <x>\r\n",
       {"late one", "two on two lines", "\x82 <x>", "roll(left)", "#5", "six"}},
      {"vtt",
       "WEBVTT - made elsewhere\n\nNOTE a note\nof two lines\n\nSTYLE\n::cue { color: red }\n\n"
       "00:06.000 --> 00:07.000 align:start\n<b>3</b> &amp; &lt;b&gt; &#233;&nbsp;\n\n"
       "cue id\n00:00:13.999 --> 00:00:14.000\n<v Pilot>last</v>\n",
       {"one", "", "3 & <b> \x82\xff", "roll(left)", "#5", "last"}},
      {"an empty caption clears the comment",
       "1\n00:00:00,000 --> 00:00:01,000\n\n",
       {"", "", "three & <four> \x82", "roll(left)", "#5", "six"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestProgram t;
    t.WriteFile("TIMED.DEM", TimedDemo());
    t.WriteFile("captions", c.file);
    const ToolRun run = RunTool(t, "edit TIMED.DEM -o OUT.DEM --captions captions");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(CommentsOf(t.ReadFile("OUT.DEM")), c.comments);
  }
}

TEST(DemToolCaptions, CaptionsTheEditorWouldNotTakeAreRefused) {
  const std::string seventyOne(71, 'x');
  struct Case {
    std::string file;
    std::string message;  // after "korvane-dem: captions:"
  };
  const Case cases[] = {
      {"1\n00:00:06,000 --> 00:00:07,000\nfirst\n\n2\n00:00:10,999 --> 00:00:11,000\nsecond\n",
       "6: caption 2 \"second\" starts in frame 3 (00:00:06.000 to 00:00:11.000), as caption 1 \"first\" on line 2 "
       "does"},
      {"1\n00:00:14,000 --> 00:00:15,000\nlate\n",
       "2: caption 1 starts at 00:00:14.000, past the end of the demo at 00:00:14.000"},
      {"1\n00:00:01,000 --> 00:00:02,000\n" + seventyOne + "\n",
       "2: caption 1 \"" + seventyOne + "\" has 71 characters; the editor keeps 70 at most"},
      {"1\n00:00:01,000 --> 00:00:02,000\n10 \u20ac\n",
       "2: caption 1 \"10 €\": code page 437 has no character \"€\" (U+20AC)"},
      {"1\n00:00:01,000 --> 00:00:02,000\n\xE9t\xE9\n",
       "2: caption 1 is no text: the byte E9 begins no character in UTF-8"},
      {"1\n00:00:01 --> 00:00:02\ntext\n", "2: no caption times here (00:00:05,000 --> 00:00:10,000)"},
      {"WEBVTT\n\n00:01.000 -> 00:02.000\ntext\n", "3: no cue times here (00:00:05.000 --> 00:00:10.000)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    TestProgram t;
    t.WriteFile("TIMED.DEM", TimedDemo());
    t.WriteFile("captions", c.file);
    t.WriteFile("OUT.DEM", "old");
    const ToolRun run = RunTool(t, "edit TIMED.DEM -o OUT.DEM --force --captions captions");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "korvane-dem: captions:" + c.message + "\n");
    EXPECT_EQ(t.ReadFile("OUT.DEM"), "old");
  }
}

// --captions is a step among the others, in the order given, and a steps
// file finds its caption file beside it.
TEST(DemToolCaptions, CaptionsAreAStepInOrder) {
  TestProgram t;
  t.WriteFile("TIMED.DEM", TimedDemo());
  t.WriteFile("c.srt", "1\n00:00:12,000 --> 00:00:13,000\nfrom captions\n");
  ASSERT_EQ(RunTool(t, "edit TIMED.DEM -o A.DEM --comment '5=typed' --captions c.srt").status, 0);
  ASSERT_EQ(RunTool(t, "edit TIMED.DEM -o B.DEM --captions c.srt --comment '5=typed'").status, 0);
  EXPECT_EQ(CommentsOf(t.ReadFile("A.DEM"))[4], "from captions");
  EXPECT_EQ(CommentsOf(t.ReadFile("B.DEM"))[4], "typed");
  fs::create_directory(t.dir.path() / "steps");
  t.WriteFile("steps/c.srt", "1\n00:00:00,000 --> 00:00:01,000\nbeside the steps\n");
  t.WriteFile("steps/S.STP", "--captions c.srt\n");
  const ToolRun run = RunTool(t, "edit TIMED.DEM -o C.DEM --steps steps/S.STP");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(CommentsOf(t.ReadFile("C.DEM"))[0], "beside the steps");
}

TEST(DemToolCaptions, FormatOptionsGoWithTheirFormats) {
  TestProgram t;
  for (const auto& [args, message] : std::vector<std::pair<std::string, std::string>>{
           {"export x.dem --format srt --modes", "--modes is for --format csv"},
           {"export x.dem --format vtt --signed-angles", "--signed-angles is for --format csv"},
           {"export x.dem --all", "--all is for --format srt or vtt"},
           {"export x.dem --format ass", "--format: ass not in {csv,srt,vtt}"},
       }) {
    const ToolRun run = RunTool(t, args);
    EXPECT_EQ(run.status, 2) << args;
    EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
  }
}

TEST(DemToolCaptions, CaptionTimes) {
  EXPECT_EQ(CaptionTime(0), "00:00:00.000");
  EXPECT_EQ(CaptionTime(3723004, ','), "01:02:03,004");
  EXPECT_EQ(CaptionTime(10000000), "02:46:40.000");  // 2000 frames of 5 seconds
}

}  // namespace
}  // namespace korvane::test
