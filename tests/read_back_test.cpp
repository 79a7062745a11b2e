// The read-back check of a save: each of the loader's limits on a small
// frame store, the warning with which the save menu refuses a save, and
// random edits through load, save and load again.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>

#include "editor/demo/load_demo.h"
#include "editor/demo/save_menu.h"
#include "editor/frames/list_import.h"
#include "editor/frames/frame_edit.h"
#include "editor/shell/error_report.h"
#include "editor/translate/command_passes.h"
#include "format/read_back_check.h"
#include "format/record_coding.h"
#include "format/save_mark.h"
#include "support/demo_builder.h"
#include "support/file_bytes.h"
#include "support/frame_fixture.h"
#include "support/test_program.h"

namespace korvane::test {
namespace {

std::string Repeated(std::size_t count, int code) { return std::string(count, static_cast<char>(code)); }

std::string Fault(const std::optional<UnreadableFrame>& unreadable) {
  return unreadable ? unreadable->Message() : "reads back";
}

// Three one-second frames, saved without modes.
TEST(ReadBackCheck, EachLimitOfTheLoaderOnTheFramesOfTheSave) {
  struct Case {
    const char* name;
    std::function<void(ChangeRecorder&)> edit;
    bool centre;
    std::string fault;
  };
  const Case cases[] = {
      {"comments and keys the loader reads", [](ChangeRecorder& s) {
         s.Comment(1) = "  take off";
         s.Keys(1) = KeyBytes({0, 70, 138, 131});
         s.Comment(3) = "landing";
       }, false, "reads back"},
      {"code 132 in a comment", [](ChangeRecorder& s) { s.Comment(2) = "B\x84r"; }, false,
       "Frame 2 has code 0 or 132 in its comment"},
      {"code 0 in a comment", [](ChangeRecorder& s) { s.Comment(2) = std::string("a\0b", 3); }, false,
       "Frame 2 has code 0 or 132 in its comment"},
      {"132 in a key series", [](ChangeRecorder& s) { s.Keys(2) = KeyBytes({70, 132, 80}); }, false,
       "Frame 2 has key code 132"},
      {"148 bytes before a frame", [](ChangeRecorder& s) { s.Keys(2) = Repeated(128, 'A'); }, false, "reads back"},
      {"149 bytes before a frame", [](ChangeRecorder& s) { s.Keys(2) = Repeated(129, 'A'); }, false,
       "Frame 2 is too long to be read back"},
      {"100 bytes last", [](ChangeRecorder& s) { s.Keys(3) = Repeated(80, 'A'); }, false, "reads back"},
      {"101 bytes last", [](ChangeRecorder& s) { s.Keys(3) = Repeated(81, 'A'); }, false,
       "Frame 3 is too long to be read back"},
      {"centring blanks count: 20 + 1 + 7 + 60 + 1 + 60", [](ChangeRecorder& s) {
         s.Comment(2) = Repeated(60, 'c');
         s.Keys(2) = Repeated(60, 'k');
       }, true, "Frame 2 is too long to be read back"},
      {"the same frame uncentred", [](ChangeRecorder& s) {
         s.Comment(2) = Repeated(60, 'c');
         s.Keys(2) = Repeated(60, 'k');
       }, false, "reads back"},
      {"128, 130 in a key series", [](ChangeRecorder& s) { s.Keys(2) = KeyBytes({128, 130}); }, false,
       "Frame 2 holds codes that start a frame"},
      {"129, 130 in a comment", [](ChangeRecorder& s) { s.Comment(1) = "\x81\x82"; }, false,
       "Frame 1 holds codes that start a frame"},
      {"no pair across the comment's end", [](ChangeRecorder& s) {
         s.Comment(2) = "x\x81";
         s.Keys(2) = KeyBytes({130});
       }, false, "reads back"},
      {"138 in the last frame", [](ChangeRecorder& s) { s.Keys(3) = KeyBytes({138}); }, false,
       "Frame 3 holds code 138, which starts a mode"},
      {"keys after the last comment", [](ChangeRecorder& s) {
         s.Comment(3) = "x";
         s.Keys(3) = KeyBytes({70});
       }, false, "Frame 3 is last: keys after its comment are lost"},
      {"0 in the last keys", [](ChangeRecorder& s) { s.Keys(3) = KeyBytes({70, 0, 80}); }, false,
       "Frame 3 is last: keys after a code 0 are lost"},
      {"the cut makes frame 2 last; frame 3 is not saved", [](ChangeRecorder& s) {
         s.SetCutTo(2);
         s.Keys(2) = KeyBytes({0});
         s.Keys(3) = KeyBytes({132});
       }, false, "Frame 2 is last: keys after a code 0 are lost"},
      {"improper cuts: the whole demo", [](ChangeRecorder& s) {
         s.SetCutFrom(3);
         s.SetCutTo(2);
         s.Keys(1) = KeyBytes({132});
       }, false, "Frame 1 has key code 132"},
      {"the first of two", [](ChangeRecorder& s) {
         s.Keys(3) = KeyBytes({132});
         s.Keys(2) = Repeated(200, 'A');
       }, false, "Frame 2 is too long to be read back"},
  };
  for (const Case& c : cases) {
    FrameStore store;
    FillStore(store, 3);
    ChangeRecorder change(store);
    c.edit(change);
    const FrameStore before = store;
    EXPECT_EQ(Fault(ReadBackCheck(store, SaveAnswers{false, c.centre, false})), c.fault) << c.name;
    EXPECT_EQ(store.CutFrom(), before.CutFrom()) << c.name;
  }
}

// A long mode with its joint byte before frame 1, a short one with its
// joint byte before frame 3, four frames.
struct ModedStore {
  FrameStore store;
  std::string first = ModeRecord(ModeSize::Long, Joint::Byte), middle = ModeRecord(ModeSize::Short, Joint::Byte);
  ModedStore() { Load(store); }
  void Load(FrameStore& into) const {
    StartStore(into, "RACE.DEM", 950, first + middle);
    into.EnterMode(41, 528, 1, false);
    TakeFrame(into);
    TakeFrame(into);
    into.EnterMode(31, 520, 529, false);
    TakeFrame(into);
    TakeFrame(into);
    into.FinishLoad();
  }
  // The check of the frames as changed, loaded with the modes as they stand now.
  std::string Check(bool withModes = true) const {
    FrameStore loaded;
    Load(loaded);
    ChangeRecorder change(loaded);
    for (int i = 1; i <= 4; ++i) {
      change.Keys(i) = store.FrameKeys(i);
      change.Record(i) = store.Record(i);
    }
    return Fault(ReadBackCheck(loaded, SaveAnswers{withModes, false, false}));
  }
};

TEST(ReadBackCheck, TheModesOfTheSaveAndTheFramesBeforeThem) {
  ModedStore d;
  EXPECT_EQ(d.Check(), "reads back");
  Change(d.store).Keys(2) = Repeated(129, 'A');  // 149 bytes before a mode
  EXPECT_EQ(d.Check(), "reads back");
  Change(d.store).Keys(2) = Repeated(130, 'A');
  EXPECT_EQ(d.Check(), "Frame 2 is too long to be read back");
  Change(d.store).Keys(2) = KeyBytes({138});
  EXPECT_EQ(d.Check(), "Frame 2 holds code 138, which starts a mode");
  EXPECT_EQ(d.Check(false), "reads back");  // no mode follows: the next frame's pair ends it

  // A pair at bytes 100 and 101 of the middle mode: a frame of 49 bytes
  // before it reaches the pair, one of 50 does not.
  d.middle[99] = static_cast<char>(128), d.middle[100] = static_cast<char>(130);
  Change(d.store).Keys(2) = Repeated(29, 'A');
  EXPECT_EQ(d.Check(), "Frame 2 is too short for the mode after it");
  Change(d.store).Keys(2) = Repeated(30, 'A');
  EXPECT_EQ(d.Check(), "reads back");
}

TEST(ReadBackCheck, AShortModeWhoseLongProbeFallsOnAPairInTheFrameAfterIt) {
  // Bytes 8 and 9 of frame 3 (behind a short block and its joint byte) are
  // 139, 130: the long form's pair, so the mode would be taken as kind 42.
  ModedStore d;
  Change(d.store).Record(3).PosY = static_cast<float>(0x00828B00 * 830.0 / 65536);
  ASSERT_EQ(EncodeStateBlock(d.store.Record(3)).substr(7, 2), "\x8B\x82");
  EXPECT_EQ(d.Check(), "The mode before frame 3 would not read back");
  EXPECT_EQ(d.Check(false), "reads back");
  Change(d.store).Record(3).PosY = 0;
  EXPECT_EQ(d.Check(), "reads back");
}

// A 12-frame demo SRC.DEM whose frame 5 is longer than its window, an old
// OUT.DEM and an old startup demo.
struct RefusedSave : TestProgram {
  std::string outputName;
  DirectoryFiles before;
  RefusedSave() {
    FillStore(p.store, 12, "SRC.DEM");
    Change(p.store).Keys(5) = Repeated(140, 'A');
    WriteFile("SRC.DEM", Frames(12));
    WriteFile("OUT.DEM", "old output");
    WriteFile("fs4.dem", "old startup demo");
    before = FilesIn(dir.path());
    Type("s");
    TypeLine("out");
    Type("ynyy");  // overwrite, not centred, startup copy, proceed
  }
};

TEST(SaveDemo, AFrameThatWouldNotReadBackIsNamedInAWarning) {
  RefusedSave t;
  EXPECT_THROW(SaveDemo(t.p, t.outputName), ScriptRanDry);  // while the warning waits
  EXPECT_EQ(t.Text(18, 10, 10), " WARNING! ");
  EXPECT_EQ(t.Text(20, 20, 37), " Frame 5 is too long to be read back ");
  EXPECT_EQ(t.Text(22, 35, 31), " Press spacebar to continue... ");
  EXPECT_EQ(t.speaker.tones.back(), std::make_pair(1000.0, 0.3));
  EXPECT_EQ(t.speaker.tones[t.speaker.tones.size() - 2], std::make_pair(2000.0, 0.5));
  EXPECT_EQ(FilesIn(t.dir.path()), t.before);
}

TEST(SaveDemo, ARefusedSaveWritesNothingAndGoesBackAfterTheSpaceBar) {
  RefusedSave t;
  t.Type("x ");  // only the space bar goes on
  SaveDemo(t.p, t.outputName);
  EXPECT_TRUE(t.console.keys.empty());
  EXPECT_EQ(t.speaker.alerts, 1);
  EXPECT_EQ(FilesIn(t.dir.path()), t.before);
  EXPECT_EQ(t.p.store.FrameKeys(5), Repeated(140, 'A'));
  EXPECT_EQ(t.Row(20), std::string(80, ' '));
  EXPECT_EQ(t.p.screen.Background(), 7);
}

// The road of the property test: a random demo is loaded, edited as a user
// would (comments typed and imported with any bytes, key series of any
// codes, MACRO commands, marks, rolls, spins, turbulence, panel switches and
// cuts, then a translation), saved through the save menu and loaded again.

struct Draw {
  std::mt19937 engine;
  int Below(int n) { return static_cast<int>(engine() % static_cast<unsigned>(n)); }
  bool OneIn(int n) { return Below(n) == 0; }
  int Between(int from, int to) { return from + Below(to - from + 1); }
  std::string Bytes(int length, int from, int to) {
    std::string bytes;
    for (int i = 0; i < length; ++i) bytes += static_cast<char>(Between(from, to));
    return bytes;
  }
};

std::string ClockedMode(Draw& draw, ModeSize size, Joint joint, bool leading = false) {
  std::string mode = ModeRecord(size, joint, static_cast<std::uint8_t>(draw.Between(1, 127)));
  mode[219] = static_cast<char>(draw.Below(24));
  // Now and then a frame pair inside a leading block, which no frame of
  // the loaded demo stands before; a short frame before one of its panel
  // copies reaches it.
  if (leading && draw.OneIn(3)) {
    const auto at = static_cast<std::size_t>(draw.Between(60, 130));
    mode[at] = static_cast<char>(128);
    mode[at + 1] = static_cast<char>(130);
  }
  return mode;
}

// A demo the loader reads: keys of codes 1 to 127 (0 too, except on the
// last frame), short comments, modes before, between and after the frames.
std::string RandomDemo(Draw& draw) {
  const int frames = draw.Between(1, 30);
  std::string demo;
  switch (draw.Below(3)) {
    case 0: demo += ClockedMode(draw, ModeSize::Long, Joint::Byte, true); break;
    case 1: demo += ClockedMode(draw, ModeSize::Short, Joint::None, true); break;
    default: break;
  }
  for (int i = 1; i <= frames; ++i) {
    const bool last = i == frames;
    RawFrame raw{.marker = static_cast<std::uint8_t>(draw.OneIn(4) ? 129 : 128)};
    raw.x = draw.OneIn(6) ? 0x7FFFFFC0 + draw.Below(64) : draw.Between(-(1 << 24), 1 << 24);
    raw.y = draw.Between(-(1 << 20), 1 << 20);
    raw.z = draw.Between(-(1 << 24), 1 << 24);
    raw.pitch = static_cast<std::uint16_t>(draw.Below(65536));
    raw.bank = static_cast<std::uint16_t>(draw.Below(65536));
    raw.heading = static_cast<std::uint16_t>(draw.Below(65536));
    std::string part = draw.Bytes(draw.Below(8), last ? 1 : 0, 127);
    if (draw.OneIn(3)) {
      const std::string comment = Comment(draw.Bytes(draw.Between(1, 30), 32, 126));
      part = last ? comment : part.insert(static_cast<std::size_t>(draw.Below(static_cast<int>(part.size()) + 1)), comment);
    }
    demo += Frame(raw, part);
    if (!last && draw.OneIn(8)) demo += ClockedMode(draw, draw.OneIn(2) ? ModeSize::Short : ModeSize::Long, Joint::Byte);
  }
  if (draw.OneIn(3)) demo += ClockedMode(draw, draw.OneIn(2) ? ModeSize::Short : ModeSize::Long, Joint::None);
  return demo;
}

// Letters, and now and then letters that are codes the file gives a
// meaning ("Ç", "üé", "Çé", "ä", "è": 128, 129 and 130, 128 and 130, 132,
// 138) or any byte.
std::string Text(Draw& draw, int length) {
  const std::string letters = "abcdefghijklmnopqrstuvwxyz ,.()#";
  const char* codes[] = {"\x80", "\x81\x82", "\x80\x82", "\x84", "\x8A"};
  std::string text;
  for (int n = 0; n < length; ++n)
    text += draw.OneIn(60)   ? std::string(codes[draw.Below(5)])
            : draw.OneIn(300) ? std::string(1, static_cast<char>(draw.Below(256)))
                             : std::string(1, letters[static_cast<std::size_t>(draw.Below(static_cast<int>(letters.size())))]);
  return text;
}

// Typed characters, a lone code 0 now and then among them.
std::string TypedText(Draw& draw) {
  std::string text = Text(draw, draw.Below(90));
  if (draw.OneIn(10)) text.insert(text.begin() + draw.Below(static_cast<int>(text.size()) + 1), '\0');
  return text;
}

void TypeComment(TestProgram& t, int frame, const std::string& text) {
  t.Type("c");
  t.TypeLine(text);
  std::int16_t f = static_cast<std::int16_t>(frame);
  FrameEdit(t.p, f, FrameEditMode::Edit);
}

void TypeKeys(TestProgram& t, Draw& draw, int frame) {
  std::string line;
  for (int n = draw.Below(12); n > 0; --n)
    line += std::to_string(draw.OneIn(8) ? 132 : draw.OneIn(8) ? 0 : draw.Below(260)) + ",";
  t.Type("k");
  t.TypeLine(line + std::to_string(draw.Below(256)));
  std::int16_t f = static_cast<std::int16_t>(frame);
  FrameEdit(t.p, f, FrameEditMode::Edit);
}

// SRC.BRD: a few records with quoted comments of any bytes but the quote,
// some lines left empty between them.
void ImportList(TestProgram& t, Draw& draw) {
  std::string list;
  for (int n = draw.Between(1, 5); n > 0; --n) {
    std::string text = Text(draw, draw.Below(170));
    std::erase(text, '"');
    list += std::to_string(draw.Below(t.p.store.FrameCount() + 1)) + ",\"" + text + "\"\r\n";
    if (draw.OneIn(3)) list += "\r\n";
  }
  t.WriteFile("SRC.BRD", list + "-1,end\r\n");
  ImportCommentList(t.p, CommentList::Own);
}

// A command, or the start and end of a motion, typed on random frames.
void TypeCommands(TestProgram& t, Draw& draw) {
  const int frames = t.p.store.FrameCount();
  const char* pairs[][2] = {{"roll(left)", "roll(off)"}, {"spin(right)", "spin(off)"}, {"turb(high)", "turb(off)"},
                            {"cut(from)", "cut(to)"}, {"panel(on)", "panel(off)"}, {"gear", "flaps"}};
  const auto& pair = pairs[draw.Below(6)];
  const int a = draw.Between(1, frames), b = draw.Between(1, frames);
  TypeComment(t, std::min(a, b), pair[0]);
  if (a != b) TypeComment(t, std::max(a, b), pair[1]);
}

void RandomEdits(TestProgram& t, Draw& draw) {
  for (int n = draw.Between(1, 6); n > 0; --n) {
    const int frame = draw.Between(1, t.p.store.FrameCount());
    switch (draw.Below(6)) {
      case 0: TypeComment(t, frame, TypedText(draw)); break;
      case 1: TypeKeys(t, draw, frame); break;
      case 2: ImportList(t, draw); break;
      case 3: Mark(t.p, draw.OneIn(3) ? MarkFlag::Unmark : MarkFlag::Mark); break;
      default: TypeCommands(t, draw);
    }
  }
  Translate(t.p);
}

// The store a save file loads into, or nothing when the load ends the run.
std::optional<FrameStore> Loaded(const std::string& bytes) {
  TestProgram r;
  r.WriteFile("BACK.DEM", bytes);
  try {
    LoadDemo(r.p, "BACK.DEM");
  } catch (const ProgramEnded&) {
    return std::nullopt;
  }
  return r.p.store;
}

// The mode blocks a save writes, each with the number its frame has in the
// saved demo.
std::vector<std::pair<int, std::string>> SavedModes(const FrameStore& store, const SaveAnswers& answers) {
  std::vector<std::pair<int, std::string>> modes;
  std::size_t pending = 0;
  int frames = 0;
  WriteSavedDemo(
      store, answers, [&](std::string_view bytes) { modes.emplace_back(0, std::string(bytes)); },
      [&](int) {
        modes.pop_back();  // the frame record itself
        ++frames;
        for (; pending < modes.size(); ++pending) modes[pending].first = frames;
      });
  for (; pending < modes.size(); ++pending) modes[pending].first = frames + 1;
  return modes;
}

// Whether the saved bytes load back as the saved range of the store:
// states as written, key series, comments without their leading blanks,
// and the mode blocks before the same frames.
testing::AssertionResult ReadsBackAs(const FrameStore& saved, const SaveAnswers& answers, const std::string& written) {
  const std::optional<FrameStore> loaded = Loaded(written);
  if (!loaded) return testing::AssertionFailure() << "the load ends the run";
  const CutRange range = SavedRange(saved, answers);
  if (loaded->FrameCount() != range.To - range.From + 1)
    return testing::AssertionFailure() << loaded->FrameCount() << " frames loaded of " << range.To - range.From + 1;
  for (int k = 1; k <= loaded->FrameCount(); ++k) {
    const int f = range.From + k - 1;
    const std::string& comment = saved.FrameComment(f);
    const std::size_t text = comment.find_first_not_of(' ');
    if (EncodeStateBlock(loaded->Record(k)) != EncodeStateBlock(saved.Record(f)) ||
        loaded->FrameKeys(k) != saved.FrameKeys(f) ||
        loaded->FrameComment(k) != (text == std::string::npos ? "" : comment.substr(text)))
      return testing::AssertionFailure() << "frame " << f << " differs";
  }
  std::vector<std::pair<int, std::string>> modes;
  for (int j = 1; j <= loaded->ModeCount(); ++j)
    modes.emplace_back(loaded->Mode(j).Frame, written.substr(static_cast<std::size_t>(loaded->Mode(j).FilePos - 1),
                                                             static_cast<std::size_t>(loaded->Mode(j).Length)));
  if (modes != SavedModes(saved, answers)) return testing::AssertionFailure() << "the modes differ";
  return testing::AssertionSuccess();
}

TEST(ReadBack, RandomEditsEitherLoadBackAsSavedOrAreRefusedLeavingTheDirectory) {
  Draw draw{std::mt19937(20261223)};
  int readBack = 0, refused = 0, unloadable = 0;
  for (int round = 0; round < 100; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    TestProgram t;
    std::string gear = draw.Bytes(draw.Between(1, 3), 0, 255);
    if (draw.OneIn(2)) gear.insert(gear.begin() + draw.Below(static_cast<int>(gear.size()) + 1), '\x84');
    t.p.macros.entries[1] = {"gear", gear};
    t.p.macros.entries[2] = {"flaps", draw.Bytes(draw.Between(1, 4), 0, 131)};
    t.p.macros.MacroCount = 2;
    t.WriteFile("SRC.DEM", RandomDemo(draw));
    try {
      LoadDemo(t.p, "SRC.DEM");
    } catch (const ProgramEnded&) {
      ++unloadable;  // the random bytes can make a demo that does not load at all
      continue;
    }
    RandomEdits(t, draw);

    SaveAnswers answers;
    t.Type("s");
    t.TypeLine("out");
    if (t.p.store.ModeCount() > 0) {
      answers.WithModes = t.p.store.ModesEdited() || draw.OneIn(4) == false;
      if (!t.p.store.ModesEdited()) t.Type(answers.WithModes ? "y" : "n");
    }
    answers.CentreMessages = draw.OneIn(2);
    answers.StartupCopy = draw.OneIn(3);
    t.Type(std::string(answers.CentreMessages ? "y" : "n") + (answers.StartupCopy ? "y" : "n") + "y");
    t.Type(" ");  // for the read-back warning, or for the improper-cuts one
    const FrameStore saved = t.p.store;
    const DirectoryFiles before = FilesIn(t.dir.path());
    std::string outputName;
    bool ended = false;
    try {
      SaveDemo(t.p, outputName);
    } catch (const ProgramEnded& end) {
      ASSERT_EQ(end.status, 0) << end.lastLine;
      ended = true;
    }
    if (ended) {
      ++readBack;
      const std::string written = t.ReadFile("OUT.DEM");
      EXPECT_TRUE(ReadsBackAs(saved, answers, written));
      if (answers.StartupCopy) {
        EXPECT_EQ(t.ReadFile("fs4.dem"), written);
      }
      continue;
    }
    ++refused;
    EXPECT_EQ(FilesIn(t.dir.path()), before);
    EXPECT_EQ(t.speaker.tones.back(), std::make_pair(1000.0, 0.3));
    // Written all the same, the demo would indeed not load back as it stands.
    t.console.keys.clear();
    t.Type(" ");
    WriteDemo(t.p, "FORCED.DEM", answers);
    EXPECT_FALSE(ReadsBackAs(saved, answers, t.ReadFile("FORCED.DEM")));
  }
  EXPECT_GE(readBack, 30);
  EXPECT_GE(refused, 30);
  EXPECT_LE(unloadable, 15);
  RecordProperty("saves", testing::PrintToString(std::vector<int>{readBack, refused, unloadable}));
}

}  // namespace
}  // namespace korvane::test
