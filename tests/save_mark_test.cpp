// The save mark: each recognition test knows its own variant and only it,
// marking keeps the encoded angles, and the status sign of demos written
// with the motion mark, the plain mark or none.
#include "editor/demo/load_demo.h"
#include "format/demo_scan.h"
#include "format/record_coding.h"
#include "format/save_mark.h"
#include "support/demo_builder.h"
#include "support/test_program.h"

#include <gtest/gtest.h>

namespace korvane::test {
namespace {

const std::int16_t Bases[] = {SaveMarkBase, 0, 0x7FF, -1, 0x123};

// A frame record whose angle bytes 15, 17 and 19 carry the given low nibbles.
std::string WithNibbles(int first, int second, int third) {
  return Frame({.pitch = static_cast<std::uint16_t>(0x70 | first), .bank = static_cast<std::uint16_t>(0xA0 | second),
                .heading = static_cast<std::uint16_t>(0x50 | third)});
}

TEST(SaveMark, EachTestRecognisesItsOwnVariantAndNoTripleIsBoth) {
  for (std::int16_t base : Bases) {
    int plain = 0, motion = 0;
    for (int triple = 0; triple < 4096; ++triple) {
      switch (RecogniseSaveMark(WithNibbles(triple >> 8, (triple >> 4) & 0xF, triple & 0xF), base)) {
        case SaveMark::Plain: ++plain; break;
        case SaveMark::Motion: ++motion; break;
        case SaveMark::None: break;
      }
    }
    // One triple each, so the two are different.
    EXPECT_EQ(plain, 1) << base;
    EXPECT_EQ(motion, 1) << base;
    for (bool isMotion : {false, true}) {
      std::string record = WithNibbles(0, 0, 0);
      PutSaveMark(record, base, isMotion ? SaveMark::Motion : SaveMark::Plain);
      EXPECT_EQ(RecogniseSaveMark(record, base), isMotion ? SaveMark::Motion : SaveMark::Plain) << base;
      // Only the low four bits of bytes 15, 17 and 19 change.
      const std::string unmarked = WithNibbles(0, 0, 0);
      for (std::size_t i = 0; i < record.size(); ++i) {
        const int changed = static_cast<std::uint8_t>(record[i]) ^ static_cast<std::uint8_t>(unmarked[i]);
        EXPECT_EQ(changed & (i == 14 || i == 16 || i == 18 ? 0xF0 : 0xFF), 0) << base << " byte " << i + 1;
      }
    }
  }
}

// A demo of the given frames as the writer puts them out: every frame whose
// number leaves 1 when divided by 10 carries the mark.
std::string WrittenDemo(int frames, SaveMark mark) {
  std::string demo;
  for (int i = 1; i <= frames; ++i) {
    FrameRecord record;
    record.PosX = record.PosZ = 16384;
    record.Heading = static_cast<float>(i % 360);
    std::string bytes = EncodeStateBlock(record);
    if (mark != SaveMark::None && IsMarkedFrame(i)) PutSaveMark(bytes, SaveMarkBase, mark);
    demo += bytes;
  }
  return demo;
}

TEST(StatusSign, PlusOnlyForADemoWrittenWithTheMotionMark) {
  struct Case {
    int frames;
    SaveMark mark;
    int motionCount, plainCount;
    char sign;
  };
  const Case cases[] = {
      {95, SaveMark::Motion, 10, 0, '+'}, {95, SaveMark::Plain, 0, 10, '-'}, {95, SaveMark::None, 0, 0, '-'},
      {1, SaveMark::Motion, 1, 0, '+'},   {2000, SaveMark::Motion, 200, 0, '+'},
  };
  for (const Case& c : cases) {
    TestProgram t;
    t.WriteFile("TRIP.DEM", WrittenDemo(c.frames, c.mark));
    LoadDemo(t.p, "TRIP.DEM");
    ASSERT_EQ(t.p.store.FrameCount(), c.frames);
    EXPECT_EQ(t.p.store.MotionMarkCount(), c.motionCount) << c.frames;
    EXPECT_EQ(t.p.store.PlainMarkCount(), c.plainCount) << c.frames;
    EXPECT_EQ(StatusSign(t.p.store), c.sign) << c.frames;
  }
}

TEST(StatusSign, AFewStrayMotionMarksDoNotMakeAPlus) {
  EXPECT_EQ(StatusSign(1000, 0, 90), '-');
  EXPECT_EQ(StatusSign(1000, 0, 91), '+');
  EXPECT_EQ(StatusSign(1000, 1, 91), '-');
}

}  // namespace
}  // namespace korvane::test
