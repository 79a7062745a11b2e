// The demo loader: the first-frame search, the next-record search, the last
// frame, modes before, between and after frames, the numbered messages,
// the counts, decoding, the frame store's limit and the sample demos.
#include "base/errors.h"
#include "editor/demo/load_demo.h"
#include "editor/shell/error_report.h"
#include "editor/shell/program.h"
#include "format/demo_scan.h"
#include "support/demo_builder.h"
#include "support/test_program.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace korvane::test {
namespace {

// Loads the bytes as TRIP.DEM; returns the message the run ended with, or
// "" when the load completed.
std::string LoadBytes(TestProgram& t, const std::string& bytes) {
  // Only ProgramEnded is caught. A numbered error such as 9 passes through, which is why the tests
  // of the store's limit call LoadDemo themselves inside ErrorCodeOf.
  t.WriteFile("TRIP.DEM", bytes);
  try {
    LoadDemo(t.p, "TRIP.DEM");
  } catch (const ProgramEnded& ended) {
    EXPECT_EQ(ended.status, 1);
    return ended.lastLine;
  }
  return "";
}

const std::string Keys = "\x05\x06";
const std::string Mode41 = ModeRecord(ModeSize::Long, Joint::Byte);

// One demo holds the record kinds side by side: a leading mode, frames with and without a variable
// part, and a mode between frames. The checks then follow file positions, decoded values, series,
// comments and totals through the store.
TEST(LoadDemo, FramesAndModesFillTheStore) {
  TestProgram t;
  const std::string frame1 = Frame({}, Keys + Comment("  roll(left)") + "\x07");
  const std::string frame2 = Frame({.marker = 129, .x = 2 << 16}, "\x8A");  // 138 in a series before a frame
  const std::string frame3 = Frame({.x = 3 << 16});                         // 20 bytes
  const std::string frame4 = Frame({.x = 4 << 16}, Comment("   ") + "\x09");
  const std::string mode = ModeRecord(ModeSize::Short);
  const std::string frame5 = Frame({.x = 5 << 16}, "\x01\x02\x03");
  const std::string demo = Demo({Mode41, frame1, frame2, frame3, frame4, mode, frame5});
  ASSERT_EQ(LoadBytes(t, demo), "");
  const FrameStore& s = t.p.store;
  ASSERT_EQ(s.FrameCount(), 5);
  // File positions count from 1. Mode41 takes 528 bytes, so frame 1 starts at 529, and each later
  // start is the one before it plus that record's size. The short mode is 519 bytes long, which
  // puts frame 5 at atMode + 519.
  const auto at2 = static_cast<int>(529 + frame1.size()), at3 = at2 + static_cast<int>(frame2.size()),
             at4 = at3 + 20, atMode = at4 + static_cast<int>(frame4.size());
  const int starts[] = {529, at2, at3, at4, atMode + 519};
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(s.Record(i).FilePos, starts[i - 1]) << i;
    // The upper 16 bits of x are whole units, so x = i << 16 adds i to the origin 16384. Frame 1
    // has x = 0 and stays at 16384.
    EXPECT_EQ(s.Record(i).PosX, i == 1 ? 16384 : 16384 + i) << i;
  }
  // Marker 129 stands for a step of 5 seconds, marker 128 for 1.
  EXPECT_EQ(s.Record(2).Seconds, 5);
  EXPECT_EQ(s.Record(3).Seconds, 1);
  // The comment between the keys is taken out of the series: 5, 6, comment, 7 is stored as the
  // keys 5, 6, 7 and, apart from them, the comment without its leading blanks.
  EXPECT_EQ(s.FrameKeys(1), Keys + "\x07");
  EXPECT_EQ(s.FrameComment(1), "roll(left)");
  EXPECT_EQ(s.FrameKeys(2), "\x8A");
  EXPECT_EQ(s.FrameKeys(3), "");
  EXPECT_EQ(s.FrameComment(3), "");
  EXPECT_EQ(s.FrameComment(4), "");  // blanks only: stored empty, but counted
  EXPECT_EQ(s.FrameKeys(4), "\x09");
  EXPECT_EQ(s.FrameKeys(5), "\x01\x02\x03");
  EXPECT_EQ(s.CommentCount(), 2);
  EXPECT_EQ(s.KeyTotal(), 3 + 1 + 0 + 1 + 3);
  EXPECT_EQ(s.DemoLength(), static_cast<float>(demo.size()));
  ASSERT_EQ(s.ModeCount(), 2);
  EXPECT_EQ(s.Mode(1).Kind, 41);
  // A mode carries the number of the frame that follows it: 1 for the leading mode, 5 for the one
  // between frames 4 and 5.
  EXPECT_EQ(s.Mode(1).Frame, 1);
  EXPECT_EQ(s.Mode(1).Length, 528);
  EXPECT_EQ(s.Mode(1).FilePos, 1);
  EXPECT_EQ(s.Mode(2).Kind, 30);
  EXPECT_EQ(s.Mode(2).Frame, 5);
  EXPECT_EQ(s.Mode(2).FilePos, atMode);
  EXPECT_FALSE(s.TrailingMode());
  // The mode check ran before the first pass and once per later mode.
  int modeTones = 0;
  // The tones of 3000 are counted, one from each mode check; other tones of the load do not matter
  // here.
  for (const auto& tone : t.speaker.tones) modeTones += tone.first == 3000;
  EXPECT_EQ(modeTones, 2);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(t.Row(row), std::string(80, ' ')) << row;
}

