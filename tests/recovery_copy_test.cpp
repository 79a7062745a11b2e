// The recovery copy: which operations count as unsaved changes, the bytes
// of NAME.REC (the whole store with the loaded modes, no centring, no cut),
// an older copy with other changes kept under a second name, and a copy
// that cannot be written, which touches no file.
#include "editor/demo/load_demo.h"
#include "editor/demo/recovery_copy.h"
#include "editor/demo/save_menu.h"
#include "editor/frames/list_import.h"
#include "editor/frames/frame_edit.h"
#include "editor/frames/frame_menu.h"
#include "editor/translate/command_passes.h"
#include "support/demo_builder.h"
#include "support/file_bytes.h"
#include "support/frame_fixture.h"
#include "support/test_program.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <functional>

namespace korvane::test {
namespace {

// The frame count of a demo's bytes as the loader finds it.
int LoadedFrames(const std::string& bytes) {
  TestProgram t;
  t.WriteFile("BACK.DEM", bytes);
  LoadDemo(t.p, "BACK.DEM");
  return t.p.store.FrameCount();
}

TEST(UnsavedChanges, EveryChangeOfTheStoreCountsAndLookingDoesNot) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    std::function<void(Program&)> operation;
    bool changes;
  };
  std::int16_t frame = 3;
  const Case cases[] = {
      {"a comment replaced", {"c", "x", Enter}, [&](Program& p) { FrameEdit(p, frame, FrameEditMode::Edit); }, true},
      {"a key series replaced", {"k", "7", Enter}, [&](Program& p) { FrameEdit(p, frame, FrameEditMode::Edit); }, true},
      {"the editor left with Esc", {Esc}, [&](Program& p) { FrameEdit(p, frame, FrameEditMode::Edit); }, false},
      {"the own comment list imported", {}, [](Program& p) { ImportCommentList(p, CommentList::Own); }, true},
      {"a missing list", {" "}, [](Program& p) { ImportCommentList(p, CommentList::Shared); }, false},
      {"marked", {}, [](Program& p) { Mark(p, MarkFlag::Mark); }, true},
      {"unmarked", {}, [](Program& p) { Mark(p, MarkFlag::Unmark); }, true},
      {"translated", {}, [](Program& p) { Translate(p); }, true},
      {"Ctrl-K in the frame menu", {std::string(1, CtrlKKey), Esc}, [](Program& p) { FrameMenu(p); }, true},
      {"frames viewed and searched", {"n", "c", "k", "p", Esc}, [](Program& p) { FrameMenu(p); }, false},
  };
  for (const Case& c : cases) {
    TestProgram t;
    FillStore(t.p.store, 20);
    t.WriteFile("RACE.BRD", "2,hello\r\n-1,end\r\n");
    for (const std::string& key : c.keys) t.Key(key);
    c.operation(t.p);
    EXPECT_EQ(t.p.store.UnsavedChanges(), c.changes) << c.name;
    EXPECT_TRUE(t.console.keys.empty()) << c.name;
  }
}

// TRIP.DEM loaded: a leading mode, 30 frames, a mode before frame 12 and a
// trailing one.
struct TripLoaded : TestProgram {
  std::string loaded = Demo({ModeRecord(ModeSize::Long, Joint::Byte), Frames(11, "\x46"), ModeRecord(ModeSize::Short),
                             Frames(19), ModeRecord(ModeSize::Short, Joint::None, 0x33)});
  TripLoaded() {
    WriteFile("TRIP.DEM", loaded);
    LoadDemo(p, "TRIP.DEM");
  }
  // Cut to frames 5 to 10, as a translation cuts.
  void Cut() {
    ChangeRecorder change(p.store);
    change.SetCutFrom(5);
    change.SetCutTo(10);
  }
  // What a save of the whole demo with its modes and no centring writes.
  std::string WholeSave() {
    TestProgram other;
    other.WriteFile("TRIP.DEM", loaded);
    other.p.store = p.store;
    WriteDemo(other.p, "WHOLE.DEM", SaveAnswers{true, false, false, true});
    return other.ReadFile("WHOLE.DEM");
  }
};

TEST(KeepUnsavedChanges, NothingChangedKeepsNothing) {
  TripLoaded t;
  const DirectoryFiles before = FilesIn(t.dir.path());
  EXPECT_EQ(KeepUnsavedChanges(t.p), "");
  EXPECT_EQ(FilesIn(t.dir.path()), before);
}

