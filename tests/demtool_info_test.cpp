// The info report against the editor's own load: the summary of a demo
// matches what LoadDemo puts into the frame store, a refused demo is told
// with the message the run ends with, and the report's lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "base/errors.h"
#include "base/numbers.h"
#include "demtool/demo_info.h"
#include "demtool/loaded_demo.h"
#include "editor/demo/load_demo.h"
#include "editor/shell/error_report.h"
#include "format/save_mark.h"
#include "support/damage.h"
#include "support/demo_builder.h"
#include "support/demtool_fixtures.h"
#include "support/test_program.h"

namespace korvane::test {
namespace {

// Gives the same demo bytes to the summary code and to LoadDemo and demands one outcome from both.
// SummaryOf takes its summary straight from bytes in memory, while ExpectSummaryTellsTheLoad
// writes them to a file, loads that and compares the two results. Such a comparison proves
// agreement only, so the tests add fixed values where a demo must load, or be refused, in a
// particular way. The report test then passes summaries on to InfoReport and checks the text that
// comes out.
LoadSummary SummaryOf(const std::string& bytes) {
  return LoadedDemoOf(DemoOf(bytes)).summary;
}

// Loads the bytes with LoadDemo as the load menu does and compares the
// outcome with the summary: the message or error code a refused load ends
// the run with, or the frame store of a completed load.
void ExpectSummaryTellsTheLoad(const std::string& bytes, const std::string& what) {
  // A new program for each call, so that no frames or modes of an earlier demo are in the store
  // when this one is compared.
  TestProgram t;
  t.WriteFile("TRIP.DEM", bytes);
  const LoadSummary summary = SummaryOf(bytes);
  try {
    LoadDemo(t.p, "TRIP.DEM");
  } catch (const ProgramEnded& ended) {
    // A load that ends the run must be refused by the summary too, and the ASSERT on Refused after
    // the try block covers the opposite case. The store is not compared after a refusal.
    EXPECT_TRUE(summary.Refused) << what;
    EXPECT_EQ(summary.Refusal, ended.lastLine) << what;
    return;
  } catch (const ErrorCode& error) {
    EXPECT_EQ(error.code(), 9) << what;
    EXPECT_EQ(summary.Refusal, TooManyFramesMessage) << what;
    return;
  }
  const FrameStore& s = t.p.store;
  ASSERT_FALSE(summary.Refused) << what;
  EXPECT_EQ(summary.FrameCount, s.FrameCount()) << what;
  EXPECT_EQ(summary.CommentCount, s.CommentCount()) << what;
  // The summary's total goes through Wrap16 before it is compared, so the two totals need agree
  // only after that wrap.
  EXPECT_EQ(Wrap16(summary.KeyTotal), s.KeyTotal()) << what;
  EXPECT_EQ(summary.TrailingMode, s.TrailingMode()) << what;
  EXPECT_EQ(summary.PlainMarkCount, s.PlainMarkCount()) << what;
  EXPECT_EQ(summary.MotionMarkCount, s.MotionMarkCount()) << what;
  EXPECT_EQ(SummarySign(summary), StatusSign(s)) << what;
  // This must be an ASSERT: the loop below indexes the summary's modes by the store's count and
  // would run past the end if the summary had fewer.
  ASSERT_EQ(static_cast<int>(summary.Modes.size()), s.ModeCount()) << what;
  for (int j = 1; j <= s.ModeCount(); ++j) {
    // The store numbers its modes from 1, the summary's vector from 0.
    const ModeEntry& mine = summary.Modes[static_cast<std::size_t>(j - 1)];
    EXPECT_EQ(mine.Kind, s.Mode(j).Kind) << what << " mode " << j;
    EXPECT_EQ(mine.Frame, s.Mode(j).Frame) << what << " mode " << j;
    EXPECT_EQ(mine.Length, s.Mode(j).Length) << what << " mode " << j;
    EXPECT_EQ(mine.FilePos, s.Mode(j).FilePos) << what << " mode " << j;
  }
  int five = 0;
  std::int64_t keys = 0;
  for (int i = 1; i <= s.FrameCount(); ++i) {
    const FrameRecord& r = s.Record(i);
    five += r.Seconds == 5;
    keys += std::count(s.FrameKeys(i).begin(), s.FrameKeys(i).end(), '\x07');
    // The order must be that of summary.Ranges: position, then pitch, bank and heading. The checks
    // show only that each range holds every frame's value, so a range that is too wide passes
    // here; exact ends are checked in the report test.
    const float values[] = {r.PosX, r.PosY, r.PosZ, r.Pitch, r.Bank, r.Heading};
    for (std::size_t v = 0; v < 6; ++v) {
      EXPECT_LE(summary.Ranges[v].Min, values[v]) << what << " frame " << i;
      EXPECT_GE(summary.Ranges[v].Max, values[v]) << what << " frame " << i;
    }
  }
  EXPECT_EQ(summary.FiveSecondFrames, five) << what;
  EXPECT_EQ(summary.KeyUse[7], keys) << what;
}

TEST(DemInfo, SampleDemosAsLoadDemoLoadsThem) {
  for (const auto& [name, bytes] : SampleDemos()) {
    ExpectSummaryTellsTheLoad(bytes, name);
    // The helper also accepts a demo that both sides refuse, so the samples need this check that
    // they really load.
    EXPECT_FALSE(SummaryOf(bytes).Refused) << name;
  }
}

TEST(DemInfo, DamagedDemosAsLoadDemoLoadsOrRefusesThem) {
  // The fixed seed lets the same build repeat a round that a failure names by its number.
  std::mt19937 random(31337);
  const std::string demo = SmallDemo();
  for (int round = 0; round < 120; ++round) {
    // One in four also loses the end of its trailing mode.
    std::string damaged = round % 4 ? demo : Truncated(demo, demo.size() - random() % 40);
    // One to three bytes are set in each round. Either outcome is fine, loaded or refused, as long
    // as the summary and the load agree.
    for (int flips = 1 + static_cast<int>(random() % 3); flips > 0; --flips)
      damaged = WithByteSet(damaged, random() % damaged.size(), TellingBytes[random() % TellingBytes.size()]);
    ExpectSummaryTellsTheLoad(damaged, "round " + std::to_string(round));
  }
}

TEST(DemInfo, SaveMarksModesAndMessage3AsLoadDemoLoadsThem) {
  std::string plain = Frame({.x = 1 << 16, .pitch = 0x1230, .bank = 0x4560}, "\x07\x07");
  std::string motion = Frame({.x = 2 << 16}, Comment("  ") + "\x07");
  // The marks are written into the finished frame bytes. The motion frame goes into the demo
  // twice, hence one plain mark and two motion marks below.
  PutSaveMark(plain, SaveMarkBase, SaveMark::Plain);
  PutSaveMark(motion, SaveMarkBase, SaveMark::Motion);
  const std::string joint = ModeRecord(ModeSize::Short, Joint::Byte);
  const std::string wrongSecond = Frame({.second = 131, .x = -3 << 16});  // read after a joint byte
  ExpectSummaryTellsTheLoad(Demo({plain, motion, motion, joint, wrongSecond, Frame()}), "marks");
  ExpectSummaryTellsTheLoad(SmallDemo(), "small demo");
  const LoadSummary summary = SummaryOf(Demo({plain, motion, motion, joint, wrongSecond, Frame()}));
  EXPECT_EQ(summary.PlainMarkCount, 1);
  EXPECT_EQ(summary.MotionMarkCount, 2);
  EXPECT_EQ(SummarySign(summary), '+');
  ASSERT_EQ(summary.Notices.size(), 1u);
  // The mode record between the frames is not counted as a frame: after plain, motion and motion,
  // wrongSecond is frame 4. Its notice does not refuse the load.
  EXPECT_EQ(summary.Notices[0].Frame, 4);
  EXPECT_EQ(summary.Notices[0].Message, LoadMessage(3));
}

TEST(DemInfo, ARefusedDemoIsToldAsTheRunEnds) {
  struct Case {
    const char* what;
    std::string demo;
    std::int64_t at;
    std::string message;
  };
  // Positions count from 1. A short mode fills 519 bytes, so the search for a frame fails at 520;
  // a bare frame fills 20, so the unknown mode after it is at 21. When no record follows a frame's
  // key codes, the position told is 0.
  const Case cases[] = {
      {"no frame marker", std::string(200, 'x'), 1, LoadMessage(2)},
      {"only a mode", ModeRecord(ModeSize::Short), 520, LoadMessage(2)},
      {"an unknown leading mode", std::string(600, '\x8a'), 1, std::string(UnknownModeMessage)},
      {"an unknown mode after a frame", Frame() + "\x8a" + std::string(600, '\x01'), 21,
       std::string(UnknownModeMessage)},
      {"no record after a frame", Frame({}, std::string(200, '\x05')), 0, LoadMessage(2)},
  };
  for (const Case& c : cases) {
    const LoadSummary summary = SummaryOf(c.demo);
    EXPECT_TRUE(summary.Refused) << c.what;
    EXPECT_EQ(summary.RefusedAt, c.at) << c.what;
    EXPECT_EQ(summary.Refusal, c.message) << c.what;
    ExpectSummaryTellsTheLoad(c.demo, c.what);
  }
  const LoadSummary tooMany = SummaryOf(Frames(2001));
  EXPECT_EQ(tooMany.Refusal, TooManyFramesMessage);
  // The 2000 frames that fit take 20 bytes each, so frame 2001 would begin at 40001. The count
  // stays at the 2000 frames read before the refusal.
  EXPECT_EQ(tooMany.RefusedAt, 2000 * 20 + 1);
  EXPECT_EQ(tooMany.FrameCount, 2000);
  ExpectSummaryTellsTheLoad(Frames(2001), "frame 2001");
}

TEST(DemInfo, TheReport) {
  const std::string demo = Demo(
      {ModeRecord(ModeSize::Long, Joint::Byte), Frame({.x = 1 << 16}, "\x07\x07\x07\x05\x05" + Comment("hi")),
       Frame({.marker = 129, .y = 79, .heading = 32768}, "\x09"), ModeRecord(ModeSize::Short)});
  const std::string report = InfoReport("trip.dem", {static_cast<std::int64_t>(demo.size())}, SummaryOf(demo));
  // Mode 1 fills positions 1 to 528 and the two frames with their key codes and comment take 50
  // bytes, so mode 2 starts at 579 and its 519 bytes end at 1097. The six key codes are 3 + 2 + 1,
  // without the comment's text. An x of 1 << 16 adds 1 to the 16384 that x = 0 gives, and a
  // heading of 32768 out of 65536 is 180 degrees.
  EXPECT_EQ(report,
            "Demo:          trip.dem, 1097 bytes\n"
            "Load:          the editor loads the demo\n"
            "Frames:        2 (1 of 1 second, 1 of 5 seconds)\n"
            "Comments:      1\n"
            "Key codes:     6; most used: 7 x3, 5 x2, 9 x1\n"
            "Modes:         2\n"
            "  mode 1:      kind 41, frame 1, length 528, position 1\n"
            "  mode 2:      kind 30, frame 3, length 519, position 579\n"
            "TrailingMode:  yes\n"
            "Save marks:    plain 0, motion 0; status sign -\n"
            "PosX:          16384 .. 16385\n"
            "PosY:          0 .. 1.000519\n"
            "PosZ:          16384 .. 16384\n"
            "Pitch:         0 .. 0\n"
            "Bank:          0 .. 0\n"
            "Heading:       0 .. 180\n");
  const std::string refused = Frame({}, std::string(200, '\x05'));
  const std::string told = InfoReport("bad.dem", {220}, SummaryOf(refused));
  // The size is handed to InfoReport apart from the summary: 220 is the 20-byte frame and its 200
  // key codes. Only the lines before the counts are compared.
  EXPECT_EQ(told.substr(0, told.find("Frames:")),
            "Demo:          bad.dem, 220 bytes\n"
            "Load:          refused at position 0: LOAD MODULE: error code - 2\n"
            "(the counts are of the frames read before the load is refused)\n");
  EXPECT_NE(told.find("Message:       frame 1 at position 1: " + LoadMessage(1) + "\n"), std::string::npos);
  // A stream read only up to the loader's reach has no length to tell.
  const std::string stream = InfoReport("zero.dem", {LoadReach + 1, true}, SummaryOf(refused));
  // The size passed in is one byte past the reach, yet the report names the reach itself, 4194304,
  // as the bound that the stream exceeds.
  EXPECT_EQ(stream.substr(0, stream.find('\n')),
            "Demo:          zero.dem, more than 4194304 bytes (a stream, read up to the loader's reach)");
}

}  // namespace
}  // namespace korvane::test