// A marker pair in bytes 149 and 150 is still found, one byte later it is not and the load ends
// with message 2. Of two frames the earlier one wins, whether its marker is 128 or 129. After a
// leading mode of kind 32 or 42 the frame with marker 139 is skipped: 519 bytes of mode and 22 of
// frame put the first stored frame at 542, that is 519 + 23.
TEST(LoadDemo, TheFirstFrameIsFoundWithinTheFirstWindow) {
  struct Case {
    const char* name;
    std::string demo;
    std::string message;
    int firstFilePos;
    float firstPosX;
  };
  const std::string frame7 = Frame({.x = 7 << 16});
  const std::string frame9 = Frame({.x = 9 << 16});
  const Case cases[] = {
      {"148 bytes before it", std::string(148, 'A') + frame7, "", 149, 16391},
      {"149 bytes before it", std::string(149, 'A') + frame7, LoadMessage(2), 0, 0},
      {"129, 130 first", "AAAA" + Frame({.marker = 129}) + frame7, "", 5, 16384},
      {"128, 130 first", "AAAA" + frame7 + Frame({.marker = 129}), "", 5, 16391},
      {"129, 130 when alone", "AAAA" + Frame({.marker = 129, .x = 7 << 16}), "", 5, 16391},
      {"kind 32 leading: its frame is passed over",
       ModeRecord(ModeSize::Short) + Frame({.marker = 139}, Keys) + frame7 + frame9, "", 519 + 23, 16391},
      {"kind 42 leading: its frame is passed over",
       ModeRecord(ModeSize::Long) + Frame({.marker = 139}) + frame7 + frame9, "", 527 + 21, 16391},
      {"kind 41 leading", Mode41 + frame7 + frame9, "", 529, 16391},
  };
  for (const Case& c : cases) {
    TestProgram t;
    EXPECT_EQ(LoadBytes(t, c.demo), c.message) << c.name;
    // Where a message is expected no first frame was found, so there is no record to compare and
    // the zeros in the case are not used.
    if (!c.message.empty()) continue;
    EXPECT_EQ(t.p.store.Record(1).FilePos, c.firstFilePos) << c.name;
    EXPECT_EQ(t.p.store.Record(1).PosX, c.firstPosX) << c.name;
  }
}

