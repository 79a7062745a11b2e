// The save menu, its questions and the bytes a save writes.
#include "editor/demo/load_demo.h"
#include "editor/demo/save_menu.h"
#include "editor/shell/error_report.h"
#include "format/mode_update.h"
#include "format/record_coding.h"
#include "format/save_mark.h"
#include "support/demo_builder.h"
#include "support/frame_fixture.h"
#include "support/test_program.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

namespace korvane::test {
namespace {

std::string Le16(int value) { return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)}; }

std::string Le32(std::int32_t value) {
  auto u = static_cast<std::uint32_t>(value);
  return {static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF), static_cast<char>((u >> 16) & 0xFF),
          static_cast<char>(u >> 24)};
}

std::string Codes(std::initializer_list<int> codes) {
  std::string bytes;
  for (int c : codes) bytes += static_cast<char>(c);
  return bytes;
}

std::string StateBlock(int marker, std::int32_t x, std::int32_t y, std::int32_t z, int pitch, int bank, int heading) {
  return Codes({marker, 130}) + Le32(x) + Le32(y) + Le32(z) + Le16(pitch) + Le16(bank) + Le16(heading);
}

// Frame i of the test demos sits at positions i, 830 i and -i from the
// centre, pitch 90, bank 45, heading 180 degrees; as written that is:
std::string Encoded(int i, int marker = 128, int bank = 8192) {
  return StateBlock(marker, i * 65536, i * 65536, -i * 65536, 16384, bank, 32768);
}

FrameRecord Record(int i) {
  FrameRecord r;
  r.PosX = static_cast<float>(16384 + i);
  r.PosY = static_cast<float>(830 * i);
  r.PosZ = static_cast<float>(16384 - i);
  r.Pitch = 90;
  r.Bank = 45;
  r.Heading = 180;
  r.Seconds = 1;
  return r;
}

std::string Marked(std::string record, bool motion = false) {
  PutSaveMark(record, SaveMarkBase, motion ? SaveMark::Motion : SaveMark::Plain);
  return record;
}

std::string WithComment(const std::string& record, const std::string& text, const std::string& keys = "") {
  return record + Codes({132}) + text + Codes({0}) + keys;
}

// A mode block of 519 or 527 bytes: 138 and a body that differs per seed.
std::string ModeBlock(std::size_t size, int seed) {
  std::string block(size, '\0');
  block[0] = static_cast<char>(138);
  for (std::size_t i = 1; i < size; ++i) block[i] = static_cast<char>((i * 13 + seed * 31) % 128);
  return block;
}

// A loaded demo as the loader leaves it: the source file SRC.DEM built
// record by record, and the frame store loaded to match, first without a
// source, then again once the source is written.
struct Demo {
  TestProgram t;
  FrameStore& store = t.p.store;
  std::string source;
  std::vector<FrameRecord> records;
  std::vector<ModeEntry> modes;

  explicit Demo(int frames) {
    for (int i = 1; i <= frames; ++i) records.push_back(Record(i));
    Load();
  }
  // Appends bytes to the source; returns their file position.
  std::int32_t Place(const std::string& bytes) {
    const auto position = static_cast<std::int32_t>(source.size() + 1);
    source += bytes;
    return position;
  }
  void Frame(int i) { records[static_cast<std::size_t>(i - 1)].FilePos = Place(Encoded(i)); }
  void Mode(int kind, int frame, const std::string& bytes, int length) {
    modes.push_back(ModeEntry{static_cast<std::int16_t>(kind), static_cast<std::int16_t>(frame),
                              static_cast<std::int16_t>(length), Place(bytes)});
  }
  // The frames and the modes before them, in file order, as the load takes them.
  void Load() {
    store = FrameStore();
    store.StartLoad("SRC.DEM", Bytes(source), static_cast<std::int64_t>(source.size()));
    const auto frames = static_cast<int>(records.size());
    for (int i = 1; i <= frames + 1; ++i) {
      for (const ModeEntry& mode : modes)
        if (mode.Frame == i) store.EnterMode(mode.Kind, mode.Length, mode.FilePos, i > frames);
      if (i <= frames) store.TakeFrame(records[static_cast<std::size_t>(i - 1)], "", "", SaveMark::None);
    }
    store.FinishLoad();
  }
  void WriteSource() {
    t.WriteFile("SRC.DEM", source);
    Load();
  }
  // A panel entry, as the translator adds one.
  void PanelEntry(const ModeEntry& entry) {
    ChangeRecorder change(store);
    change.Mode(change.AddMode()) = entry;
    change.SetModesEdited();
  }
  void Cut(int from, int to) {
    ChangeRecorder change(store);
    change.SetCutFrom(static_cast<std::int16_t>(from));
    change.SetCutTo(static_cast<std::int16_t>(to));
  }
  std::string Save(const SaveAnswers& answers) {
    WriteDemo(t.p, "OUT.DEM", answers);
    return t.ReadFile("OUT.DEM");
  }
};

