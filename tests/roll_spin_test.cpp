// Rolls and spins: the turn between the start and end angles, the smooth
// weights over the stretch, and the spin's bank tilt.
#include "engine/roll_spin.h"
#include "support/frame_fixture.h"
#include "support/test_program.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace korvane::test {
namespace {

// A demo of the given frames whose angles are all set by the test.
void SetFrameCount(TestProgram& t, int count) { FillStore(t.p.store, count); }
float& BankOf(TestProgram& t, int f) { return Change(t.p.store).Record(f).Bank; }
float& HeadingOf(TestProgram& t, int f) { return Change(t.p.store).Record(f).Heading; }

// A roll or a spin as the translator runs it, within one change.
void Roll(TestProgram& t, std::int16_t s, std::int16_t e, std::int16_t d) {
  ChangeRecorder change(t.p.store);
  korvane::Roll(EngineOf(t.p), change, s, e, d);
}
void Spin(TestProgram& t, std::int16_t s, std::int16_t e, std::int16_t d) {
  ChangeRecorder change(t.p.store);
  korvane::Spin(EngineOf(t.p), change, s, e, d);
}

// Brings a difference of angles into -180 to 180.
double Normalised(double degrees) { return std::remainder(degrees, 360.0); }

TEST(Roll, TurnJoinsStartAndEndAnglesTheLongWayRound) {
  // Frames 10 to 14 rolled, frame 9 at the start angle. The weights of frames
  // 11 and 12 are about 1 and 2, so they stand about D/4 and 3D/4 past it.
  struct Case {
    float start, end;
    std::int16_t d;
    int turn;  // D
    float frame11, frame12;
  };
  const Case cases[] = {
      {10, 20, +1, 370, 102, 287},
      {10, 200, +1, 190, 57, 152},
      {200, 10, +1, 530, 332, 237},
      {10, 20, -1, 350, 283, 108},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " to " << c.end << " d " << c.d);
    TestProgram t;
    SetFrameCount(t, 20);
    BankOf(t, 9) = BankOf(t, 10) = c.start;
    BankOf(t, 14) = c.end;
    Roll(t, 10, 14, c.d);
    EXPECT_EQ(BankOf(t, 10), c.start);
    EXPECT_EQ(BankOf(t, 11), c.frame11);
    EXPECT_EQ(BankOf(t, 12), c.frame12);
    EXPECT_LE(std::fabs(Normalised(BankOf(t, 11) - (c.start + c.d * c.turn / 4.0))), 1.0);
    EXPECT_LE(std::fabs(Normalised(BankOf(t, 12) - (c.start + c.d * c.turn * 3 / 4.0))), 1.0);
    EXPECT_EQ(BankOf(t, 14), c.end);  // ends on its own recorded angle
    EXPECT_EQ(BankOf(t, 15), 0);
    EXPECT_EQ(t.p.shell.ModuleName, "PrintFrame module");
  }
}

TEST(Roll, EveryFrameOfALongRollFollowsTheWeightedSteps) {
  TestProgram t;
  SetFrameCount(t, 50);
  for (int f = 1; f <= 50; ++f) BankOf(t, f) = static_cast<float>((f * 37) % 360) + 0.25f;
  BankOf(t, 9) = 12.5f;
  BankOf(t, 10) = 14.6f;  // 15
  BankOf(t, 40) = 20.4f;  // 20: D = 365, step 365/30
  std::vector<float> before(51);
  for (int f = 1; f <= 50; ++f) before[f] = BankOf(t, f);

  Roll(t, 10, 40, +1);

  std::vector<float> expected = before;
  const float step = 365.0f / 30;
  for (int f = 10; f <= 40; ++f) {
    const float weight = static_cast<float>(1 - std::cos(2.0 * (f - 10) / 30.0 * static_cast<double>(3.14f)));
    const float turned = static_cast<float>(static_cast<double>(step) * weight + expected[f - 1]);
    expected[f] = static_cast<float>(static_cast<long>(std::nearbyint(turned + 360.0)) % 360);
  }
  for (int f = 1; f <= 50; ++f) EXPECT_EQ(BankOf(t, f), expected[f]) << "frame " << f;
  EXPECT_EQ(expected[10], 12);  // the frame before, rounded
  EXPECT_EQ(expected[25], 204);
  // The last steps are too small to survive each frame's rounding, so the
  // roll ends a few degrees short of the full turn from 12.
  EXPECT_EQ(expected[40], 12);
  for (int f = 1; f <= 50; ++f) EXPECT_EQ(HeadingOf(t, f), 0) << f;
  EXPECT_EQ(t.Text(10, 7, 16), "Translating Roll");
  EXPECT_NE(t.Row(12).find(" Frame:  40 "), std::string::npos);
  EXPECT_EQ(t.console.updates, 31);
}

