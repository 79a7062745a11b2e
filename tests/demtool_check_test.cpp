// korvane-dem check, run as the built program: the bundled examples, the
// MACRO list beside the demo or given, the exit statuses, a refused demo
// checked up to where the load stops, and comments in UTF-8.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/demo_builder.h"
#include "support/demtool_fixtures.h"
#include "support/demtool_run.h"

namespace korvane::test {
namespace {

namespace fs = std::filesystem;

const fs::path Examples = fs::path(KORVANE_SOURCE_DIR) / "examples";

// A directory with the bundled examples and their MACRO list.
TestProgram& WithExamples(TestProgram& t) {
  // copy_file is called without an overwrite option, so it throws when the target already exists.
  // Call this once per TestProgram, before any demo of the same name is written there. It also
  // throws on a subdirectory, so examples must hold plain files only.
  for (const auto& entry : fs::directory_iterator(Examples)) fs::copy_file(entry.path(), t.dir.path() / entry.path().filename());
  return t;
}

// Frames with the comments given, of a demo that begins with a mode of kind 41.
std::string DemoWithComments(std::initializer_list<std::string_view> comments) {
  // The leading mode record counts as no frame, so the first comment in the list belongs to frame
  // 1, the second to frame 2, and so on.
  std::string demo = ModeRecord(ModeSize::Long, Joint::Byte);
  // An empty string still makes a frame, only without comment bytes. A list such as {"roll(left)",
  // "", "roll(off)"} therefore spans frames 1 to 3.
  for (std::string_view comment : comments) demo += Frame({}, comment.empty() ? "" : Comment(comment));
  return demo;
}

TEST(DemToolCheck, EveryBundledExampleChecksClean) {
  TestProgram t;
  WithExamples(t);
  // LISTED.DEM is made by the tool itself from CLIMB.DEM and its comment list. The last case reads
  // it, so a failure here ends the test.
  ASSERT_EQ(RunTool(t, "edit CLIMB.DEM -o LISTED.DEM --import CLIMB.BRD").status, 0);
  struct Case {
    std::string args, report;
  };
  // In these reports each line after the first stands for one command, and the first line gives
  // their count. A roll, spin or turbulence counts once for its whole range, and so does a cut.
  // Ranges include both ends: frames 3 to 295 are 295 - 3 + 1 = 293 frames.
  const Case cases[] = {
      {"check CIRCUIT.DEM",
       "4 commands, no problems\n"
       "frames 21-65: spin right\n"
       "frame 126: panel on, a copy of the first mode before this frame\n"
       "frame 170: panel off, a copy of the first mode before this frame\n"
       "frame 300: MACRO flaps down adds 70 73\n"},
      {"check CLIMB.DEM",
       "4 commands, no problems\n"
       "frames 3-295: the cut range; a save keeps these 293 frames\n"
       "frame 12: MACRO gear up adds 34\n"
       "frames 40-70: roll left\n"
       "frames 160-190: turbulence low\n"},
      {"check LANDING.DEM",
       "2 commands, no problems\n"
       "frames 80-150: turbulence medium\n"
       "frame 200: MACRO gear down adds 34\n"},
      // The example's comment list: its captions are no near miss.
      {"check LISTED.DEM",
       "8 commands, no problems\n"
       "frames 3-295: the cut range; a save keeps these 293 frames\n"
       "frame 12: MACRO gear up adds 34\n"
       "frames 40-70: roll left\n"
       "frame 120: panel on, a copy of the first mode before this frame\n"
       "frame 140: panel off, a copy of the first mode before this frame\n"
       "frames 160-190: turbulence low\n"
       "frames 230-260: spin left\n"
       "frame 280: MACRO level off adds 59 81 81\n"},
  };
  for (const Case& c : cases) {
    const ToolRun run = RunTool(t, c.args);
    EXPECT_EQ(run.status, 0) << c.args << run.err;
    EXPECT_EQ(run.out, c.report) << c.args;
    // An empty standard error also shows that the MACRO list copied beside the demos was found,
    // since a missing list gives a note there.
    EXPECT_EQ(run.err, "") << c.args;
  }
}

// Status 0 is a check without problems, 1 a check that found some, and 2 a check that could not be
// made because of the arguments, the demo or a MACRO list named with --keys.
TEST(DemToolCheck, ExitStatuses) {
  TestProgram t;
  WithExamples(t);
  // Frame 2 holds the near miss that turns the status to 1; the frames around it hold nothing and
  // a correct command.
  t.WriteFile("SLIP.DEM", DemoWithComments({"", "rol(left)", "roll(left)"}));
  // A directory with a demo's name exists but has no bytes to read, so it takes another path than
  // the missing NONE.DEM to the same message.
  fs::create_directory(t.dir.path() / "DIR.DEM");
  t.WriteFile("BROKEN.KEY", "a,5,-1\r\n");  // no end entry
  struct Case {
    std::string args;
    int status;
    std::string err;  // the start of standard error
  };
  const Case cases[] = {
      {"check CLIMB.DEM", 0, ""},
      {"check SLIP.DEM", 1, ""},
      {"check", 2, "korvane-dem: check needs a IN.DEM (try korvane-dem check --help)"},
      {"check CLIMB.DEM --colour", 2, "korvane-dem: unknown option \"--colour\" for check"},
      {"check CLIMB.DEM LANDING.DEM", 2, "korvane-dem: unexpected argument \"LANDING.DEM\""},
      {"check NONE.DEM", 2, "korvane-dem: cannot read NONE.DEM"},
      {"check DIR.DEM", 2, "korvane-dem: cannot read DIR.DEM"},
      {"check CLIMB.DEM --keys NONE.KEY", 2, "korvane-dem: error 53: file not found in the MACRO list NONE.KEY"},
      {"check CLIMB.DEM --keys BROKEN.KEY", 2,
       "korvane-dem: error 62: input past end of file in the MACRO list BROKEN.KEY"},
  };
  for (const Case& c : cases) {
    const ToolRun run = RunTool(t, c.args);
    EXPECT_EQ(run.status, c.status) << c.args;
    // Only the start is compared, so the help hint or other text after it may vary. An empty
    // expected text matches whatever was written, so the first two rows test the status alone.
    EXPECT_EQ(run.err.substr(0, c.err.size()), c.err) << c.args;
    if (c.status == 2) {
      EXPECT_EQ(run.out, "") << c.args;
    }
  }
}

// The runs share one directory and depend on their order: the first needs it without a MACRO list,
// and the list written for the second is still there for the later ones.
TEST(DemToolCheck, TheMacroListBesideTheDemoOrGiven) {
  TestProgram t;
  t.WriteFile("SLIP.DEM", DemoWithComments({"climb", "Climb"}));
  // Without a list the MACRO names are plain comments, and the check says so.
  ToolRun run = RunTool(t, "check SLIP.DEM");
  // Doing without a list is no problem of the demo, so the status stays 0 and the remark goes to
  // standard error, apart from the report.
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "no commands, no problems\n");
  EXPECT_EQ(run.err, "korvane-dem: note: no KORVANE.KEY: checking without MACRO commands\n");