TEST(LoadDemo, AFrameFromByte139AfterALaterModeIsKept) {
  TestProgram t;
  ASSERT_EQ(LoadBytes(t, Demo({Frame(), ModeRecord(ModeSize::Short), Frame({.marker = 139}, Keys), Frame()})), "");
  EXPECT_EQ(t.p.store.FrameCount(), 3);
  EXPECT_EQ(t.p.store.Mode(1).Kind, 32);
  // The length 520 is one more than the 519 bytes written: for this kind it takes in the marker
  // byte 139, with which the next frame begins. The mode starts at 21, so its last counted byte is
  // 540, and the frame's position is 540 as well.
  EXPECT_EQ(t.p.store.Mode(1).Length, 520);
  EXPECT_EQ(t.p.store.Record(2).FilePos, 21 + 519);
  EXPECT_EQ(t.p.store.Record(2).Seconds, 1);
  EXPECT_EQ(t.p.store.FrameKeys(2), Keys);
}

// No record follows the last frame to mark its end, so its series and comment are read up to the
// first zero. The bytes 5, 0, 6 therefore give the key 5 alone. A record of 20 + 80 = 100 bytes is
// the longest that still loads this way; the next test adds one byte.
TEST(LoadDemo, TheLastFrameEndsAtItsFirstZero) {
  struct Case {
    const char* name;
    std::string variablePart;
    std::string keys;
    std::string comment;
  };
  const Case cases[] = {
      {"a record of exactly 100 bytes", std::string(80, '\x05'), std::string(80, '\x05'), ""},
      {"a key code 0", std::string("\x05\x00\x06", 3), "\x05", ""},
      {"keys after the comment are lost", Comment("hi") + "\x05", "", "hi"},
      {"keys before the comment are kept", "\x05" + Comment("hi"), "\x05", "hi"},
  };
  for (const Case& c : cases) {
    TestProgram t;
    ASSERT_EQ(LoadBytes(t, Demo({Frame(), Frame({}, c.variablePart)})), "") << c.name;
    EXPECT_EQ(t.p.store.FrameCount(), 2) << c.name;
    EXPECT_EQ(t.p.store.FrameKeys(2), c.keys) << c.name;
    EXPECT_EQ(t.p.store.FrameComment(2), c.comment) << c.name;
    EXPECT_FALSE(t.p.store.TrailingMode()) << c.name;
  }
}

TEST(LoadDemo, ALastFrameOf101BytesGivesMessages1Then2) {
  TestProgram t;
  const std::string demo = Demo({Frame(), Frame({}, std::string(81, '\x05'))});
  EXPECT_EQ(LoadBytes(t, demo), LoadMessage(2));
  // The frame was stored without its series; the next pass read the byte
  // before it, the last of frame 1, which starts no record.
  const DemoScan scan = ScanOf(demo);
  // The three passes are frame 1, frame 2 at byte 21, which finds no next record, and the one sent
  // back to byte 20.
  ASSERT_EQ(scan.Passes.size(), 3u);
  EXPECT_EQ(scan.Passes[1].FrameRead.Next, NextRecord::None);
  EXPECT_EQ(scan.Passes[1].NextPos, 20);
  EXPECT_EQ(scan.Passes[2].Start, PassStart::Unknown);
  EXPECT_EQ(t.p.store.FrameKeys(2), "");
  EXPECT_EQ(t.p.store.FrameCount(), 2);
  EXPECT_EQ(t.Text(13, 1, 27), LoadMessage(2));
}

TEST(LoadDemo, AWrongSecondByteIsReportedAndTheFrameDecoded) {
  TestProgram t;
  // The second byte of a frame is normally 130; here it is 7. The frame is still recognised by its
  // marker, so the load goes on and its position and keys are decoded as usual.
  const std::string demo = Demo({Frame(), ModeRecord(ModeSize::Short, Joint::Byte),
                                 Frame({.second = 7, .x = 2 << 16}, Keys), Frame({.x = 3 << 16})});
  EXPECT_EQ(LoadBytes(t, demo), "");
  EXPECT_EQ(t.p.store.FrameCount(), 3);
  EXPECT_EQ(t.p.store.Record(2).PosX, 16386);
  EXPECT_EQ(t.p.store.FrameKeys(2), Keys);
  const DemoScan scan = ScanOf(demo);
  // The mode has a pass of its own between the frames, so the odd frame is pass 2 counted from 0,
  // and the last pass shows that the flag is not carried over.
  ASSERT_EQ(scan.Passes.size(), 4u);
  EXPECT_TRUE(scan.Passes[2].FrameRead.SecondByteWrong);
  EXPECT_FALSE(scan.Passes[3].FrameRead.SecondByteWrong);
}

