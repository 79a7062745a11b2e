// korvane-dem diff: pairs of demos and the lines and status their
// comparison gives, frame by frame as the loader reads them.
#include <gtest/gtest.h>

#include "support/demo_builder.h"
#include "support/demtool_run.h"
#include "support/test_program.h"

namespace korvane::test {
namespace {

// A leading mode record, three frames (the second of 5 seconds), a mode
// record between the second and the third.
struct Parts {
  // A heading of 65535 is one step short of a full turn: 65535 x 360 / 65536 = 359.9945 degrees.
  // The code 5 after the comment is the key of this frame.
  std::string first = Frame({.x = 1 << 16, .heading = 65535}, Comment("one") + "\x05");
  // The marker 129 makes the frame last 5 seconds, where a frame with the default marker lasts 1.
  std::string second = Frame({.marker = 129, .x = 2 << 16, .y = 100});
  std::string mode = ModeRecord(ModeSize::Short, Joint::None, 0x21);
  std::string third = Frame({.x = 3 << 16}, Comment("three"));
  // Whatever is put here follows the last frame. It is empty unless a row gives it, so the default
  // parts end with the third frame.
  std::string more = {};

  std::string Bytes() const {
    // A default Parts is the demo A.DEM. A row changes one member by name, so the two files differ
    // only at that place.
    return Demo({ModeRecord(ModeSize::Long, Joint::Byte), first, second, mode, third, more});
  }
};

// The offset counts from 0 while the report counts bytes from 1: a change at 100 is reported at
// byte 101.
std::string WithModeByte(std::string mode, std::size_t at, char byte) {
  mode[at] = byte;
  return mode;
}

// b is compared with the default parts. out is the whole standard output: the lines in frame
// order, then the summary by kind, or nothing at all with status 0.
struct Pair {
  std::string name;
  Parts b;
  std::string options;
  int status;
  std::string out;
};

TEST(DemToolDiff, PairsOfDemosAndTheirLines) {
  // One step of y from 100 to 101 moves PosY from 1.2664795 to 1.2791443, about 0.0127. That is
  // reported with a tolerance of 0.01 and passes with 0.05. Differences within the tolerance count
  // as none, so the status is then 0. In the last row the two codes after the last frame's comment
  // are not its keys but the rest, since no record follows them.
  const Pair pairs[] = {
      {"equal", {}, "", 0, ""},
      {"one comment changed",
       {.first = Frame({.x = 1 << 16, .heading = 65535}, Comment("flaps \x82") + "\x05")},
       "",
       1,
       "frame 1: comment \"one\" -> \"flaps é\"\n1 difference: comment 1\n"},
      {"keys changed",
       {.first = Frame({.x = 1 << 16, .heading = 65535}, Comment("one") + "\x05\x06")},
       "",
       1,
       "frame 1: keys 5 -> 5,6\n1 difference: keys 1\n"},
      {"seconds and keys gone",
       {.second = Frame({.x = 2 << 16, .y = 100}, "\x07")},
       "",
       1,
       "frame 2: keys none -> 7\nframe 2: seconds 5 -> 1\n2 differences: keys 1, seconds 1\n"},
      {"a frame more",
       {.more = Frame({.x = 4 << 16})},
       "",
       1,
       "frame 4: only in B.DEM\n1 difference: frames only in B.DEM 1\n"},
      {"a mode byte changed",
       {.mode = WithModeByte(ModeRecord(ModeSize::Short, Joint::None, 0x21), 100, 0x22)},
       "",
       1,
       "mode 2: bytes: 1 of 519 differ, the first at byte 101\n1 difference: mode 1\n"},
      {"a position moved",
       {.second = Frame({.marker = 129, .x = 2 << 16, .y = 101})},
       "",
       1,
       "frame 2: PosY 1.2664795 -> 1.2791443\n1 difference: position 1\n"},
      {"a position moved beyond the tolerance",
       {.second = Frame({.marker = 129, .x = 2 << 16, .y = 101})},
       "--tolerance 0.01",
       1,
       "frame 2: PosY 1.2664795 -> 1.2791443\n1 difference: position 1\n"},
      {"a position moved within the tolerance",
       {.second = Frame({.marker = 129, .x = 2 << 16, .y = 101})},
       "--tolerance 0.05",
       0,
       ""},
      // 359.9945 and 0 degrees are 0.0055 apart, the short way round.
      {"a heading across north within the tolerance",
       {.first = Frame({.x = 1 << 16}, Comment("one") + "\x05")},
       "--tolerance 0.01",
       0,
       ""},
      {"a heading across north",
       {.first = Frame({.x = 1 << 16}, Comment("one") + "\x05")},
       "",
       1,
       "frame 1: Heading 359.9945 -> 0\n1 difference: attitude 1\n"},
      {"a cut",
       {.third = Frame({.x = 3 << 16}, Comment("cut(to)"))},
       "",
       1,
       "frame 3: comment \"three\" -> \"cut(to)\"\ncut: the whole demo -> frames 1 to 3\n"
       "2 differences: comment 1, cut 1\n"},
      {"the counts alone",
       {.third = Frame({.x = 3 << 16}, Comment("cut(to)"))},
       "--stat",
       1,
       "comment 1\ncut 1\n2 differences\n"},
      {"the trailing mode",
       {.more = ModeRecord(ModeSize::Short)},
       "",
       1,
       "mode 3: only in B.DEM (kind 30 before frame 4, 519 bytes)\ntrailing mode: no -> yes\n"
       "2 differences: mode 1, trailing mode 1\n"},
      {"bytes after the last frame",
       {.third = Frame({.x = 3 << 16}, Comment("three") + "\x09\x09")},
       "",
       1,
       "rest: 0 bytes -> 2 bytes\n1 difference: rest 1\n"},
  };
  for (const Pair& pair : pairs) {
    SCOPED_TRACE(pair.name);
    TestProgram t;
    t.WriteFile("A.DEM", Parts{}.Bytes());
    t.WriteFile("B.DEM", pair.b.Bytes());
    // The options come after the two names, and each pair has its own directory, so the names
    // A.DEM and B.DEM in the expected lines are the same throughout.
    const ToolRun run = RunTool(t, "diff A.DEM B.DEM " + pair.options);
    EXPECT_EQ(run.status, pair.status) << run.err;
    EXPECT_EQ(run.out, pair.out);
    EXPECT_EQ(run.err, "");
  }
}

// A refused demo is compared up to where its load stops, and the output
// says so: a note, and the load's line in frame order.
TEST(DemToolDiff, ARefusedDemoIsComparedUpToWhereItsLoadStops) {
  TestProgram t;
  t.WriteFile("A.DEM", Parts{}.Bytes());
  Parts refused;
  // The 200 letters begin no frame, so the short mode record before them is no longer followed by
  // anything the loader accepts, and the load stops at that record.
  refused.third = std::string(200, 'A');
  t.WriteFile("B.DEM", refused.Bytes());
  const ToolRun run = RunTool(t, "diff A.DEM B.DEM");
  EXPECT_EQ(run.status, 1);
  // The position is counted from 1: 528 bytes of leading mode, 26 of the first frame with its
  // comment and key, and 20 of the second come before it, which makes 575.
  const std::string refusal =
      "refuses the file at position 575: MODE CHECK MODULE: error code 1 [unknown or "
      "incorrectly attached mode]";
  EXPECT_EQ(run.err,
            "korvane-dem: note: B.DEM: the editor " + refusal + "; it is compared up to where its load stops\n");
  // The mode record that B.DEM's load does not recognise and all after it
  // are its rest.
  EXPECT_EQ(run.out, "load: loads 3 frames and 2 modes -> " + refusal +
                         "\n"
                         "mode 2: only in A.DEM (kind 30 before frame 3, 519 bytes)\n"
                         "frame 3: only in A.DEM\n"
                         "rest: 0 bytes -> 719 bytes\n"
                         "4 differences: load 1, frames only in A.DEM 1, mode 1, rest 1\n");
  // Two demos refused alike are the same.
  t.WriteFile("C.DEM", refused.Bytes());
  const ToolRun same = RunTool(t, "diff B.DEM C.DEM");
  // Neither demo loads, yet the status is 0, for it tells only whether the two differ.
  EXPECT_EQ(same.status, 0);
  EXPECT_EQ(same.out, "");
}

// Trouble is status 2, as diff has it; one demo may come from standard input.
TEST(DemToolDiff, TroubleIsStatus2) {
  TestProgram t;
  t.WriteFile("A.DEM", Parts{}.Bytes());
  // A missing file is status 2 here though dump and info end with 1 for it, because for diff 1
  // already means that the demos differ. The "- -" row is refused because standard input can be
  // read only once.
  const std::pair<std::string, std::string> cases[] = {
      {"diff A.DEM", "diff needs a B.DEM"},
      {"diff A.DEM NONE.DEM", "cannot read NONE.DEM: file not found (error code 53)"},
      {"diff A.DEM .", "cannot read .: it is a directory"},
      {"diff - -", "diff reads standard input once: only one of A.DEM and B.DEM may be -"},
      {"diff A.DEM A.DEM --tolerance -1", "--tolerance: \"-1\" is no number of 0 or more"},
  };
  for (const auto& [args, message] : cases) {
    const ToolRun run = RunTool(t, args);
    EXPECT_EQ(run.status, 2) << args;
    EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "") << args;
  }
  // The demo with the extra frame is on the left this time, and the lines call it "standard input"
  // instead of "-".
  const ToolRun piped = RunTool(t, "diff - A.DEM", Parts{.more = Frame({.x = 4 << 16})}.Bytes());
  EXPECT_EQ(piped.status, 1) << piped.err;
  EXPECT_EQ(piped.out, "frame 4: only in standard input\n1 difference: frames only in standard input 1\n");
}

}  // namespace
}  // namespace korvane::test