const std::string LongMode = ModeBlock(527, 1), JointMode = ModeBlock(519, 2), MiddleMode = ModeBlock(519, 3),
                  TrailMode = ModeBlock(527, 4);

// Twelve frames: a long mode with joint byte before frame 1, a short mode
// before frame 7 whose frame begins with 139, a short mode before frame 11
// and a long mode after the last frame.
struct SmallDemo : Demo {
  SmallDemo() : Demo(12) {
    Mode(41, 1, LongMode + Codes({139}), 528);
    for (int i = 1; i <= 6; ++i) Frame(i);
    Mode(32, 7, JointMode, 520);
    records[6].FilePos = Place(Codes({139}) + Encoded(7).substr(1));
    for (int i = 8; i <= 10; ++i) Frame(i);
    Mode(30, 11, MiddleMode, 519);
    for (int i = 11; i <= 12; ++i) Frame(i);
    Mode(40, 13, TrailMode, 527);
    WriteSource();

    Change(store).Comment(3) = "far";
    Change(store).Comment(5) = "Hello";
    Change(store).Keys(5) = Codes({16, 73});
    Change(store).Keys(6) = Codes({0, 131, 200});
    Change(store).Record(8).Seconds = 5;
    Change(store).Record(9).Bank = -10;
    Change(store).Comment(10) = "#12";
  }
};

TEST(WriteDemo, CutsFiveToTenWithModesAndCentring) {
  SmallDemo d;
  d.Cut(5, 10);
  const std::string out = d.Save({true, true, false});
  // Only the mode before frame 7 lies in the cut; its block keeps the 139
  // that began frame 7, and frame 7 itself is written with 128.
  const std::string expected = WithComment(Encoded(5), std::string(35, ' ') + "Hello", Codes({16, 73})) +
                               Encoded(6) + Codes({0, 131, 200}) + JointMode + Codes({139}) + Encoded(7) +
                               Encoded(8, 129) + Encoded(9, 128, 63716) + WithComment(Encoded(10), "#12");
  EXPECT_EQ(out, expected);
  const std::size_t mode = 2 * 20 + 2 + 35 + 5 + 2 + 3;
  EXPECT_EQ(ProbeKind(static_cast<std::uint8_t>(out[mode + 519]), static_cast<std::uint8_t>(out[mode + 520]), BlockForm::Short),
            31);
  EXPECT_FALSE(d.t.FileExists("fs4.dem"));
  // The progress line before the first frame and once per written frame.
  EXPECT_EQ(d.t.console.updates, 7);
  EXPECT_EQ(d.t.Text(10, 6, 17), " Writing OUT.DEM ");
  EXPECT_EQ(d.t.Text(12, 29, 12), " Frame:  10 ");
  EXPECT_EQ(d.t.Text(18, 10, 18), " Memory Status... ");
  // The writing names itself again after every box it draws: a file fault
  // of the save is reported in its own module.
  EXPECT_EQ(d.t.p.shell.ModuleName, "SaveDemo module");
}

