// Whole roads through the editor's files: load, translate, save and load
// again, on fixtures of every mode kind and on the sample demos.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "base/numbers.h"
#include "editor/demo/load_demo.h"
#include "editor/demo/save_menu.h"
#include "editor/translate/command_passes.h"
#include "format/demo_scan.h"
#include "format/record_coding.h"
#include "format/save_mark.h"
#include "support/demo_builder.h"
#include "support/frame_fixture.h"
#include "support/test_program.h"

namespace korvane::test {
namespace {

// Whole degrees: the words of 0, 90, 180 and 270 degrees.
constexpr std::uint16_t Degrees0 = 0, Degrees90 = 16384, Degrees180 = 32768, Degrees270 = 49152;

// A mode block whose clock (bytes 220-222) reads 10:00:00.
std::string ClockedMode(ModeSize size, Joint joint) {
  std::string mode = ModeRecord(size, joint, 0);
  mode[219] = 10;
  return mode;
}

// A frame as a save writes it: positions, angles in whole degrees (the
// save mark only touches bits below a degree), duration, keys and comment.
struct StoredFrame {
  float x, y, z;
  double pitch, bank, heading;
  int seconds;
  std::string keys, comment;
  bool operator==(const StoredFrame&) const = default;
  friend void PrintTo(const StoredFrame& f, std::ostream* os) {
    *os << "{" << f.x << " " << f.y << " " << f.z << " / " << f.pitch << " " << f.bank << " " << f.heading << " / "
        << f.seconds << "s keys " << f.keys.size() << " \"" << f.comment << "\"}";
  }
};

std::vector<StoredFrame> FramesOf(const FrameStore& store) {
  std::vector<StoredFrame> frames;
  for (int i = 1; i <= store.FrameCount(); ++i) {
    const FrameRecord& r = store.Record(i);
    frames.push_back({r.PosX, r.PosY, r.PosZ, RoundHalfEven(r.Pitch), RoundHalfEven(r.Bank),
                      RoundHalfEven(r.Heading), r.Seconds, store.FrameKeys(i), store.FrameComment(i)});
  }
  return frames;
}

std::vector<int> KindsOf(const FrameStore& store) {
  std::vector<int> kinds;
  for (int j = 1; j <= store.ModeCount(); ++j) kinds.push_back(store.Mode(j).Kind);
  return kinds;
}

// Loads a demo into a fresh program of the same directory.
void Reload(TestProgram& t, const std::string& name) {
  t.p.store = FrameStore();
  LoadDemo(t.p, name);
}

void Save(TestProgram& t, const std::string& name, bool withModes) {
  WriteDemo(t.p, name, SaveAnswers{withModes, false, false});
}

// A demo of twelve frames with a leading mode of the given form, a middle
// mode before frame 7 and a trailing mode.
std::string DemoWithModes(ModeSize size, Joint joint, bool thirdForm) {
  std::string frames;
  for (int i = 1; i <= 12; ++i) {
    RawFrame raw{.marker = static_cast<std::uint8_t>(i == 1 && thirdForm ? 139 : i % 4 == 0 ? 129 : 128),
                 .x = i * 65536, .y = -i * 79, .z = 3 * 65536,
                 .pitch = Degrees90, .bank = i % 2 ? Degrees180 : Degrees270, .heading = Degrees0};
    std::string part = i == 3 ? Comment("  climb out") + "\x46\x50" : i == 5 ? std::string("\x1f", 1) : "";
    frames += Frame(raw, part);
    if (i == 6) frames += ClockedMode(ModeSize::Short, Joint::Byte);
  }
  return ClockedMode(size, joint) + frames + ClockedMode(ModeSize::Long, Joint::None);
}

TEST(RoundTrip, EveryLeadingModeFormLoadsSavesAndLoadsBack) {
  struct Case {
    ModeSize size;
    Joint joint;
    bool thirdForm;
    int loadedKind, savedKind;
  };
  const Case cases[] = {
      {ModeSize::Short, Joint::None, false, 30, 30}, {ModeSize::Short, Joint::Byte, false, 31, 31},
      {ModeSize::Short, Joint::None, true, 32, 31},  {ModeSize::Long, Joint::None, false, 40, 40},
      {ModeSize::Long, Joint::Byte, false, 41, 41},  {ModeSize::Long, Joint::None, true, 42, 41},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loadedKind);
    TestProgram t;
    t.WriteFile("TRIP.DEM", DemoWithModes(c.size, c.joint, c.thirdForm));
    Reload(t, "TRIP.DEM");
    // The frame after a third-form joint starts with 139 and is skipped by
    // the search for the first frame.
    ASSERT_EQ(t.p.store.FrameCount(), c.thirdForm ? 11 : 12);
    EXPECT_EQ(KindsOf(t.p.store), (std::vector<int>{c.loadedKind, 31, 40}));
    EXPECT_TRUE(t.p.store.TrailingMode());
    const auto loaded = FramesOf(t.p.store);
    Save(t, "OUT.DEM", true);

    Reload(t, "OUT.DEM");
    EXPECT_EQ(KindsOf(t.p.store), (std::vector<int>{c.savedKind, 31, 40}));
    EXPECT_EQ(FramesOf(t.p.store), loaded);
    EXPECT_EQ(t.p.store.FrameComment(c.thirdForm ? 2 : 3), "climb out");
    EXPECT_EQ(t.p.store.PlainMarkCount(), 2);  // frames 1 and 11
    EXPECT_EQ(StatusSign(t.p.store), '-');
  }
}

TEST(RoundTrip, ASecondSaveOfASavedDemoGivesTheSameBytes) {
  std::vector<std::filesystem::path> demos;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(KORVANE_SOURCE_DIR) / "examples"))
    if (entry.path().extension() == ".DEM") demos.push_back(entry.path());
  ASSERT_FALSE(demos.empty());
  for (const auto& demo : demos) {
    SCOPED_TRACE(demo.filename().string());
    TestProgram t;
    std::filesystem::copy_file(demo, t.dir.path() / "SAMPLE.DEM");
    Reload(t, "SAMPLE.DEM");
    Save(t, "ONCE.DEM", true);
    Reload(t, "ONCE.DEM");
    Save(t, "TWICE.DEM", true);
    EXPECT_EQ(t.ReadFile("TWICE.DEM"), t.ReadFile("ONCE.DEM"));
  }
}

