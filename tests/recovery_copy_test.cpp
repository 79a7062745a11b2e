// The recovery copy: which operations count as unsaved changes, the bytes
// of NAME.REC (the whole store with the loaded modes, no centring, no cut),
// and a copy that cannot be written, which touches no file.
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
  t.WriteFile("trip.rec", "the copy of an earlier run");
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
  full.WriteFile("TRIP.REC", "an older copy");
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