TEST(WriteDemo, WholeDemoWithEveryModeAndTheTrailingOne) {
  SmallDemo d;
  const std::string out = d.Save({true, false, false});
  std::string expected = LongMode + Codes({139}) + Marked(Encoded(1)) + Encoded(2) + WithComment(Encoded(3), "far") +
                         Encoded(4) + WithComment(Encoded(5), "Hello", Codes({16, 73})) + Encoded(6) +
                         Codes({0, 131, 200}) + JointMode + Codes({139}) + Encoded(7) + Encoded(8, 129) +
                         Encoded(9, 128, 63716) + WithComment(Encoded(10), "#12") + MiddleMode +
                         Marked(Encoded(11)) + Encoded(12) + TrailMode;
  EXPECT_EQ(out, expected);
}

TEST(WriteDemo, WithoutModesTheSourceIsNotRead) {
  SmallDemo d;
  d.t.RemoveFile("SRC.DEM");
  d.Cut(11, d.store.CutTo());
  EXPECT_EQ(d.Save({false, false, false}), Marked(Encoded(11)) + Encoded(12));
}

TEST(WriteDemo, CentringBlanks) {
  struct Case {
    std::string comment;
    std::size_t blanks;
  };
  const std::vector<Case> cases{{"0123456789", 32}, {"#12", 0},          {"#1234", 0},
                                {"#12345", 34},     {std::string(74, 'a'), 0}, {std::string(75, 'b'), 0},
                                {std::string(76, 'c'), 0}, {std::string(100, 'd'), 0}, {"odd", 36}};
  for (bool centre : {true, false}) {
    Demo d(static_cast<int>(cases.size()) + 1);
    std::string expected = Marked(Encoded(1));
    for (std::size_t k = 0; k < cases.size(); ++k) {
      const int frame = static_cast<int>(k) + 2;
      Change(d.store).Comment(frame) = cases[k].comment;
      expected += WithComment(Encoded(frame), std::string(centre ? cases[k].blanks : 0, ' ') + cases[k].comment);
    }
    EXPECT_EQ(d.Save({false, centre, false}), expected) << "centre " << centre;
  }
}

TEST(WriteDemo, SaveMarkOnFramesOneElevenTwentyOneOfTheStore) {
  for (bool motion : {false, true}) {
    for (int cutFrom : {1, 5}) {
      SCOPED_TRACE(testing::Message() << "motion " << motion << ", cut from " << cutFrom);
      Demo d(22);
      if (motion) Change(d.store).SetMotionTranslated();
      d.Cut(cutFrom, d.store.CutTo());
      // A pitch of 1 degree (182) shows that the mark keeps the high bits.
      for (int i = 1; i <= 22; ++i) Change(d.store).Record(i).Pitch = 1;
      const std::string out = d.Save({false, false, false});
      ASSERT_EQ(out.size(), static_cast<std::size_t>(20 * (23 - cutFrom)));
      for (int i = cutFrom; i <= 22; ++i) {
        const std::string record = out.substr(static_cast<std::size_t>(20 * (i - cutFrom)), 20);
        const std::string plain = StateBlock(128, i * 65536, i * 65536, -i * 65536, 182, 8192, 32768);
        const bool marked = i == 1 || i == 11 || i == 21;
        EXPECT_EQ(record, marked ? Marked(plain, motion) : plain) << "frame " << i;
        const SaveMark seen = RecogniseSaveMark(record, SaveMarkBase);
        EXPECT_EQ(seen, marked ? (motion ? SaveMark::Motion : SaveMark::Plain) : SaveMark::None) << "frame " << i;
      }
    }
  }
}