TEST(KeepUnsavedChanges, WritesTheWholeStoreWithTheLoadedModesOverAnOldCopy) {
  TripLoaded t;
  ASSERT_EQ(t.p.store.FrameCount(), 30);
  ASSERT_EQ(t.p.store.ModeCount(), 3);
  t.Cut();
  Change(t.p.store).Comment(2) = "Hello, a comment that centring would move";
  t.WriteFile("trip.rec", "");  // an empty copy holds no changes to keep
  EXPECT_EQ(KeepUnsavedChanges(t.p), "Unsaved changes were kept in TRIP.REC");
  EXPECT_EQ(t.DirectoryNames(), (std::vector<std::string>{"TRIP.DEM", "trip.rec"}));
  EXPECT_EQ(t.ReadFile("TRIP.DEM"), t.loaded);
  const std::string copy = t.ReadFile("trip.rec");
  EXPECT_EQ(copy, t.WholeSave());
  EXPECT_EQ(LoadedFrames(copy), 30);
  EXPECT_NE(copy.find(std::string("\x84") + "Hello,"), std::string::npos);
  // The run's own store keeps its cuts.
  EXPECT_EQ(t.p.store.CutFrom(), 5);
  EXPECT_EQ(t.p.store.CutTo(), 10);
}

TEST(KeepUnsavedChanges, ADemoWithoutModesNeedsNoSource) {
  TestProgram t;
  FillStore(t.p.store, 4, "RACE.DEM");
  Change(t.p.store).Comment(4) = "end";
  EXPECT_EQ(KeepUnsavedChanges(t.p), "Unsaved changes were kept in RACE.REC");
  EXPECT_EQ(LoadedFrames(t.ReadFile("RACE.REC")), 4);
}

// A frame that no save may write (a key series holding 132) is kept all the
// same: the copy is a rescue, and its line says it will not read back.
TEST(KeepUnsavedChanges, ACopyThatWillNotReadBackIsWrittenAndSaysSo) {
  TestProgram t;
  FillStore(t.p.store, 6, "RACE.DEM");
  Change(t.p.store).Keys(3) = KeyBytes({70, 132, 80});
  EXPECT_EQ(KeepUnsavedChanges(t.p),
            "Unsaved changes were kept in RACE.REC, a rescue that will not read back whole: "
            "Frame 3 has key code 132");
  EXPECT_TRUE(t.FileExists("RACE.REC"));
}

// The copy a store with one changed comment writes, whatever stands beside it.
std::string CopyOf(const FrameStore& store) {
  TestProgram other;
  other.p.store = store;
  KeepUnsavedChanges(other.p);
  return other.ReadFile(RecoveryName(store.DemoName()));
}

// A copy where an older one stands: the older one is given a second name,
// a demo the load menu loads, when it holds changes the new one would
// lose; one that holds the new copy's very bytes, or nothing, is replaced.
TEST(KeepUnsavedChanges, AnOlderCopyWithOtherChangesIsKeptUnderASecondName) {
  const std::string older = "the changes of an earlier run";
  const std::string same = "(the new copy's bytes)";
  struct Case {
    const char* name;
    std::string demo;
    DirectoryFiles before, after;  // same stands for the new copy's bytes
    std::string words;             // after "Unsaved changes were kept in NAME.REC"
  };
  const Case cases[] = {
      {"other changes", "RACE.DEM", {{"RACE.REC", older}}, {{"RACE.REC", same}, {"RACE-1.DEM", older}},
       "; the older copy is now RACE-1.DEM"},
      {"second names taken in any case", "RACE.DEM",
       {{"RACE.REC", older}, {"RACE-1.DEM", "mine"}, {"race-2.dem", "mine too"}},
       {{"RACE.REC", same}, {"RACE-1.DEM", "mine"}, {"race-2.dem", "mine too"}, {"RACE-3.DEM", older}},
       "; the older copy is now RACE-3.DEM"},
      {"the same bytes", "RACE.DEM", {{"race.rec", same}}, {{"race.rec", same}}, ""},
      {"a name of 8 characters", "CLIMBING.DEM", {{"CLIMBING.REC", older}},
       {{"CLIMBING.REC", same}, {"CLIMBI-1.DEM", older}}, "; the older copy is now CLIMBI-1.DEM"},
      {"a name in lower case", "climb.dem", {{"climb.rec", older}}, {{"climb.rec", same}, {"climb-1.dem", older}},
       "; the older copy is now climb-1.dem"},
      {"a long name from the command line", "my long trip.dem", {{"my long trip.rec", older}},
       {{"my long trip.rec", same}, {"my long trip-1.dem", older}},
       "; the older copy is now my long trip-1.dem"},
  };
  for (const Case& c : cases) {
    TestProgram t;
    FillStore(t.p.store, 4, c.demo);
    Change(t.p.store).Comment(4) = "end";
    const std::string copy = CopyOf(t.p.store);
    const auto bytes = [&](const std::string& text) { return text == same ? copy : text; };
    for (const auto& [name, text] : c.before) t.WriteFile(name, bytes(text));
    EXPECT_EQ(KeepUnsavedChanges(t.p), "Unsaved changes were kept in " + RecoveryName(c.demo) + c.words) << c.name;
    DirectoryFiles expected;
    for (const auto& [name, text] : c.after) expected[name] = bytes(text);
    EXPECT_EQ(FilesIn(t.dir.path()), expected) << c.name;
  }
}