// What the load read is what the save writes: the demo rebuilt with other
// modes, cut short or removed after the load changes nothing in the saved
// bytes, panel copy included.
TEST(RoundTrip, ADemoChangedOnDiskAfterItsLoadIsSavedAsLoaded) {
  const std::string loaded = DemoWithModes(ModeSize::Long, Joint::Byte, false);
  const std::string rebuilt = DemoWithModes(ModeSize::Short, Joint::None, false);
  auto loadAndSave = [&](TestProgram& t, const std::function<void()>& change) {
    t.WriteFile("TRIP.DEM", loaded);
    Reload(t, "TRIP.DEM");
    Change(t.p.store).Comment(4) = "panel(on)";
    Translate(t.p);
    change();
    Save(t, "OUT.DEM", true);
    return t.ReadFile("OUT.DEM");
  };
  TestProgram unchanged;
  const std::string asLoaded = loadAndSave(unchanged, [] {});
  Reload(unchanged, "OUT.DEM");
  EXPECT_EQ(KindsOf(unchanged.p.store), (std::vector<int>{41, 41, 31, 40}));

  const std::vector<std::pair<std::string, std::function<void(TestProgram&)>>> changes = {
      {"rebuilt with other modes", [&](TestProgram& t) { t.WriteFile("TRIP.DEM", rebuilt); }},
      {"cut short", [&](TestProgram& t) { t.WriteFile("TRIP.DEM", loaded.substr(0, 600)); }},
      {"removed", [](TestProgram& t) { t.RemoveFile("TRIP.DEM"); }},
  };
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    TestProgram t;
    // A structured binding is captured by name: clang 14 takes no implicit capture of one.
    EXPECT_EQ(loadAndSave(t, [&t, &change = change] { change(t); }), asLoaded);
  }
}

TEST(RoundTrip, TranslatedRollMacroAndPanelReachTheSavedDemo) {
  TestProgram t;
  std::string frames;
  for (int i = 1; i <= 30; ++i) {
    std::string part;
    if (i == 4) part = Comment("panel(on)");
    if (i == 5) part = Comment("gear") + std::string("\x50", 1);
    if (i == 10) part = Comment("roll(left)");
    if (i == 20) part = Comment("roll(off)");
    frames += Frame({.x = i * 65536, .bank = Degrees90, .heading = Degrees180}, part);
  }
  t.WriteFile("TRIP.DEM", ClockedMode(ModeSize::Long, Joint::Byte) + frames);
  Reload(t, "TRIP.DEM");
  t.p.macros.entries[1] = {"gear", "\x47\x47"};
  t.p.macros.MacroCount = 1;
  Translate(t.p);
  EXPECT_TRUE(t.p.store.ModesEdited());
  EXPECT_TRUE(t.p.store.MotionTranslated());
  const auto translated = FramesOf(t.p.store);
  Save(t, "OUT.DEM", true);

  Reload(t, "OUT.DEM");
  EXPECT_EQ(KindsOf(t.p.store), (std::vector<int>{41, 41}));
  EXPECT_EQ(t.p.store.Mode(2).Frame, 4);
  // The panel copy: the first mode's block, panel pairs set, the clock on by
  // the three frames before it.
  const Bytes saved(t.ReadFile("OUT.DEM"));
  const std::int64_t panel = t.p.store.Mode(2).FilePos;
  EXPECT_EQ(saved.Read(panel + 61, 2), "\x03\x0C");
  EXPECT_EQ(saved.Read(panel + 336, 2), "\x7D\x0D");
  EXPECT_EQ(saved.Read(panel + 219, 3), std::string("\x0A\x00\x04", 3));
  EXPECT_EQ(t.p.store.FrameKeys(5), "\x50\x47\x47");
  for (int i : {4, 5, 10, 20}) EXPECT_EQ(t.p.store.FrameComment(i), "") << i;
  EXPECT_EQ(FramesOf(t.p.store), translated);
  EXPECT_NE(translated[14].bank, 90.0);
  EXPECT_EQ(t.p.store.MotionMarkCount(), 3);  // frames 1, 11 and 21
  EXPECT_EQ(StatusSign(t.p.store), '+');
}

}  // namespace
}  // namespace korvane::test
