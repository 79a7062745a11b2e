// The play on a clock that moves only when the play sleeps: the frame
// reached after a number of seconds at each speed, the speed keys, any
// other key that stops, the caption line, and the demo left as it was.
#include "editor/views/play.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/text_helpers.h"
#include "editor/frames/frame_menu.h"
#include "support/frame_fixture.h"
#include "support/test_program.h"

namespace korvane::test {
namespace {

// Ten frames of 1, 1, 5, 1, 1, 5, 1, 1, 1 and 1 seconds, starting at 0, 1,
// 2, 7, 8, 9, 14, 15, 16 and 17; the demo lasts 18 seconds. Frames 2 and 4
// have a comment.
void TenFrames(FrameStore& store) {
  StartStore(store);
  for (int i = 1; i <= 10; ++i) {
    FrameRecord record = OneSecondFrame();
    record.Seconds = i == 3 || i == 6 ? 5 : 1;
    TakeFrame(store, i == 2 ? "Take off" : i == 4 ? "Level at 2000" : "", "", record);
  }
  store.FinishLoad();
}

struct Played {
  int reached = 0;
  std::vector<int> shown;
};

// Plays from the frame given at the speed given, with a key typed after
// the seconds given.
Played PlayFor(TestProgram& t, int from, int speed, double seconds, const std::string& key = "x") {
  t.p.view.PlaySpeed = speed;
  t.Key(key);
  t.console.keyTyped = [&t, seconds] { return t.clock.steady >= seconds; };
  Played played;
  played.reached = PlayFrames(t.p, from, [&](int frame) { played.shown.push_back(frame); });
  return played;
}

TEST(Play, TheFrameReachedAfterSomeSecondsAtEachSpeed) {
  struct Case {
    int speed;
    double seconds;
    int reached;  // the demo's own time reached is the seconds times the speed
  };
  const Case cases[] = {
      {1, 0.5, 1},  {1, 2.5, 3},  {1, 7.5, 4},   {1, 13.2, 6},  {1, 17.5, 10},
      {4, 0.1, 1},  {4, 0.6, 3},  {4, 2.3, 6},   {4, 3.9, 8},
      {16, 0.02, 1}, {16, 0.25, 3}, {16, 0.7, 6},
  };
  for (const Case& c : cases) {
    TestProgram t;
    TenFrames(t.p.store);
    const Played played = PlayFor(t, 1, c.speed, c.seconds);
    EXPECT_EQ(played.reached, c.reached) << c.speed << "x after " << c.seconds << " s";
    EXPECT_TRUE(t.console.keys.empty()) << "the key that stopped the play is taken";
    // Every frame up to the one reached was shown, in order.
    std::vector<int> expected;
    for (int frame = 1; frame <= c.reached; ++frame) expected.push_back(frame);
    EXPECT_EQ(played.shown, expected) << c.speed << "x after " << c.seconds << " s";
  }
}

TEST(Play, ThePlayEndsByItselfWhenTheLastFrameHasHadItsTime) {
  for (const int speed : {1, 4, 16}) {
    TestProgram t;
    TenFrames(t.p.store);
    const Played played = PlayFor(t, 5, speed, 1000);
    EXPECT_EQ(played.reached, 10);
    EXPECT_EQ(t.console.keys.size(), 1u) << "no key was taken";
    // From frame 5 at 8 seconds to the end at 18.
    EXPECT_NEAR(t.clock.steady, 10.0 / speed, 1e-9);
  }
}

TEST(Play, PlusAndMinusChangeTheSpeedOnTheWayAndAreNoStop) {
  TestProgram t;
  TenFrames(t.p.store);
  t.p.view.PlaySpeed = 1;
  // + after 1.5 s (at 1.5 s of the demo), then 4x; - after 2.5 s, then 1x;
  // x after 3 s stops: 1.5 + 4 x 1 + 0.5 = 6 s of the demo, frame 3.
  t.Type("+-x");
  const double typedAt[] = {1.5, 2.5, 3};
  t.console.keyTyped = [&] { return t.clock.steady >= typedAt[3 - t.console.keys.size()]; };
  std::vector<std::string> bars;
  t.console.onUpdate = [&](const Screen& s) {
    if (bars.empty() || bars.back() != s.RowText(2)) bars.push_back(s.RowText(2));
  };
  EXPECT_EQ(PlayFrames(t.p, 1, [](int) {}), 3);
  EXPECT_EQ(t.p.view.PlaySpeed, 1);
  ASSERT_EQ(bars.size(), 3u);
  EXPECT_EQ(StripBlanks(bars[0]), "Speed 1x: (+) faster, (-) slower, any other key stops");
  EXPECT_EQ(StripBlanks(bars[1]), "Speed 4x: (+) faster, (-) slower, any other key stops");
  EXPECT_EQ(StripBlanks(bars[2]), "Speed 1x: (+) faster, (-) slower, any other key stops");
  // The speed stays within 1 and 16.
  TestProgram fast;
  TenFrames(fast.p.store);
  fast.Type("+++-");
  fast.Key(Esc);
  fast.console.keyTyped = [] { return true; };
  EXPECT_EQ(PlayFrames(fast.p, 1, [](int) {}), 1);
  EXPECT_EQ(fast.p.view.PlaySpeed, 4);
}

// A paste or an unknown sequence is no key: refused with its tone, it
// neither stops the play nor changes the speed.
TEST(Play, APasteAndAnUnknownSequenceAreRefusedAndTheyDoNotStopIt) {
  TestProgram t;
  TenFrames(t.p.store);
  t.p.view.PlaySpeed = 1;
  t.Key(PasteKey("x+"));
  t.Key(ExtendedKey(UnknownKeyScanCode));
  t.Type("x");
  const double typedAt[] = {0.5, 1.5, 2.5};
  t.console.keyTyped = [&] { return t.clock.steady >= typedAt[3 - t.console.keys.size()]; };
  EXPECT_EQ(PlayFrames(t.p, 1, [](int) {}), 3);
  EXPECT_EQ(t.p.view.PlaySpeed, 1);
  EXPECT_EQ(t.speaker.alerts, 2);
}

TEST(Play, TheCaptionStaysUntilTheNextFrameWithAComment) {
  struct Case {
    int from;
    double seconds;  // at 1x
    std::string caption;
  };
  const Case cases[] = {
      {1, 0.5, ""},                    // no comment yet
      {1, 1.5, "Take off"},            // frame 2's
      {1, 6.5, "Take off"},            // frame 3 has none: frame 2's stays
      {1, 7.5, "Level at 2000"},       // frame 4's
      {1, 17.5, "Level at 2000"},
      {6, 0.5, "Level at 2000"},       // a play from frame 6 begins with the caption in force there
  };
  for (const Case& c : cases) {
    TestProgram t;
    TenFrames(t.p.store);
    PlayFor(t, c.from, 1, c.seconds);
    EXPECT_EQ(StripBlanks(t.Row(3)), c.caption) << c.from << " after " << c.seconds;
    const int column = 1 + (80 - static_cast<int>(c.caption.size())) / 2;
    if (!c.caption.empty()) {
      EXPECT_EQ(t.Text(3, column, static_cast<int>(c.caption.size())), c.caption);
    }
    EXPECT_EQ(t.p.screen.At(3, 1), (Cell{' ', 15, 0}));
    EXPECT_EQ(t.Text(1, 5, 16), "Playing RACE.DEM");
  }
}

// A machine that falls behind by 3.5 s after frame 1 is shown: the next
// step reaches frame 3 at once, and the caption of frame 2, passed on the
// way, comes all the same.
TEST(Play, ACaptionPassedWithinOneStepComes) {
  TestProgram t;
  TenFrames(t.p.store);
  t.p.view.PlaySpeed = 1;
  t.Key("x");
  bool fellBehind = false;
  t.console.keyTyped = [&] {
    if (!fellBehind) t.clock.steady += 3.5;
    fellBehind = true;
    return t.clock.steady >= 4;
  };
  std::vector<int> shown;
  EXPECT_EQ(PlayFrames(t.p, 1, [&](int frame) { shown.push_back(frame); }), 3);
  EXPECT_EQ(shown, (std::vector<int>{1, 3}));
  EXPECT_EQ(StripBlanks(t.Row(3)), "Take off");
}

TEST(Play, APlayFromTheLastFrameStartsAtTheFirst) {
  TestProgram t;
  TenFrames(t.p.store);
  EXPECT_EQ(PlayFor(t, 10, 1, 1.5).reached, 2);
}

TEST(Play, InTheMapAndTheListAKeyStopsAtTheFrameReachedAndTheDemoStaysAsItWas) {
  for (const std::string view : {"g", "l"}) {
    TestProgram t;
    TenFrames(t.p.store);
    t.p.view.PlaySpeed = 4;
    t.Type(view + " x");  // play at 4x; x after 2.3 s, at 9.2 s of the demo: frame 6
    t.Key(Esc);
    t.Key(Esc);
    t.console.keyTyped = [&] { return t.console.keys.front() != "x" || t.clock.steady >= 2.3; };
    FrameMenu(t.p);
    EXPECT_EQ(t.p.view.CurrentFrame, 6) << view;
    EXPECT_EQ(std::stoi(t.Text(5, 9, 5)), 6) << view;
    EXPECT_FALSE(t.p.store.UnsavedChanges());
    EXPECT_EQ(t.p.history.DoneCount(), 0u);
    EXPECT_EQ(t.p.store.FrameComment(2), "Take off");
  }
}

}  // namespace
}  // namespace korvane::test