TEST(WriteDemo, PanelCopiesCarryTheirStateToTheNext) {
  // The first mode shows 10:00:00 and level 1000; panel on before frame 3,
  // off before frame 5; frames 1 to 3 hold the key that adds 512.
  std::string first = ModeBlock(527, 5) + Codes({139});
  first[219] = 10, first[220] = 0, first[221] = 0;
  first[479] = static_cast<char>(1000 & 0xFF), first[480] = static_cast<char>(1000 >> 8);
  first[63] = 1, first[191] = 0, first[512] = 32, first[513] = static_cast<char>(255), first[514] = 0;
  auto updated = [&](int seconds, int level, bool on) {
    std::string block = first;
    block[61] = static_cast<char>(on ? 3 : 140), block[62] = static_cast<char>(on ? 12 : 22);
    block[336] = static_cast<char>(on ? 125 : 254), block[337] = static_cast<char>(on ? 13 : 23);
    block[221] = static_cast<char>(seconds);
    block[479] = static_cast<char>(level & 0xFF), block[480] = static_cast<char>(level >> 8);
    return block;
  };
  // The second copy starts from the first's 10:00:03 and 1512.
  const std::string on = updated(3, 1512, true), off = updated(6, 2536, false);

  for (int cutFrom : {1, 4}) {
    SCOPED_TRACE(testing::Message() << "cut from " << cutFrom);
    Demo d(6);
    d.Mode(41, 1, first, 528);
    for (int i = 1; i <= 6; ++i) d.Frame(i);
    d.WriteSource();
    d.PanelEntry(ModeEntry{241, 3, 528, 1});
    d.PanelEntry(ModeEntry{141, 5, 528, 1});
    for (int i = 1; i <= 3; ++i) Change(d.store).Keys(i) = Codes({73});
    d.Cut(cutFrom, d.store.CutTo());
    const std::string keyed = Codes({73});
    const std::string expected =
        cutFrom == 1 ? first + Marked(Encoded(1)) + keyed + Encoded(2) + keyed + on + Encoded(3) + keyed + Encoded(4) +
                           off + Encoded(5) + Encoded(6)
                     : Encoded(4) + off + Encoded(5) + Encoded(6);
    EXPECT_EQ(d.Save({true, false, false}), expected);
  }
}

TEST(WriteDemo, APanelCopyAddedAfterALaterModeStartsFromTheBlockBeforeIt) {
  // The first mode shows 10:00:00 and level 1000; a loaded short mode
  // stands before frame 6; the panel entry before frame 3 comes after it in
  // the table. It starts from the first mode, the block written before it.
  std::string first = ModeBlock(527, 7) + Codes({139});
  first[219] = 10, first[220] = 0, first[221] = 0;
  first[479] = static_cast<char>(1000 & 0xFF), first[480] = static_cast<char>(1000 >> 8);
  Demo d(8);
  d.Mode(41, 1, first, 528);
  for (int i = 1; i <= 5; ++i) d.Frame(i);
  d.Mode(30, 6, MiddleMode, 519);
  for (int i = 6; i <= 8; ++i) d.Frame(i);
  d.WriteSource();
  d.PanelEntry(ModeEntry{241, 3, 528, 1});
  for (int i = 1; i <= 8; ++i) Change(d.store).Keys(i) = Codes({73});
  const std::string out = d.Save({true, false, false});
  const std::size_t panel = 528 + 2 * 21;
  // The clock on by frames 1 to 3, the keys of frame 1 replayed.
  EXPECT_EQ(out.substr(panel + 219, 3), std::string("\x0A\x00\x03", 3));
  EXPECT_EQ(out.substr(panel + 479, 2), Le16(1512));
  EXPECT_EQ(out.substr(panel + 528, 21), Encoded(3) + Codes({73}));
  EXPECT_EQ(out.substr(2 * 528 + 5 * 21, 519), MiddleMode);
}

TEST(WriteDemo, PositionsPastTheFileRangeAreWrittenAsTheLargestOfTheirSign) {
  Demo d(2);
  FrameRecord& r = Change(d.store).Record(2);
  r.PosX = 16384.0f + 32768.0f;  // exactly 2^31 / 65536 past the centre: one past the top
  r.PosY = -1e12f;
  r.PosZ = 1e30f;
  const std::string out = d.Save({false, false, false});
  EXPECT_EQ(out.substr(20), StateBlock(128, 2147483647, -2147483647 - 1, 2147483647, 16384, 8192, 32768));
}

