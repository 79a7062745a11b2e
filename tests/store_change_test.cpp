// The operations on a loaded demo as values: each keeps the flags right,
// holds only what it changed, is written as its korvane-dem edit step, and
// undoes and redoes to the very store it began from and left.
#include "editor/demo/load_demo.h"
#include "engine/comment_import.h"
#include "engine/frame_changes.h"
#include "engine/marking.h"
#include "engine/translator.h"
#include "support/demo_builder.h"
#include "support/frame_fixture.h"
#include "support/test_program.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace korvane::test {
namespace {

// Every part of two stores that an operation can change.
testing::AssertionResult SameStore(const FrameStore& a, const FrameStore& b) {
  for (int f = 1; f <= FrameCapacity; ++f) {
    if (a.FrameComment(f) != b.FrameComment(f)) return testing::AssertionFailure() << "comment of frame " << f;
    if (a.FrameKeys(f) != b.FrameKeys(f)) return testing::AssertionFailure() << "keys of frame " << f;
    if (!(a.Record(f) == b.Record(f))) return testing::AssertionFailure() << "record of frame " << f;
  }
  for (int j = 0; j <= std::max(a.ModeCount(), b.ModeCount()) + 1; ++j)
    if (!(a.Mode(j) == b.Mode(j))) return testing::AssertionFailure() << "mode " << j;
  if (!(a.State() == b.State())) return testing::AssertionFailure() << "cut, mode count or flags";
  return testing::AssertionSuccess();
}

bool SameCommands(const CommandState& a, const CommandState& b) {
  return a.RollStart == b.RollStart && a.RollEnd == b.RollEnd && a.RollDirection == b.RollDirection &&
         a.SpinStart == b.SpinStart && a.SpinEnd == b.SpinEnd && a.TurbStart == b.TurbStart &&
         a.TurbEnd == b.TurbEnd && a.TurbLevel == b.TurbLevel && a.TurbulenceCalls == b.TurbulenceCalls;
}

// TRIP.DEM: a long mode with its joint byte before frame 1 (so panel
// commands are taken), 30 frames with keys on every third, commands and
// captions among their comments.
struct TripLoaded : TestProgram {
  TripLoaded() {
    std::string frames;
    for (int i = 1; i <= 30; ++i) {
      const std::string comment = i == 4    ? "roll(left)"
                                  : i == 12 ? "roll(off)"
                                  : i == 15 ? "panel(on)"
                                  : i == 18 ? "cut(from)"
                                  : i == 20 ? "turb(high)"
                                  : i == 26 ? "turb(off)"
                                  : i == 9  ? "gear"
                                  : i == 7  ? "over the field"
                                            : "";
      const std::string keys = i % 3 == 0 ? std::string("\x46\x50") : "";
      frames += Frame({.x = i * 65536, .bank = static_cast<std::uint16_t>(i * 1000)},
                      comment.empty() ? keys : Comment(comment) + keys);
    }
    WriteFile("TRIP.DEM", ModeRecord(ModeSize::Long, Joint::Byte) + frames);
    WriteFile("TRIP.BRD", "2,climb\r\n28,#\r\n-1,\r\n");
    p.macros.entries[1] = {"gear", "\x47\x48"};
    p.macros.MacroCount = 1;
    LoadDemo(p, "TRIP.DEM");
  }
};

struct Operation {
  const char* name;
  std::function<DemoChange(TripLoaded&)> run;
  std::string step;
  bool untranslatedAfter;  // after a comment replaced before it: only T clears it
};

const Operation Operations[] = {
    {"E, comment", [](TripLoaded& t) { return ReplaceComment(EngineOf(t.p), 7, "over the river"); },
     "--comment 7=over the river", true},
    {"E, keys", [](TripLoaded& t) { return ReplaceKeySeries(EngineOf(t.p), 3, ParseKeySeries("70, 300, 12.5,,")); },
     "--keys-of 3=70,12,0,0", true},
    {"Ctrl-K", [](TripLoaded& t) { return ClearAllKeys(EngineOf(t.p)); }, "--clear-keys", true},
    {"I", [](TripLoaded& t) { return ImportCommentText(EngineOf(t.p), "TRIP.BRD", t.ReadFile("TRIP.BRD")); },
     "--import TRIP.BRD", true},
    {"M", [](TripLoaded& t) { return Mark(EngineOf(t.p), MarkFlag::Mark); }, "--mark", true},
    {"Ctrl-U", [](TripLoaded& t) { return Mark(EngineOf(t.p), MarkFlag::Unmark); }, "--unmark", true},
    {"T", [](TripLoaded& t) { return Translate(EngineOf(t.p)); }, "--translate", false},
};

TEST(DemoChange, EveryOperationUndoesAndRedoesExactly) {
  for (const Operation& op : Operations) {
    SCOPED_TRACE(op.name);
    TripLoaded t;
    // A change before it, so that the store it begins from has changes.
    const DemoChange first = ReplaceComment(EngineOf(t.p), 28, "#28");
    const FrameStore before = t.p.store;
    const CommandState commandsBefore = t.p.commands;
    const DemoChange change = op.run(t);
    const FrameStore after = t.p.store;
    const CommandState commandsAfter = t.p.commands;
    EXPECT_EQ(StepText(change.step), op.step);
    EXPECT_TRUE(after.UnsavedChanges());
    EXPECT_EQ(after.UntranslatedChanges(), op.untranslatedAfter);
    for (int round = 0; round < 2; ++round) {
      Undo(EngineOf(t.p), change);
      EXPECT_TRUE(SameStore(t.p.store, before));
      EXPECT_TRUE(SameCommands(t.p.commands, commandsBefore));
      Redo(EngineOf(t.p), change);
      EXPECT_TRUE(SameStore(t.p.store, after));
      EXPECT_TRUE(SameCommands(t.p.commands, commandsAfter));
    }
    // Undoing both gives back the demo as loaded, with nothing unsaved.
    Undo(EngineOf(t.p), change);
    Undo(EngineOf(t.p), first);
    EXPECT_FALSE(t.p.store.UnsavedChanges());
    EXPECT_FALSE(t.p.store.UntranslatedChanges());
  }
}

TEST(DemoChange, ATranslationHoldsItsFramesPanelEntryCutAndCommandState) {
  TripLoaded t;
  const DemoChange change = Translate(EngineOf(t.p));
  // The roll turns frames 4 to 12, the turbulence shakes 20 to 26.
  EXPECT_EQ(change.store.records.size(), 9u + 7u);
  ASSERT_EQ(change.store.modes.size(), 1u);
  EXPECT_EQ(change.store.modes[0].at, 2);
  EXPECT_EQ(change.store.modes[0].after.Kind, 241);
  EXPECT_EQ(change.store.before.ModeCount, 1);
  EXPECT_EQ(change.store.after.ModeCount, 2);
  EXPECT_EQ(change.store.after.CutFrom, 18);
  EXPECT_TRUE(change.store.after.ModesEdited);
  EXPECT_TRUE(change.store.after.MotionTranslated);
  EXPECT_EQ(change.commandsBefore.RollStart, 0);
  EXPECT_EQ(change.commandsAfter.RollStart, 4);
  EXPECT_EQ(change.commandsAfter.TurbEnd, 26);
}

TEST(DemoChange, AChangeHoldsOnlyWhatItChanged) {
  TestProgram t;
  FillStore(t.p.store, FrameCapacity);
  const DemoChange marked = Mark(EngineOf(t.p), MarkFlag::Mark);
  EXPECT_EQ(marked.store.comments.size(), static_cast<std::size_t>(FrameCapacity));
  EXPECT_TRUE(marked.store.keys.empty());
  EXPECT_TRUE(marked.store.records.empty());
  EXPECT_EQ(marked.store.comments[1999].after, "#2000");
  // Marking again changes no comment: the change is its flags alone.
  const DemoChange again = Mark(EngineOf(t.p), MarkFlag::Mark);
  EXPECT_TRUE(again.store.comments.empty());
  // A comment replaced by the same text is no field change, but the demo
  // has untranslated changes all the same.
  const DemoChange same = ReplaceComment(EngineOf(t.p), 5, "#5");
  EXPECT_TRUE(same.store.comments.empty());
  EXPECT_TRUE(same.store.after.UntranslatedChanges);
}

TEST(DemoChange, AFailedImportLeavesTheCommentsReadAsUnsavedChanges) {
  TripLoaded t;
  EXPECT_EQ(ErrorCodeOf([&] { ImportCommentText(EngineOf(t.p), "BAD.BRD", "5,five\r\n6,six\r\n"); }), 62);
  EXPECT_EQ(t.p.store.FrameComment(5), "five");
  EXPECT_TRUE(t.p.store.UnsavedChanges());
  EXPECT_FALSE(t.p.store.UntranslatedChanges());
}

}  // namespace
}  // namespace korvane::test