TEST(LoadDemo, MessagesAppearAtTheCursorOneLineEach) {
  TestProgram t;
  // A lone frame with a wrong second byte and 100 or more bytes after it:
  // message 3, message 1, and the pass one byte before the file's start
  // reads a 0: message 2.
  const std::string demo = Frame({.second = 0}) + std::string(120, 'A');
  EXPECT_EQ(LoadBytes(t, demo), LoadMessage(2));
  const DemoScan scan = ScanOf(demo);
  ASSERT_EQ(scan.Passes.size(), 2u);
  EXPECT_TRUE(scan.Passes[0].FrameRead.SecondByteWrong);
  // The lone frame starts at 1, so going one byte back gives 0, a position before the file, which
  // reads as a zero byte.
  EXPECT_EQ(scan.Passes[0].NextPos, 0);
  EXPECT_EQ(scan.Passes[1].Start, PassStart::Unknown);
  // The second progress box covered messages 3 and 1; message 2 followed it.
  EXPECT_EQ(t.Text(13, 1, 27), LoadMessage(2));
  EXPECT_EQ(t.p.screen.CursorRow(), 14);
}

// A mode after the last frame must not be taken for part of that frame's series: the keys of frame
// 2 stay as they were, and the mode is numbered for frame 3, which does not exist.
TEST(LoadDemo, TrailingModes) {
  struct Case {
    ModeSize size;
    Joint joint;
    int kind;
  };
  for (const Case& c : {Case{ModeSize::Short, Joint::None, 30}, Case{ModeSize::Long, Joint::Byte, 41}}) {
    TestProgram t;
    ASSERT_EQ(LoadBytes(t, Demo({Mode41, Frame(), Frame({}, Keys), ModeRecord(c.size, c.joint)})), "");
    const FrameStore& s = t.p.store;
    EXPECT_EQ(s.FrameCount(), 2);
    EXPECT_TRUE(s.TrailingMode());
    ASSERT_EQ(s.ModeCount(), 2);
    EXPECT_EQ(s.Mode(2).Kind, c.kind);
    EXPECT_EQ(s.Mode(2).Frame, s.FrameCount() + 1);
    // The leading mode ends at 528, then come frames of 20 and 22 bytes, so the trailing mode
    // starts at 529 + 20 + 22 = 571.
    EXPECT_EQ(s.Mode(2).FilePos, 529 + 20 + 22);
    EXPECT_EQ(s.FrameKeys(2), Keys);
  }
}

TEST(LoadDemo, AFileOfOnlyAModeEndsWithMessage2) {
  for (const std::string& mode : {ModeRecord(ModeSize::Short), Mode41}) {
    TestProgram t;
    EXPECT_EQ(LoadBytes(t, mode), LoadMessage(2));
    // The mode was stored before the search for a frame failed, but it leads the file and so does
    // not count as trailing.
    EXPECT_EQ(t.p.store.ModeCount(), 1);
    EXPECT_FALSE(t.p.store.TrailingMode());
  }
}

TEST(LoadDemo, AnUnknownModeEndsTheRunWithTheModeCheckMessage) {
  // The bytes "AB" after the mode begin no frame, so its kind cannot be told. The check must catch
  // this both for a mode at the file's start and for one behind a frame.
  for (const std::string& demo : {ModeRecord(ModeSize::Short) + "AB", Frame() + ModeRecord(ModeSize::Short) + "AB"}) {
    TestProgram t;
    EXPECT_EQ(LoadBytes(t, demo), UnknownModeMessage);
  }
}