TEST(WriteDemo, TrailingModeIsTheLoadedOneEvenAfterAddedPanelEntries) {
  Demo d(3);
  const std::string first = ModeBlock(527, 6) + Codes({139});
  d.Mode(41, 1, first, 528);
  for (int i = 1; i <= 3; ++i) d.Frame(i);
  d.Mode(30, 4, TrailMode.substr(0, 519), 519);
  d.WriteSource();
  d.PanelEntry(ModeEntry{241, 2, 528, 1});
  const std::string out = d.Save({true, false, false});
  ASSERT_EQ(out.size(), 528u + 20 + 20 + 528 + 20 + 519);
  EXPECT_EQ(out.substr(0, 548), first + Marked(Encoded(1)));
  EXPECT_EQ(out.substr(out.size() - 539), Encoded(3) + TrailMode.substr(0, 519));
}

TEST(WriteDemo, ImproperCutsSaveTheWholeDemoAfterAnyKey) {
  for (int frames : {4, 1}) {
    Demo d(frames);
    d.Cut(frames == 4 ? 3 : 1, frames == 4 ? 2 : 1);
    d.t.Key(ExtendedKey(72));  // the box names no key; an arrow will do
    std::string expected = Marked(Encoded(1));
    for (int i = 2; i <= frames; ++i) expected += Encoded(i);
    EXPECT_EQ(d.Save({false, false, false}), expected);
    EXPECT_TRUE(d.t.console.keys.empty());
    EXPECT_EQ(d.t.speaker.tones.front(), std::make_pair(2000.0, 0.5));
  }
}

// The save menu, driven by keys.

struct MenuDemo : SmallDemo {
  std::string outputName;
  std::string Old = "old bytes of the output";
  MenuDemo() {
    t.WriteFile("OUT.DEM", Old);
  }
  ProgramEnded SaveToEnd() {
    try {
      SaveDemo(t.p, outputName);
    } catch (const ProgramEnded& ended) {
      return ended;
    }
    ADD_FAILURE() << "SaveDemo returned";
    return {};
  }
};

TEST(SaveDemo, MenuBarAndEscWritesNothing) {
  MenuDemo d;
  d.t.Type("L");
  d.t.Key(Esc);
  SaveDemo(d.t.p, d.outputName);
  EXPECT_EQ(d.t.Text(1, 5, 9), "SAVE Menu");
  EXPECT_EQ(d.t.Text(2, 10, 60), " (S)elect output file, (L)ist demo's or <esc> for main menu ");
  const std::string info = "SRC.DEM    12/" + std::to_string(d.source.size());
  EXPECT_EQ(d.t.Text(3, 79 - static_cast<int>(info.size()), static_cast<int>(info.size())), info);
  EXPECT_EQ(d.t.p.shell.LastMenuKey, " 27");
  EXPECT_NE(d.t.Row(5).find("OUT     .DEM"), std::string::npos);  // the listing stays below the bar
  EXPECT_EQ(d.t.DirectoryNames(), (std::vector<std::string>{"OUT.DEM", "SRC.DEM"}));
  EXPECT_EQ(d.t.ReadFile("OUT.DEM"), d.Old);
}

TEST(SaveDemo, RefusedNamesShowTheMenuAgainWithoutAMessage) {
  MenuDemo d;
  for (const std::string name : {"src", "Src.xyz", "bad*name", "toolongname", ""}) {
    d.t.Type("s");
    d.t.TypeLine(name);
  }
  d.t.Key(Esc);
  SaveDemo(d.t.p, d.outputName);
  for (const auto& tone : d.t.speaker.tones) EXPECT_NE(tone.first, 2000.0);  // no question, no warning
  EXPECT_EQ(d.t.DirectoryNames(), (std::vector<std::string>{"OUT.DEM", "SRC.DEM"}));
}