  // The lower-case file name is found as well, and the report names the file as it is spelled on
  // disk. The entry cut(to) collides with a built-in command, and the comment "Climb" differs from
  // the MACRO climb in one letter's case; these are the two problems expected.
  t.WriteFile("korvane.key", "climb,70,80,12,-1\r\ncut(to),5,-1\r\nend,-1\r\n");
  run = RunTool(t, "check SLIP.DEM");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out,
            "1 command, 2 problems\n"
            "korvane.key: MACRO \"cut(to)\" is named like a built-in command, which is carried out instead; the "
            "MACRO is never applied\n"
            "frame 1: MACRO climb adds 70 80 12\n"
            "frame 2: \"Climb\" is no command; did you mean \"climb\"?\n");
  EXPECT_EQ(run.err, "");

  std::string full;
  // The entries m0 to m99 already make 100, one more than the list keeps, so climb, the 101st, is
  // beyond what is loaded.
  for (int i = 0; i < 100; ++i) full += "m" + std::to_string(i) + ",7,-1\r\n";
  t.WriteFile("FULL.KEY", full + "climb,1,-1\r\nend,-1\r\n");
  run = RunTool(t, "check - --keys FULL.KEY", DemoWithComments({"climb"}));
  EXPECT_EQ(run.status, 1);
  // The line with the counts is skipped. Without any newline find gives npos, and npos + 1 is 0,
  // so the whole output would be compared and the test would fail rather than throw.
  EXPECT_EQ(run.out.substr(run.out.find('\n') + 1),
            "FULL.KEY: the list did not load whole: the file holds more commands than the 99 the list keeps; 99 "
            "MACRO commands are in use\n");

  // A demo from standard input has no directory to search, so the korvane.key in the working
  // directory is not used and the note asks for --keys.
  run = RunTool(t, "check -", DemoWithComments({"rol(off)"}));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "no commands, 1 problem\nframe 1: \"rol(off)\" is no command; did you mean \"roll(off)\"?\n");
  EXPECT_EQ(run.err,
            "korvane-dem: note: standard input has no KORVANE.KEY beside it: checking without MACRO commands (give "
            "--keys FILE)\n");
}

TEST(DemToolCheck, ARefusedDemoIsCheckedUpToWhereTheLoadStops) {
  TestProgram t;
  // Byte 138 (8A) opens a mode record, and 600 bytes of 1 after it are no mode the loader knows.
  // Positions count from 1, so that opening byte stands at the file's size minus 600, which is the
  // position the report must give.
  const std::string refused = DemoWithComments({"roll(left)", "", "roll(off)"}) + "\x8a" + std::string(600, '\x01');
  t.WriteFile("STOPS.DEM", refused);
  ToolRun run = RunTool(t, "check STOPS.DEM");
  // A demo that was read but is refused by the loader is a finding, so the status is 1; status 2
  // is kept for a demo that cannot be read.
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out,
            "1 command, 1 problem\n"
            "the editor refuses the file at position " + std::to_string(refused.size() - 600) +
                ": MODE CHECK MODULE: error code 1 [unknown or incorrectly attached mode]; only the 3 frames before "
                "the load stops are checked\n"
                "frames 1-3: roll left\n");
  // The very first byte begins neither a frame nor a mode record, so the load stops at position 1
  // with nothing before it to check.
  t.WriteFile("NONE.DEM", std::string(300, 'x'));
  run = RunTool(t, "check NONE.DEM");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out,
            "no commands, 1 problem\n"
            "the editor refuses the file at position 1: LOAD MODULE: error code - 2; no frame comes before the load "
            "stops, so none is checked\n");
}

TEST(DemToolCheck, CommentsAreWrittenInUtf8) {
  TestProgram t;
  // Code 82 is é in code page 437. The literal is split because a hex escape takes all the hex
  // digits that follow, and the f of "ft" would be read as one of them.
  t.WriteFile("CAFE.DEM", DemoWithComments({"roll(l\x82" "ft)"}));
  // The arguments pass through a shell, which drops the note about the missing MACRO list; only
  // the report matters here.
  const ToolRun run = RunTool(t, "check CAFE.DEM 2>/dev/null");
  EXPECT_EQ(run.out, "no commands, 1 problem\nframe 1: \"roll(l\xc3\xa9" "ft)\" is no command; did you mean "
                     "\"roll(left)\"?\n");
}

}  // namespace
}  // namespace korvane::test
