// Turbulence: the generator, the strength over the stretch, the bounds of
// the random changes, and the key series given to frames without keys.
#include "engine/turbulence.h"
#include "engine/uniform_random.h"
#include "support/frame_fixture.h"
#include "support/test_program.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>

namespace korvane::test {
namespace {

// Frames 1 to count at a plain attitude and position, every third one
// without keys.
void CalmFrames(TestProgram& t, int count) {
  StartStore(t.p.store);
  for (int f = 1; f <= count; ++f) {
    FrameRecord r;
    r.PosX = 100;
    r.PosY = 2000;
    r.PosZ = 200;
    r.Pitch = 10;
    r.Bank = 180;
    r.Heading = static_cast<float>((f * 29) % 360);
    r.Seconds = 1;
    r.FilePos = 20 * f;
    TakeFrame(t.p.store, "", f % 3 == 0 ? "" : "\x50\x46", r);
  }
  t.p.store.FinishLoad();
}

// A turbulence as the translator runs it, within one change.
void Turbulence(TestProgram& t, std::int16_t s, std::int16_t e, std::int16_t level) {
  ChangeRecorder change(t.p.store);
  // The helper's own name hides the engine function in this scope, so the call names the
  // namespace.
  korvane::Turbulence(EngineOf(t.p), change, s, e, level, t.clock.seconds);
}

// The series a frame without keys may get: up to four 75 or 77, then 76.
bool IsRandomSeries(const std::string& keys) {
  // The test for an empty string must come first, as back() may not be called on one. A lone 76 is
  // valid: it is the series with no turn keys.
  if (keys.empty() || keys.size() > 5 || keys.back() != 76) return false;
  const std::string head = keys.substr(0, keys.size() - 1);
  // The keys before the 76 must all be the same one: 75 75 76 passes, 75 77 76 does not.
  return head == std::string(head.size(), 75) || head == std::string(head.size(), 77);
}

TEST(UniformRandom, SameSeedSameNumbersAllBelowOne) {
  UniformRandom a(36000), b(36000), c(36000.01);
  double sum = 0;
  bool differs = false;
  for (int i = 0; i < 10000; ++i) {
    const float u = a.Next();
    ASSERT_GE(u, 0.0f);
    ASSERT_LT(u, 1.0f);
    EXPECT_EQ(u, b.Next());
    // Unlike ||, the |= evaluates its right side each time, so c keeps drawing in step with a
    // after the first difference.
    differs |= u != c.Next();
    sum += u;
  }
  EXPECT_TRUE(differs);
  // The mean of 10000 even draws strays from 0.5 by about 0.003, so 0.02 leaves ample room. The
  // seed is fixed, so the outcome repeats.
  EXPECT_NEAR(sum / 10000, 0.5, 0.02);
}

TEST(Turbulence, StartFrameIsOnlyRoundedYetGetsKeys) {
  for (std::int16_t level : {1, 2, 3}) {
    SCOPED_TRACE(level);
    TestProgram t;
    CalmFrames(t, 30);
    // The reference stays bound to the record in the store, so it shows the result after the run,
    // while the copy named before keeps the old values.
    FrameRecord& start = Change(t.p.store).Record(5);
    start.Bank = 359.6f;
    start.Heading = 12.5f;
    start.Pitch = 100.4f;
    start.PosX = 16384.3f;
    Change(t.p.store).Keys(5) = "";
    const FrameRecord before = start;

    Turbulence(t, 5, 25, level);

    // The strength is zero on the start frame, which leaves only the rounding to whole degrees:
    // 359.6 goes to 360 and wraps to 0, and 12.5 goes to its even neighbour 12. Positions are not
    // rounded.
    EXPECT_EQ(start.Bank, 0);
    EXPECT_EQ(start.Heading, 12);
    EXPECT_EQ(start.Pitch, 100);
    EXPECT_EQ(start.PosX, before.PosX);
    EXPECT_EQ(start.PosY, before.PosY);
    EXPECT_EQ(start.PosZ, before.PosZ);
    EXPECT_EQ(start.Seconds, before.Seconds);
    EXPECT_EQ(start.FilePos, before.FilePos);
    // Six draws for the changes, then the key choice and the count.
    UniformRandom random(t.clock.seconds);
    // The changes come to nothing here, but their numbers are drawn all the same and must be
    // skipped to reach those for the keys.
    for (int draw = 0; draw < 6; ++draw) random.Next();
    const char k = random.Next() - 0.5f > 0 ? 77 : 75;
    // A draw is below 1, so the count is 0 to 4: 0.73 * 5 = 3.65 gives 3.
    const auto n = static_cast<std::size_t>(std::floor(random.Next() * 5.0));
    EXPECT_EQ(t.p.store.FrameKeys(5), std::string(n, k) + '\x4c');
  }
}

TEST(Turbulence, OnlyEmptySeriesGetKeysOfTheStatedForms) {
  std::set<std::string> seen;
  for (double seconds : {0.0, 1234.56, 36000.0, 86399.99}) {
    TestProgram t;
    t.clock.seconds = seconds;
    CalmFrames(t, 80);
    Turbulence(t, 2, 79, 2);
    for (int f = 1; f <= 80; ++f) {
      const std::string& keys = t.p.store.FrameKeys(f);
      if (f == 1 || f == 80 || f % 3 != 0) {
        EXPECT_EQ(keys, "\x50\x46") << f;
      } else {
        EXPECT_TRUE(IsRandomSeries(keys)) << f;
        seen.insert(keys);
      }
    }
  }
  // One turn key alone allows five forms, with counts 0 to 4. A sixth form proves that both keys
  // occur.
  EXPECT_GT(seen.size(), 5u);  // both key choices and several counts occur
}

// A frame without keys gets 0 to 4 turn keys before its centre key, each
// count about as often as the others over a long stretch.
TEST(Turbulence, EmptySeriesGetZeroToFourTurnKeysAlike) {
  TestProgram t;
  CalmFrames(t, 2000);
  for (int f = 1; f <= 2000; ++f) Change(t.p.store).Keys(f) = "";
  Turbulence(t, 1, 2000, 2);
  std::map<std::size_t, int> counts;
  for (int f = 1; f <= 2000; ++f) {
    const std::string& keys = t.p.store.FrameKeys(f);
    ASSERT_TRUE(IsRandomSeries(keys)) << f;
    ++counts[keys.size() - 1];
  }
  // An even spread gives each count about 400 of the 2000 frames. Rounding draw * 4 to the nearest
  // number instead would leave 0 and 4 with about 250 each and fail here.
  for (std::size_t n = 0; n <= 4; ++n) EXPECT_GT(counts[n], 300) << n << " turn keys";
}

TEST(Turbulence, HighLevelChangesStayWithinTheirBounds) {
  TestProgram t;
  CalmFrames(t, 100);
  FrameStore before = t.p.store;
  Turbulence(t, 1, 100, 3);
  std::set<float> bankChanges;
  for (int f = 12; f <= 88; ++f) {  // full strength 1.5
    SCOPED_TRACE(f);
    const FrameRecord& was = before.Record(f);
    const FrameRecord& now = t.p.store.Record(f);
    for (auto angle : {&FrameRecord::Pitch, &FrameRecord::Bank, &FrameRecord::Heading}) {
      // The remainder undoes the wrap at 360: from 3 to 359 the plain difference is 356, which
      // becomes -4. The step is -5 to 4 times 1.5, so -7.5 to 6, and rounding to whole degrees can
      // stretch -7.5 to -8.
      double change = std::remainder(now.*angle - was.*angle, 360.0);
      EXPECT_GE(change, -8);
      EXPECT_LE(change, 6);
      EXPECT_EQ(now.*angle, std::floor(now.*angle));
      EXPECT_GT(now.*angle, -360);
      EXPECT_LT(now.*angle, 360);
    }
    bankChanges.insert(now.Bank - was.Bank);
    const double climb = now.PosY - was.PosY;
    // The height is not rounded, so its bounds are exactly -5 * 1.5 and 4 * 1.5, and the change is
    // a whole multiple of 1.5.
    EXPECT_GE(climb, -7.5);
    EXPECT_LE(climb, 6);
    EXPECT_EQ(climb / 1.5, std::floor(climb / 1.5));
    // The largest sideways step is 5 * 0.2 * 1.5 / 100 = 0.015; the small extra covers float
    // rounding of the stored position.
    EXPECT_LE(std::fabs(now.PosX - was.PosX), 0.015 + 1e-5);
    EXPECT_LE(std::fabs(now.PosZ - was.PosZ), 0.015 + 1e-5);
  }
  EXPECT_GT(bankChanges.size(), 5u);
  for (int f = 101; f <= 102; ++f) EXPECT_EQ(t.p.store.Record(f).Bank, 0);
}

TEST(Turbulence, MiddleFrameFollowsTheDrawsInOrder) {
  TestProgram t;
  t.clock.seconds = 5000.5;
  CalmFrames(t, 40);
  for (int f = 1; f <= 40; ++f) Change(t.p.store).Keys(f) = "\x50";
  Change(t.p.store).Keys(20) = "";
  FrameRecord was = t.p.store.Record(20);

  Turbulence(t, 10, 30, 3);

  // Frames 10 to 19 have keys and draw seven numbers each; frame 20 is at
  // full strength 1.5.
  UniformRandom random(5000.5);
  // A frame with keys draws six numbers for the changes and one for the key choice, so ten frames
  // use 70. The eighth number, the count, is drawn only for a frame without keys.
  for (int draw = 0; draw < 70; ++draw) random.Next();
  const double bank = std::floor(random.Next() * 10.0 - 5) * 1.5;
  const double heading = std::floor(random.Next() * 10.0 - 5) * 1.5;
  // A braced list is evaluated from left to right, so the draws land in order: pitch, height, the
  // two sideways moves, key choice.
  const float draws[5] = {random.Next() - 0.5f, random.Next() - 0.5f, random.Next() - 0.5f, random.Next() - 0.5f,
                          random.Next() - 0.5f};
  const float count = random.Next();
  // Halves go to the even neighbour. Callers add 360 first because % keeps the sign of a negative
  // angle: -4 would stay -4, while 356 % 360 is 356.
  auto wholeDegrees = [](double angle) { return static_cast<float>(static_cast<long>(std::nearbyint(angle)) % 360); };
  const float newHeading = wholeDegrees(heading + was.Heading + 360);
  // Turns the new heading, not the old one, into radians plus a quarter turn, as 565.2 is 90 *
  // 6.28. The constants are floats widened to double, because their rounded values matter in an
  // exact comparison.
  const double t0 = (newHeading * static_cast<double>(6.28f) + static_cast<double>(565.2f)) / 360;
  const float c = static_cast<float>(std::cos(t0) * static_cast<double>(0.2f));
  const float h = static_cast<float>(std::sin(t0) * static_cast<double>(0.2f));

  const FrameRecord& now = t.p.store.Record(20);
  EXPECT_EQ(now.Bank, wholeDegrees(bank + was.Bank + 360));
  EXPECT_EQ(now.Heading, newHeading);
  EXPECT_EQ(now.Pitch, wholeDegrees(std::floor(draws[0] * 10.0) * 1.5 + was.Pitch + 360));
  EXPECT_EQ(now.PosY, static_cast<float>(std::floor(draws[1] * 10.0) * 1.5 + was.PosY));
  EXPECT_EQ(now.PosX, static_cast<float>(std::floor(draws[2] * 10.0) * h * 1.5 / 100 + was.PosX));
  EXPECT_EQ(now.PosZ, static_cast<float>(std::floor(draws[3] * 10.0) * c * 1.5 / 100 + was.PosZ));
  const char k = draws[4] > 0 ? 77 : 75;
  EXPECT_EQ(t.p.store.FrameKeys(20), std::string(static_cast<std::size_t>(std::floor(count * 5.0)), k) + '\x4c');
  EXPECT_EQ(t.Text(10, 7, 22), "Translating Turbulence");
  // The progress of the last frame in the stretch is left on the screen.
  EXPECT_NE(t.Row(12).find(" Frame:  30 "), std::string::npos);
}

TEST(Turbulence, SameTimeOfDayShakesAlike) {
  auto run = [](double seconds) {
    TestProgram t;
    t.clock.seconds = seconds;
    CalmFrames(t, 30);
    Turbulence(t, 3, 28, 2);
    // Returned by value, since the program holding the store ends with the lambda.
    return t.p.store;
  };
  const FrameStore a = run(40000), b = run(40000), c = run(40001);
  bool differs = false;
  for (int f = 1; f <= 30; ++f) {
    EXPECT_EQ(a.Record(f).PosY, b.Record(f).PosY);
    EXPECT_EQ(a.Record(f).Bank, b.Record(f).Bank);
    EXPECT_EQ(a.FrameKeys(f), b.FrameKeys(f));
    differs |= a.Record(f).PosY != c.Record(f).PosY;
  }
  EXPECT_TRUE(differs);
}

TEST(Turbulence, EachStretchOfARunDrawsItsOwnNumbersTheSameForTheSameClock) {
  // Two stretches of the same length and the same key pattern, shaken at
  // the same hundredth of a second: drawn alike they would move alike.
  auto run = [] {
    TestProgram t;
    CalmFrames(t, 50);
    Turbulence(t, 3, 13, 2);
    Turbulence(t, 33, 43, 2);
    return t.p.store;
  };
  const FrameStore a = run(), b = run();
  bool differs = false;
  for (int f = 3; f <= 13; ++f) {
    // The offset 30 is a multiple of 3, so both frames of a pair start with or without keys alike.
    // Height and keys are compared because neither depends on the heading, which differs between
    // the two.
    differs |= a.Record(f).PosY != a.Record(f + 30).PosY || a.FrameKeys(f) != a.FrameKeys(f + 30);
    EXPECT_EQ(a.Record(f).PosY, b.Record(f).PosY);
    EXPECT_EQ(a.Record(f + 30).PosY, b.Record(f + 30).PosY);
    EXPECT_EQ(a.FrameKeys(f + 30), b.FrameKeys(f + 30));
  }
  EXPECT_TRUE(differs);
}

TEST(Turbulence, NoStartOrNoLengthChangesNothing) {
  struct Case {
    std::int16_t s, e;
  };
  for (const Case c : {Case{0, 9}, Case{6, 6}, Case{7, 5}}) {
    SCOPED_TRACE(testing::Message() << c.s << " to " << c.e);
    TestProgram t;
    CalmFrames(t, 10);
    // Frame 6 would show the slightest touch: rounding would turn 33.3 into 33, and having no keys
    // it would be given a series. It lies inside the first case, is the start of the second and
    // falls between the ends of the third.
    Change(t.p.store).Record(6).Bank = 33.3f;
    Turbulence(t, c.s, c.e, 3);
    EXPECT_EQ(t.p.store.Record(6).Bank, 33.3f);
    EXPECT_EQ(t.p.store.FrameKeys(6), "");
    EXPECT_EQ(t.console.updates, 0);
    // The module name is set even when nothing is shaken, so it is set before the stretch is
    // turned down.
    EXPECT_EQ(t.p.shell.ModuleName, "Turbulence module");
  }
}

}  // namespace
}  // namespace korvane::test