TEST(SaveDemo, EscAtTheNamePromptGoesBackToTheSaveMenu) {
  MenuDemo d;
  d.t.Type("sout");
  d.t.Key(Esc);
  d.t.Key(Esc);
  SaveDemo(d.t.p, d.outputName);
  EXPECT_EQ(d.t.p.shell.LastMenuTitle, "SAVE Menu");
  EXPECT_EQ(d.t.p.shell.LastMenuKey, " 27");
  for (const auto& tone : d.t.speaker.tones) EXPECT_NE(tone.first, 2000.0);  // no question, no warning
  EXPECT_EQ(d.t.ReadFile("OUT.DEM"), d.Old);
}

// The output may not be the loaded demo's file, which the two names find
// as every name is found: the exact one first. A demo loaded as climb.dem
// may be saved as CLIMB.DEM where that is another file.
TEST(SaveDemo, TheLoadedDemoIsRefusedByTheFileItsNameFinds) {
  struct Case {
    const char* loaded;
    std::vector<std::string> files;
    bool refused;
  };
  const Case cases[] = {
      {"climb.dem", {"climb.dem"}, true},
      {"CLIMB.DEM", {"climb.dem"}, true},
      {"climb.dem", {"CLIMB.DEM", "climb.dem"}, false},
      {"CLIMB.DEM", {"CLIMB.DEM", "climb.dem"}, true},
  };
  for (const Case& c : cases) {
    const std::string trace = std::string(c.loaded) + (c.files.size() > 1 ? " beside another" : "");
    TestProgram t;
    for (const std::string& name : c.files) t.WriteFile(name, Frames(3));
    LoadDemo(t.p, c.loaded);
    t.Type("s");
    t.TypeLine("climb");
    std::string outputName;
    if (c.refused) {
      t.Key(Esc);
      SaveDemo(t.p, outputName);
      for (const auto& tone : t.speaker.tones) EXPECT_NE(tone.first, 2000.0) << trace;  // no question
    } else {
      t.Type("yyny");  // overwrite, no centring, no startup copy, proceed
      EXPECT_THROW(SaveDemo(t.p, outputName), ProgramEnded) << trace;
      EXPECT_NE(t.ReadFile("CLIMB.DEM"), Frames(3)) << trace;
    }
    // The loaded demo, and every file but a written output, as they were.
    for (const std::string& name : c.files) {
      if (name != "CLIMB.DEM" || c.refused) {
        EXPECT_EQ(t.ReadFile(name), Frames(3)) << trace << " " << name;
      }
    }
  }
}

TEST(SaveDemo, OverwriteNoLeavesTheFileAndClearsTheArea) {
  MenuDemo d;
  d.t.Type("s");
  d.t.TypeLine("out");
  d.t.Type("n");
  d.t.Key(Esc);
  SaveDemo(d.t.p, d.outputName);
  EXPECT_EQ(d.t.ReadFile("OUT.DEM"), d.Old);
  for (int row = 4; row <= 25; ++row) EXPECT_EQ(d.t.Row(row), std::string(80, ' ')) << row;
}

