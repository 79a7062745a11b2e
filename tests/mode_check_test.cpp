// Recognising mode records: the pair probes and end tests of ScanMode and
// ModeStats, and the entries, tone, box and refusal of ModeCheck.
#include "editor/demo/load_demo.h"
#include "editor/demo/mode_check.h"
#include "editor/shell/error_report.h"
#include "format/demo_scan.h"
#include "format/mode_probe.h"
#include "support/demo_builder.h"
#include "support/damage.h"
#include "support/test_program.h"

#include <gtest/gtest.h>

namespace korvane::test {
namespace {

// Builds demo files out of frames and mode blocks and tests three layers on the same bytes: the
// scan of a buffer, ModeStats on a file, and a whole LoadDemo that fills the store. File positions
// count from 1, and a plain frame is 20 bytes, so a mode after one frame stands at 21. Tests that
// need a program make a fresh TestProgram and read its store, screen and speaker after the call.
const std::string ShortMode = ModeRecord(ModeSize::Short);
const std::string ShortJoint = ModeRecord(ModeSize::Short, Joint::Byte);
const std::string LongMode = ModeRecord(ModeSize::Long);
const std::string LongJoint = ModeRecord(ModeSize::Long, Joint::Byte);
const std::string Frame128 = Frame();
const std::string Frame129 = Frame({.marker = 129});
const std::string Frame139 = Frame({.marker = 139});
// A frame whose bytes 9 and 10 (the high bytes of its height) are 128, 130:
// after a short block they stand where the long probe looks.
const std::string FrameWithPairInside = Frame({.y = static_cast<std::int32_t>(0x82800000u)});

ModeScan Scan(const std::string& bytes, std::int64_t position) {
  return ScanMode(Bytes(bytes), static_cast<std::int64_t>(bytes.size()), position);
}

TEST(ScanMode, KindLengthAndNextRecordOfEveryForm) {
  struct Case {
    const char* name;
    std::string prefix;  // records before the mode
    std::string bytes;   // the mode and what follows it
    int kind;
    int length;
    // Differs from length when the following frame has marker 139: kind 32 has length 520 but its
    // next record is at 519, so the two cannot stand in for each other.
    int next;            // next record, counted from the byte 138 as 0
    bool loadEnd;
    // Is 0 for a block that ends the file, although the scan still gives it a kind: only the scan
    // knows the end tests.
    int stats;           // what ModeStats, without end tests, makes of it
  };
  // In the case where the long probe replaces the short one, the frame begins 519 bytes after the
  // 138, so its bytes 9 and 10 land at 527 and 528. That is where a frame after a long block would
  // start, so the result is kind 40, not 30.
  const Case cases[] = {
      {"short, frame", "", ShortMode + Frame128, 30, 519, 519, false, 30},
      {"short, 5-second frame", "", ShortMode + Frame129, 30, 519, 519, false, 30},
      {"short, joint, frame", "", ShortJoint + Frame128, 31, 520, 520, false, 31},
      {"short, joint, 5-second frame", "", ShortJoint + Frame129, 31, 520, 520, false, 31},
      {"short, frame from 139", "", ShortMode + Frame139, 32, 520, 519, false, 32},
      {"long, frame", "", LongMode + Frame128, 40, 527, 527, false, 40},
      {"long, joint, frame", "", LongJoint + Frame128, 41, 528, 528, false, 41},
      {"long, frame from 139", "", LongMode + Frame139, 42, 528, 527, false, 42},
      {"long, joint, after a frame", Frame128, LongJoint + Frame128, 41, 528, 528, false, 41},
      {"short ends the file", Frame128, ShortMode, 30, 519, 519, true, 0},
      {"short and joint end the file", Frame128, ShortJoint, 31, 520, 520, true, 0},
      {"long ends the file", Frame128, LongMode, 40, 527, 527, true, 0},
      {"long and joint end the file", Frame128, LongJoint, 41, 528, 528, true, 0},
      {"long probe replaces short", "", ShortMode + FrameWithPairInside, 40, 527, 527, false, 40},
      {"cut short", "", Truncated(ShortMode, 518), 0, 0, 0, false, 0},
      {"followed by other bytes", "", ShortMode + std::string(40, 'A'), 0, 0, 0, false, 0},
  };
  for (const Case& c : cases) {
    const std::string file = c.prefix + c.bytes;
    const auto at = static_cast<std::int64_t>(c.prefix.size()) + 1;
    const ModeScan scan = Scan(file, at);
    EXPECT_TRUE(scan.Found) << c.name;
    EXPECT_EQ(scan.FilePos, at) << c.name;
    EXPECT_EQ(scan.Kind, c.kind) << c.name;
    EXPECT_EQ(scan.LoadEnd, c.loadEnd) << c.name;
    // Without a kind there is no agreed length or next position, so the zeros in those rows are
    // not compared.
    if (c.kind) {
      EXPECT_EQ(scan.Length, c.length) << c.name;
      EXPECT_EQ(scan.NextPos, at + c.next) << c.name;
    }
    TestProgram t;
    t.WriteFile("M.DEM", file);
    // The file was written as M.DEM and is asked for in lower case, so this also needs the name to
    // be found whatever its case.
    EXPECT_EQ(ModeStats(t.p, 1, "m.dem", static_cast<int>(at)), c.stats) << c.name;
    EXPECT_EQ(t.p.shell.ModuleName, "ModeStats% module");
  }
}

// Position 1 holds a frame, and the mode further on must not be searched for: the scan looks only
// at the position given and leaves NextPos there.
TEST(ScanMode, NoByte138IsNoMode) {
  const ModeScan scan = Scan(Frame128 + ShortMode, 1);
  EXPECT_FALSE(scan.Found);
  EXPECT_EQ(scan.NextPos, 1);
  TestProgram t;
  t.WriteFile("M.DEM", Frame128 + ShortMode);
  EXPECT_EQ(ModeStats(t.p, 1, "M.DEM", 1), 0);
}

// The long probe looks 527 bytes past the position: 32240 + 527 = 32767 still fits in 16 bits,
// while 32241 gives 32768 and error 6. A position past the end of this 548-byte file is no error
// but 0, and a missing file is error 53.
TEST(ModeStats, ThePositionMustLeaveRoomForTheLongProbeIn16Bits) {
  TestProgram t;
  t.WriteFile("M.DEM", LongJoint + Frame128);
  EXPECT_EQ(ModeStats(t.p, 1, "M.DEM", 32240), 0);
  EXPECT_EQ(ErrorCodeOf([&] { ModeStats(t.p, 1, "M.DEM", 32241); }), 6);
  EXPECT_EQ(ErrorCodeOf([&] { ModeStats(t.p, 1, "NONE.DEM", 1); }), 53);
}

// The mode check box as the next progress step of the load shows it.
std::vector<std::string> BoxesDuringLoad(TestProgram& t, const std::string& demo) {
  t.WriteFile("M.DEM", demo);
  std::vector<std::string> rows;
  // Must be set before the load, since the box is caught as the screen is updated; the bar divides
  // the title part of row 18 from the whole of row 20.
  t.console.onUpdate = [&](const Screen& s) { rows.push_back(s.RowText(18, 10, 24) + "|" + s.RowText(20)); };
  LoadDemo(t.p, "M.DEM");
  return rows;
}

TEST(ModeCheck, EntersTheModeSoundsTheToneAndShowsTheBox) {
  TestProgram t;
  const std::vector<std::string> rows = BoxesDuringLoad(t, LongJoint + Frame128);
  EXPECT_EQ(t.p.store.ModeCount(), 1);
  const ModeEntry& entry = t.p.store.Mode(1);
  EXPECT_EQ(entry.Kind, 41);
  // The mode stands before the first frame and belongs to the frame that follows it, hence 1 and
  // not 0.
  EXPECT_EQ(entry.Frame, 1);
  EXPECT_EQ(entry.Length, 528);
  EXPECT_EQ(entry.FilePos, 1);
  ASSERT_EQ(t.speaker.tones.size(), 1u);
  EXPECT_EQ(t.speaker.tones[0], std::make_pair(3000.0, 0.2));
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0].substr(0, 15), " Mode check... ");
  EXPECT_NE(rows[0].find("  1/ 1/ 41/ 1/ 528 "), std::string::npos) << rows[0];
}