// A run on the copy itself (korvane TRIP.REC) carries its changes on: the
// copy as this run loaded it is replaced; changed on disk since, it is kept.
TEST(KeepUnsavedChanges, TheCopyThisRunLoadedIsReplacedUnlessItChangedSince) {
  const std::string loaded = TripLoaded().loaded;
  for (const bool changedSince : {false, true}) {
    TestProgram onCopy;
    onCopy.WriteFile("TRIP.REC", loaded);
    LoadDemo(onCopy.p, "TRIP.REC");
    Change(onCopy.p.store).Comment(2) = "more";
    if (changedSince) onCopy.WriteFile("TRIP.REC", loaded + "changed");
    const std::string line = KeepUnsavedChanges(onCopy.p);
    EXPECT_EQ(LoadedFrames(onCopy.ReadFile("TRIP.REC")), 30);
    EXPECT_NE(onCopy.ReadFile("TRIP.REC").find("more"), std::string::npos);
    if (changedSince) {
      EXPECT_EQ(line, "Unsaved changes were kept in TRIP.REC; the older copy is now TRIP-1.DEM");
      EXPECT_EQ(onCopy.ReadFile("TRIP-1.DEM"), loaded + "changed");
    } else {
      EXPECT_EQ(line, "Unsaved changes were kept in TRIP.REC");
      EXPECT_EQ(onCopy.DirectoryNames(), std::vector<std::string>{"TRIP.REC"});
    }
  }
}

TEST(KeepUnsavedChanges, ACopyThatCannotBeWrittenSaysWhyAndTouchesNoFile) {
  // A directory stands where the copy would go.
  TripLoaded taken;
  taken.Cut();
  std::filesystem::create_directory(taken.dir.path() / "TRIP.REC");
  EXPECT_EQ(KeepUnsavedChanges(taken.p),
            "Unsaved changes could not be kept in TRIP.REC: path/file access error (error code 75)");
  EXPECT_EQ(taken.DirectoryNames(), (std::vector<std::string>{"TRIP.DEM", "TRIP.REC"}));
  EXPECT_EQ(taken.ReadFile("TRIP.DEM"), taken.loaded);
  EXPECT_TRUE(std::filesystem::is_empty(taken.dir.path() / "TRIP.REC"));

  // A full disk: in a child process whose files may not grow past 1000 bytes.
  TripLoaded full;
  full.Cut();
  full.WriteFile("trip.rec", "an older copy");  // set aside, and given its own name back
  const DirectoryFiles before = FilesIn(full.dir.path());
  auto keepWithSmallFiles = [&] {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{1000, 1000};
    setrlimit(RLIMIT_FSIZE, &limit);
    const bool told =
        KeepUnsavedChanges(full.p) == "Unsaved changes could not be kept in TRIP.REC: disk full (error code 61)";
    _exit(told ? 0 : 1);
  };
  EXPECT_EXIT(keepWithSmallFiles(), testing::ExitedWithCode(0), "");
  EXPECT_EQ(FilesIn(full.dir.path()), before);
}

}  // namespace
}  // namespace korvane::test