TEST(LoadDemo, TwoThousandFramesLoadAndOneMoreFailsWith9) {
  {
    TestProgram t;
    ASSERT_EQ(LoadBytes(t, Frames(2000, std::string(17, '\x05'))), "");
    EXPECT_EQ(t.p.store.FrameCount(), 2000);
    // Each frame has 20 + 17 = 37 bytes, so the last one starts at 1999 * 37 + 1 = 73964.
    EXPECT_EQ(t.p.store.Record(2000).FilePos, 1999 * 37 + 1);
    EXPECT_EQ(t.p.store.Record(2000).PosX, 16384 + 2000);
    // The sum 34000 is beyond the 16-bit maximum of 32767, so it comes out as 34000 - 65536 =
    // -31536.
    EXPECT_EQ(t.p.store.KeyTotal(), 2000 * 17 - 65536);  // a 16-bit sum that wraps
  }
  TestProgram t;
  t.WriteFile("TRIP.DEM", Frames(2001));
  EXPECT_EQ(ErrorCodeOf([&] { LoadDemo(t.p, "TRIP.DEM"); }), 9);
  // The module name stays at the step that failed, which is what an error report would then show.
  EXPECT_EQ(t.p.shell.ModuleName, "PrintFrame module");
}

// A frame with no following record sends the next pass one byte back; here
// the bytes before it are markers again and again, and the walk back meets
// the frame once more, so only the frame store's limit ends the load.
TEST(LoadDemo, AWalkBackThatCyclesEndsAtFrame2001) {
  TestProgram t;
  // Bytes 21 to 148 are all 0x80, a frame marker, and the second frame starts at 149 with no
  // record after it. The next pass therefore goes to 148, where it finds a marker again and reads
  // another frame, and so on.
  const std::string demo = Frame({}, std::string(128, '\x80')) + Frame({}, std::string(200, 'A'));
  // The scan alone, without a store, also stops, its last pass being frame 2001; the load below
  // then fails when that frame is to be stored.
  const DemoScan scan = ScanOf(demo);
  EXPECT_EQ(scan.Passes.back().Frame, 2001);
  t.WriteFile("TRIP.DEM", demo);
  EXPECT_EQ(ErrorCodeOf([&] { LoadDemo(t.p, "TRIP.DEM"); }), 9);
}

TEST(LoadDemo, DecodingOfPositionsAndAngles) {
  struct Case {
    RawFrame raw;
    float posX, posY, posZ, pitch, bank, heading;
    int seconds;
  };
  // Positions are 16.16 fixed point: (100 << 16) | 0x8000 is 100.5, added to 16384 for X. Z works
  // the same way, while Y has no offset and is multiplied by 830, so -3 gives -2490. Angles are
  // parts of a turn in 16 bits: 0x4000 is a quarter, 90 degrees.
  const Case cases[] = {
      {{}, 16384, 0, 16384, 0, 0, 0, 1},
      {{.marker = 129, .x = (100 << 16) | 0x8000, .y = 65536, .z = -65536}, 16484.5f, 830, 16383, 0, 0, 0, 5},
      {{.marker = 139, .y = -65536 * 3, .pitch = 0x4000, .bank = 0x8000, .heading = 0xC000}, 16384, -2490, 16384,
       90, 180, 270, 1},
      {{.pitch = 182, .bank = 0xFFFF, .heading = 1}, 16384, 0, 16384, static_cast<float>(182 / 65536.0 * 360),
       static_cast<float>(65535 / 65536.0 * 360), static_cast<float>(1 / 65536.0 * 360), 1},
  };
  for (const Case& c : cases) {
    TestProgram t;
    ASSERT_EQ(LoadBytes(t, Frame(c.raw)), "");
    const FrameRecord& r = t.p.store.Record(1);
    EXPECT_EQ(r.PosX, c.posX);
    EXPECT_EQ(r.PosY, c.posY);
    EXPECT_EQ(r.PosZ, c.posZ);
    EXPECT_EQ(r.Pitch, c.pitch);
    EXPECT_EQ(r.Bank, c.bank);
    EXPECT_EQ(r.Heading, c.heading);
    EXPECT_EQ(r.Seconds, c.seconds);
  }
  // Written back, a PosX of exactly 16384 is the value 0, and angles go out
  // in whole degrees: 182/65536 of a turn is 1 degree, 359.99 wraps to 0.
  FrameRecord record;
  record.PosX = 16384;
  record.PosZ = 16384;
  record.Pitch = static_cast<float>(182 / 65536.0 * 360);
  record.Bank = static_cast<float>(65535 / 65536.0 * 360);
  record.Heading = 90;
  // The way back loses the fractions: 0.9998 degrees becomes 1, and 1/360 of 65536 is 182 again;
  // 359.99 becomes 360, which is 0; 90 degrees is 0x4000 exactly.
  EXPECT_EQ(EncodedFrame(record), Frame({.pitch = 182, .bank = 0, .heading = 0x4000}));
}