TEST(ModeCheck, WithoutAModeTheBoxShowsElementZero) {
  TestProgram t;
  const std::vector<std::string> rows = BoxesDuringLoad(t, Frame128);
  EXPECT_EQ(t.p.store.ModeCount(), 0);
  ASSERT_FALSE(rows.empty());
  EXPECT_NE(rows[0].find("  0/ 0/ 0/ 0/ 0 "), std::string::npos) << rows[0];
  // The tone sounds once here too, so it is no sign that a mode was found.
  EXPECT_EQ(t.speaker.tones.size(), 1u);
}

// After a whole short block, "AB" starts neither a frame nor a joint, so the load cannot tell
// where to go on and ends the program with status 1. The cursor is put at row 5 first, which fixes
// where the message must appear.
TEST(ModeCheck, AnUnknownModeEndsTheRun) {
  TestProgram t;
  t.WriteFile("M.DEM", ShortMode + "AB");
  t.p.screen.Locate(5, 1);
  try {
    LoadDemo(t.p, "M.DEM");
    FAIL() << "the run went on";
  } catch (const ProgramEnded& ended) {
    EXPECT_EQ(ended.status, 1);
    EXPECT_EQ(ended.lastLine, UnknownModeMessage);
  }
  EXPECT_EQ(t.Text(5, 1, static_cast<int>(UnknownModeMessage.size())), UnknownModeMessage);
  EXPECT_EQ(t.p.shell.ModuleName, "ModeCheck module");
}

// The mode table has no fixed size: a twelfth mode and later ones are kept.
TEST(ModeCheck, ModesPastTheEleventhAreKept) {
  TestProgram t;
  std::string demo;
  for (int i = 0; i < 14; ++i) demo += Frame128 + ShortMode;
  demo += Frame128;
  t.WriteFile("MANY.DEM", demo);
  LoadDemo(t.p, "MANY.DEM");
  ASSERT_EQ(t.p.store.ModeCount(), 14);
  for (int j = 1; j <= 14; ++j) {
    // Mode j comes after j frames and so carries the number of the next one. Each pair of frame
    // and block takes 20 + 519 = 539 bytes, which puts mode 2 at 21 + 539 = 560.
    EXPECT_EQ(t.p.store.Mode(j).Frame, j + 1) << j;
    EXPECT_EQ(t.p.store.Mode(j).FilePos, 21 + (j - 1) * 539) << j;
    EXPECT_EQ(t.p.store.Mode(j).Kind, 30) << j;
  }
  EXPECT_EQ(t.p.store.FrameCount(), 15);
}

}  // namespace
}  // namespace korvane::test