TEST(Roll, ShortStretchesAndTheStartOfTheDemo) {
  {  // e = s + 1: no turn, both frames take the frame before, rounded
    TestProgram t;
    SetFrameCount(t, 10);
    BankOf(t, 4) = 33.4f;
    BankOf(t, 5) = 100;
    BankOf(t, 6) = 250;
    Roll(t, 5, 6, +1);
    EXPECT_EQ(BankOf(t, 5), 33);
    EXPECT_EQ(BankOf(t, 6), 33);
  }
  {  // e = s + 2: the middle frame carries the whole turn, here to -180
    TestProgram t;
    SetFrameCount(t, 10);
    BankOf(t, 4) = 0;
    BankOf(t, 5) = 10;
    BankOf(t, 7) = 190;  // d = -1: D = 540
    Roll(t, 5, 7, -1);
    EXPECT_EQ(BankOf(t, 5), 0);
    EXPECT_EQ(BankOf(t, 6), -180);
    EXPECT_EQ(BankOf(t, 7), 180);
  }
  {  // a stretch from frame 1 builds on frame 1's own angle
    TestProgram t;
    SetFrameCount(t, 10);
    BankOf(t, 1) = 47.6f;
    BankOf(t, 2) = 300;
    Roll(t, 1, 2, +1);
    EXPECT_EQ(BankOf(t, 1), 48);
    EXPECT_EQ(BankOf(t, 2), 48);
  }
}

TEST(Roll, NoStartOrNoLengthMovesNothing) {
  struct Case {
    std::int16_t s, e;
  };
  for (const Case c : {Case{0, 7}, Case{7, 7}, Case{8, 6}}) {
    SCOPED_TRACE(testing::Message() << c.s << " to " << c.e);
    TestProgram t;
    SetFrameCount(t, 10);
    for (int f = 1; f <= 10; ++f) BankOf(t, f) = HeadingOf(t, f) = 10.5f * f;
    Roll(t, c.s, c.e, +1);
    Spin(t, c.s, c.e, -1);
    for (int f = 1; f <= 10; ++f) {
      EXPECT_EQ(BankOf(t, f), 10.5f * f);
      EXPECT_EQ(HeadingOf(t, f), 10.5f * f);
    }
    EXPECT_EQ(t.console.updates, 0);
    EXPECT_EQ(t.p.shell.ModuleName, "Spin module");
  }
}

TEST(Spin, TurnsHeadingAndTiltsEachBankOnce) {
  struct Case {
    std::int16_t d;
    float bank, tilted;
  };
  const Case cases[] = {{+1, 30, 10}, {+1, 10, 350}, {+1, 30.4f, 10}, {-1, 30, 50}, {-1, 350, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "bank " << c.bank << " d " << c.d);
    TestProgram t;
    SetFrameCount(t, 12);
    for (int f = 1; f <= 12; ++f) BankOf(t, f) = c.bank;
    HeadingOf(t, 3) = HeadingOf(t, 4) = 10;
    HeadingOf(t, 8) = 20;
    Spin(t, 4, 8, c.d);
    for (int f = 1; f <= 12; ++f) EXPECT_EQ(BankOf(t, f), f >= 4 && f <= 8 ? c.tilted : c.bank) << f;
    EXPECT_EQ(HeadingOf(t, 4), 10);
    EXPECT_EQ(HeadingOf(t, 8), 20);
    EXPECT_EQ(HeadingOf(t, 5), c.d > 0 ? 102 : 283);  // D = 370, or 350 the other way
    EXPECT_EQ(t.Text(10, 7, 16), "Translating Spin");
  }
}

}  // namespace
}  // namespace korvane::test