TEST(OpenDemo, AHugeFileIsNotReadWhole) {
  TestProgram t;
  t.WriteFile("HUGE.DEM", Frame());
  // The file grows to 64 MiB by resizing, without that much data being written; the added part
  // reads as zeros.
  std::filesystem::resize_file(t.dir.path() / "HUGE.DEM", std::uintmax_t{64} << 20);
  const DemoFile demo = OpenDemo(t.p.files, "huge.dem");
  EXPECT_EQ(demo.length, std::int64_t{64} << 20);
  // The stated length is that of the whole file, but at most 4 MiB of it are held, so code that
  // uses the bytes cannot take the length as the amount in memory.
  EXPECT_LE(demo.bytes.Length(), std::int64_t{4} << 20);
  EXPECT_EQ(demo.bytes.Read(1, 20), Frame());
  EXPECT_EQ(ErrorCodeOf([&] { OpenDemo(t.p.files, "NONE.DEM"); }), 53);
}

TEST(Examples, EverySampleDemoLoadsWithoutAMessage) {
  const std::filesystem::path examples = std::filesystem::path(KORVANE_SOURCE_DIR) / "examples";
  int demos = 0;
  for (const auto& entry : std::filesystem::directory_iterator(examples)) {
    // Other files in the directory are passed over, as is an extension in mixed case.
    if (entry.path().extension() != ".dem" && entry.path().extension() != ".DEM") continue;
    ++demos;
    const std::string name = entry.path().filename().string();
    TestProgram t;
    // The sample is copied into the test's own directory, so the load works on the copy and the
    // original stays as it is.
    std::filesystem::copy_file(entry.path(), t.dir.path() / name);
    // The scan shows what each pass met, including a wrong second byte that does not end the run
    // and so would not appear in the result of LoadBytes.
    const DemoScan scan = ScanDemo(OpenDemo(t.p.files, name));
    for (const LoadPass& pass : scan.Passes) {
      // Only passes that begin with a frame have a frame reading to check; modes are skipped.
      if (pass.Start != PassStart::Frame) continue;
      EXPECT_FALSE(pass.FrameRead.SecondByteWrong) << name << " frame " << pass.Frame;
      EXPECT_NE(pass.FrameRead.Next, NextRecord::None) << name << " frame " << pass.Frame;
    }
    EXPECT_EQ(LoadBytes(t, t.ReadFile(name)), "") << name;
    EXPECT_GE(t.p.store.FrameCount(), 200) << name;
    EXPECT_GE(t.p.store.ModeCount(), 2) << name;
    EXPECT_EQ(t.p.store.Mode(1).Kind, 41) << name;
    EXPECT_GT(t.p.store.CommentCount(), 0) << name;
  }
  // Without this the test would pass even if no sample demo had been found.
  EXPECT_GE(demos, 2);
}

}  // namespace
}  // namespace korvane::test