TEST(SaveDemo, QuestionsAtTheirRows) {
  struct Case {
    const char* name;
    bool existing;
    int modeCount;
    bool modesEdited;
    std::vector<std::string> questions;
  };
  const std::vector<Case> cases{
      {"existing file with modes", true, 4, false,
       {"Overwrite OUT.DEM? (Y/N)", "Save OUT.DEM with modes? (Y/N)", "Messages centered? (Y/N)",
        "Save as startup demo? (Y/N)", "Proceed? (Y/N)"}},
      {"new file with edited modes", false, 4, true,
       {"Messages centered? (Y/N)", "Save as startup demo? (Y/N)", "Proceed? (Y/N)"}},
      {"new file without modes", false, 0, false,
       {"Messages centered? (Y/N)", "Save as startup demo? (Y/N)", "Proceed? (Y/N)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MenuDemo d;
    if (!c.existing) d.t.RemoveFile("OUT.DEM");
    if (c.modeCount == 0) FillStore(d.store = FrameStore(), 12, "SRC.DEM");
    if (c.modesEdited) Change(d.store).SetModesEdited();
    d.t.Type("s");
    d.t.TypeLine("out");
    for (std::size_t k = 0; k + 1 < c.questions.size(); ++k) d.t.Type("y");
    d.t.Type("n");  // do not proceed: the questions stay on screen
    d.t.Key(Esc);
    SaveDemo(d.t.p, d.outputName);
    for (std::size_t k = 0; k < c.questions.size(); ++k) {
      const int row = 7 + 2 * static_cast<int>(k);
      const std::string& q = c.questions[k];
      EXPECT_EQ(d.t.Text(row, 70 - static_cast<int>(q.size()), static_cast<int>(q.size()) + 2),
                q + (k + 1 < c.questions.size() ? " Y" : " N"));
      EXPECT_EQ(d.t.p.screen.At(row, 1).bg, 0);
    }
    EXPECT_EQ(d.t.Row(8 + 2 * static_cast<int>(c.questions.size())), std::string(80, ' '));
    EXPECT_EQ(d.t.DirectoryNames().size(), c.existing ? 2u : 1u);
  }
}

TEST(SaveDemo, CompletedSaveWithStartupCopyEndsTheRun) {
  MenuDemo d;
  d.t.WriteFile("fs4.dem", "old startup demo");
  d.t.Type("s");
  d.t.TypeLine("out");
  d.t.Type("yyyyy");  // overwrite, modes, centred, startup copy, proceed
  const ProgramEnded ended = d.SaveToEnd();
  EXPECT_EQ(ended.status, 0);
  EXPECT_EQ(d.t.Text(1, 1, 30), "KORVANE v 1.0: successful exit");
  const std::string out = d.t.ReadFile("OUT.DEM");
  EXPECT_EQ(out.substr(0, 528), LongMode + Codes({139}));
  EXPECT_EQ(out.substr(out.size() - 527), TrailMode);
  EXPECT_EQ(d.t.ReadFile("fs4.dem"), out);
  EXPECT_EQ(d.t.DirectoryNames(), (std::vector<std::string>{"OUT.DEM", "SRC.DEM", "fs4.dem"}));
}

// The mode records come from the bytes the load read: a source demo that
// was rebuilt or removed since then changes nothing in what is saved.
TEST(SaveDemo, SourceChangedOrRemovedSinceTheLoadSavesTheDemoAsLoaded) {
  std::string asLoaded;
  {
    MenuDemo d;
    d.t.Type("s");
    d.t.TypeLine("out");
    d.t.Type("yynyy");  // overwrite, modes, not centred, startup copy, proceed
    d.SaveToEnd();
    asLoaded = d.t.ReadFile("OUT.DEM");
  }
  ASSERT_EQ(asLoaded.substr(0, 528), LongMode + Codes({139}));
  const std::vector<std::function<void(TestProgram&)>> changes = {
      [](TestProgram& t) { t.WriteFile("SRC.DEM", std::string(3000, '\x8A')); },
      [](TestProgram& t) { t.WriteFile("SRC.DEM", "\x80\x82"); },
      [](TestProgram& t) { t.RemoveFile("SRC.DEM"); },
  };
  for (std::size_t k = 0; k < changes.size(); ++k) {
    SCOPED_TRACE(k);
    MenuDemo d;
    changes[k](d.t);
    d.t.Type("s");
    d.t.TypeLine("out");
    d.t.Type("yynyy");
    EXPECT_EQ(d.SaveToEnd().status, 0);
    EXPECT_EQ(d.t.ReadFile("OUT.DEM"), asLoaded);
    EXPECT_EQ(d.t.ReadFile("fs4.dem"), asLoaded);
  }
}

// An output named fs4 in any letter case is the startup demo itself: with
// the startup copy, one fs4.dem is written, whether or not it exists yet.
TEST(SaveDemo, OutputNamedFs4WithTheStartupCopyIsOneFile) {
  for (bool existing : {false, true}) {
    SCOPED_TRACE(existing ? "over the old startup demo" : "a new startup demo");
    MenuDemo d;
    if (existing) d.t.WriteFile("fs4.dem", "old startup demo");
    d.t.Type("s");
    d.t.TypeLine("Fs4");
    d.t.Type(existing ? "yynyy" : "ynyy");  // (overwrite,) modes, not centred, startup copy, proceed
    EXPECT_EQ(d.SaveToEnd().status, 0);
    EXPECT_EQ(d.t.DirectoryNames(), (std::vector<std::string>{"OUT.DEM", "SRC.DEM", "fs4.dem"}));
    EXPECT_EQ(d.t.ReadFile("fs4.dem").substr(0, 529), LongMode + Codes({139}) + Codes({128}));
  }
}

// Both targets are checked before the first byte: a startup demo or an
// output that may not be replaced ends the save with every old file as it
// was and no temporary left.
TEST(SaveDemo, TargetsThatMayNotBeReplacedFailBeforeAnythingIsWritten) {
  struct Case {
    const char* what;
    std::function<void(TestProgram&)> make;
    int code;
  };
  const Case cases[] = {
      {"write-protected output", [](TestProgram& t) { chmod((t.dir.path() / "OUT.DEM").c_str(), 0444); }, 70},
      {"write-protected startup demo",
       [](TestProgram& t) {
         t.WriteFile("fs4.dem", "old startup demo");
         chmod((t.dir.path() / "fs4.dem").c_str(), 0444);
       },
       70},
      {"startup demo that is a directory",
       [](TestProgram& t) { std::filesystem::create_directory(t.dir.path() / "fs4.dem"); }, 75},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MenuDemo d;
    c.make(d.t);
    const std::vector<std::string> before = d.t.DirectoryNames();
    const bool startupDemo = d.t.FileExists("fs4.dem") && !std::filesystem::is_directory(d.t.dir.path() / "fs4.dem");
    d.t.Type("s");
    d.t.TypeLine("out");
    d.t.Type("yynyy");  // overwrite, modes, not centred, startup copy, proceed
    EXPECT_EQ(ErrorCodeOf([&] { SaveDemo(d.t.p, d.outputName); }), c.code);
    EXPECT_EQ(d.t.ReadFile("OUT.DEM"), d.Old);
    if (startupDemo) {
      EXPECT_EQ(d.t.ReadFile("fs4.dem"), "old startup demo");
    }
    EXPECT_EQ(d.t.DirectoryNames(), before);
  }
}

TEST(SaveDemo, WriteFailureLeavesTheOldFilesAndNoTemporary) {
  MenuDemo d;
  d.t.WriteFile("fs4.dem", "old startup demo");
  d.t.Type("s");
  d.t.TypeLine("out");
  d.t.Type("yyyyy");
  // In a child process whose files may not grow past 1000 bytes; the save
  // needs about 2000.
  auto saveWithSmallFiles = [&] {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{1000, 1000};
    setrlimit(RLIMIT_FSIZE, &limit);
    _exit(ErrorCodeOf([&] { SaveDemo(d.t.p, d.outputName); }));
  };
  EXPECT_EXIT(saveWithSmallFiles(), testing::ExitedWithCode(61), "");
  EXPECT_EQ(d.t.ReadFile("OUT.DEM"), d.Old);
  EXPECT_EQ(d.t.ReadFile("fs4.dem"), "old startup demo");
  EXPECT_EQ(d.t.DirectoryNames(), (std::vector<std::string>{"OUT.DEM", "SRC.DEM", "fs4.dem"}));
}

}  // namespace
}  // namespace korvane::test
