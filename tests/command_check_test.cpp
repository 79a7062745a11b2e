// The command check: the commands a translation would carry out and the
// slips among the comments, from a table of comments; the check held to the
// translator's own table; the MACRO list, the mode table and the command
// state that earlier translations leave.
#include "engine/command_check.h"
#include "engine/command_table.h"
#include "engine/near_miss.h"
#include "engine/translator.h"
#include "base/text_helpers.h"
#include "support/frame_fixture.h"
#include "support/test_program.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace korvane::test {
namespace {

// The expected lines below depend on this number: a cut without an end runs to frame 20, and
// "cut(from)" on frame 20 leaves one frame.
constexpr int Frames = 20;

// How the demo begins: with a mode of kind 41 at position 1 that panel
// commands copy, with a mode of another kind, or with no mode.
enum class Leading { Kind41, Kind30, None };

// A loaded demo of 20 frames with the comments given (by frame), its
// leading mode and as many modes more before frame 10.
FrameStore DemoWith(const std::map<int, std::string>& comments, Leading leading = Leading::Kind41,
                    int moreModes = 0, const std::map<int, std::string>& keys = {}) {
  // The order of calls places the modes: the leading one is entered before frame 1 and so is mode
  // 1, and the further ones are entered just before frame 10 is taken, as modes 2 and up.
  // FinishLoad comes after the last frame.
  FrameStore store;
  StartStore(store);
  if (leading != Leading::None) store.EnterMode(leading == Leading::Kind41 ? 41 : 30, 528, 1, false);
  for (int i = 1; i <= Frames; ++i) {
    if (i == 10)
      for (int m = 0; m < moreModes; ++m) store.EnterMode(30, 519, 1000 + 519 * m, false);
    const auto comment = comments.find(i);
    const auto series = keys.find(i);
    TakeFrame(store, comment == comments.end() ? "" : comment->second, series == keys.end() ? "" : series->second);
  }
  store.FinishLoad();
  return store;
}

MacroList Macros(const std::vector<std::pair<std::string, std::string>>& entries) {
  MacroList list;
  // The count goes up before it serves as the index, so the first entry lands in slot 1 and slot 0
  // stays unused.
  for (const auto& [name, keys] : entries) list.entries[static_cast<std::size_t>(++list.MacroCount)] = {name, keys};
  return list;
}

// Built once and returned by reference, so it can be the default argument of Lines. The report
// prints key codes in decimal: the \x22 of "gear up" appears as 34.
const MacroList& ExampleMacros() {
  static const MacroList list = Macros({{"gear up", "\x22"}, {"climb", KeyBytes({70, 80, 12})}, {"idle", "\x44"}});
  return list;
}

// The report's lines after its count line.
std::vector<std::string> Lines(const FrameStore& store, const MacroList& macros = ExampleMacros(),
                               const CommandState& commands = {}, bool whole = true) {
  // Copied because Whole has to be set, while the caller's list, often the shared example, must
  // stay as it is.
  MacroList list = macros;
  list.Whole = whole;
  std::vector<std::string> lines = CheckReportLines(CheckCommands({store, list, commands, "KORVANE.KEY"}));
  // The count line is there even for a demo without commands, so the erase has something to
  // remove, and a demo with nothing to report gives an empty list.
  lines.erase(lines.begin());
  return lines;
}

using Expected = std::vector<std::string>;

// Each case gets a fresh demo with a leading mode of kind 41 and the example MACRO list, so no
// case sees what another left behind.
TEST(CommandCheck, EachCommentWithTheCommandOrProblemItGives) {
  struct Case {
    const char* name;
    std::map<int, std::string> comments;
    Expected lines;
  };
  // Lines come in the order of their first frame, so "frames 4-12" stands before "frame 12". A cut
  // counts both ends: 3 to 15 keeps 15 - 3 + 1 = 13 frames, and a missing "cut(from)" counts as
  // frame 1. An off command may yield both a command line and a problem line, as the second
  // "roll(off)" does when it rolls 4-12 again from the old start.
  const Case cases[] = {
      {"a letter left out", {{7, "rol(left)"}}, {"frame 7: \"rol(left)\" is no command; did you mean \"roll(left)\"?"}},
      {"letter case", {{7, "Roll(left)"}}, {"frame 7: \"Roll(left)\" is no command; did you mean \"roll(left)\"?"}},
      {"a blank", {{7, "roll (left)"}}, {"frame 7: \"roll (left)\" is no command; did you mean \"roll(left)\"?"}},
      {"a trailing blank", {{7, "spin(off) "}}, {"frame 7: \"spin(off) \" is no command; did you mean \"spin(off)\"?"}},
      {"two letters swapped", {{7, "cut(form)"}}, {"frame 7: \"cut(form)\" is no command; did you mean \"cut(from)\"?"}},
      {"two edits of a long name", {{7, "pnl(off)"}}, {"frame 7: \"pnl(off)\" is no command; did you mean \"panel(off)\"?"}},
      {"a MACRO name in other letters", {{7, "Gear Up"}}, {"frame 7: \"Gear Up\" is no command; did you mean \"gear up\"?"}},
      {"a short MACRO name only by case", {{7, "IDLE"}, {8, "idl"}, {9, "idea"}},
       {"frame 7: \"IDLE\" is no command; did you mean \"idle\"?"}},
      {"a command word with a word no command takes",
       {{7, "roll(up)"}},
       {"frame 7: \"roll(up)\" is no command; did you mean \"roll(right)\", \"roll(left)\" or \"roll(off)\"?"}},
      {"the whole word for turb",
       {{7, "turbulence(on)"}},
       {"frame 7: \"turbulence(on)\" is no command; did you mean \"turb(on)\", \"turb(high)\", \"turb(low)\" or "
        "\"turb(off)\"?"}},
      {"word(word) far from every command",
       {{7, "fly(high)"}},
       {"frame 7: \"fly(high)\" is written like a command but is none; it stays a comment"}},
      {"ordinary captions",
       {{1, "Take-off from runway 27"}, {2, "Climbing out, 6 degrees"}, {3, "Circuit of runway 09"},
        {4, "Approach from the north"}, {5, "#12"}, {6, "and then"}, {8, "level off"}, {9, "(left)"}},
       {}},
      {"a closed roll", {{10, "roll(left)"}, {20, "roll(off)"}}, {"frames 10-20: roll left"}},
      {"a spin", {{13, "spin(on)"}, {16, "spin(off)"}}, {"frames 13-16: spin right"}},
      {"each turbulence level",
       {{1, "turb(low)"}, {3, "turb(off)"}, {5, "turb(on)"}, {7, "turb(off)"}, {9, "turb(high)"}, {11, "turb(off)"}},
       {"frames 1-3: turbulence low", "frames 5-7: turbulence medium", "frames 9-11: turbulence high"}},
      {"a start without its off",
       {{10, "roll(left)"}},
       {"frame 10: \"roll(left)\" has no \"roll(off)\" after it; nothing is rolled"}},
      {"an off without its start",
       {{12, "turb(off)"}},
       {"frame 12: \"turb(off)\" has no \"turb(on)\", \"turb(high)\" or \"turb(low)\" before it; nothing is shaken"}},
      {"an off before its start",
       {{5, "spin(off)"}, {9, "spin(left)"}},
       {"frame 5: \"spin(off)\" has no \"spin(right)\", \"spin(left)\" or \"spin(on)\" before it; nothing is spun",
        "frame 9: \"spin(left)\" has no \"spin(off)\" after it; nothing is spun"}},
      {"a second start before the off",
       {{4, "spin(left)"}, {8, "spin(right)"}, {12, "spin(off)"}},
       {"frame 8: \"spin(right)\" starts a spin before the one from frame 4 has its \"spin(off)\"; the spin from "
        "frame 4 is dropped",
        "frames 8-12: spin right"}},
      {"a second off",
       {{4, "roll(right)"}, {8, "roll(off)"}, {12, "roll(off)"}},
       {"frames 4-8: roll right", "frames 4-12: roll right",
        "frame 12: \"roll(off)\" has no \"roll(right)\" or \"roll(left)\" since the \"roll(off)\" at frame 8; it "
        "rolls frames 4-12 again"}},
      {"the cut range", {{3, "cut(from)"}, {15, "cut(to)"}}, {"frames 3-15: the cut range; a save keeps these 13 frames"}},
      {"only a cut(to)", {{15, "cut(to)"}}, {"frames 1-15: the cut range; a save keeps these 15 frames"}},
      {"cut(to) before cut(from)",
       {{5, "cut(to)"}, {18, "cut(from)"}},
       {"frame 5: \"cut(to)\" comes before \"cut(from)\" at frame 18; the whole demo is saved"}},
      {"cut(from) on the last frame",
       {{20, "cut(from)"}},
       {"frame 20: \"cut(from)\" leaves frame 20 alone between the cuts; a cut keeps two frames or more, so the "
        "whole demo is saved"}},
      {"cut(to) on the first frame",
       {{1, "cut(to)"}},
       {"frame 1: \"cut(to)\" leaves frame 1 alone between the cuts; a cut keeps two frames or more, so the whole "
        "demo is saved"}},
      {"panel entries",
       {{5, "panel(on)"}, {8, "panel(down)"}},
       {"frame 5: panel on, a copy of the first mode before this frame",
        "frame 8: panel off, a copy of the first mode before this frame"}},
      {"a panel command on the frame of the first mode",
       {{1, "panel(on)"}, {9, "panel(off)"}},
       {"frame 1: panel on, in place of the first mode",
        "frame 1: \"panel(on)\" overwrites the first mode, which every panel command copies; the later panel "
        "commands stay comments",
        "frame 9: \"panel(off)\" stays a comment: the panel command at frame 1 overwrites the first mode"}},
      {"MACRO commands",
       {{6, "gear up"}, {7, "climb"}},
       {"frame 6: MACRO gear up adds 34", "frame 7: MACRO climb adds 70 80 12"}},
  };
  // The whole list is compared, so a surplus line fails a case just as a missing one does; for the
  // ordinary captions the empty list is the point.
  for (const Case& c : cases) EXPECT_EQ(Lines(DemoWith(c.comments)), c.lines) << c.name;
}

// "panel(up)" and "panel(down)" are other spellings of on and off. The translation rewrites them
// even where it cannot carry them out, so the report names the new text; "panel(off)" has nothing
// to rewrite and is only said to stay.
TEST(CommandCheck, PanelCommandsInDemosWithoutALeadingKind41Mode) {
  const std::map<int, std::string> comments{{5, "panel(up)"}, {6, "panel(off)"}};
  EXPECT_EQ(Lines(DemoWith(comments, Leading::Kind30)),
            Expected({"frame 5: \"panel(up)\" becomes \"panel(on)\" and stays a comment: the demo does not begin with "
                      "a mode of kind 41",
                      "frame 6: \"panel(off)\" stays a comment: the demo does not begin with a mode of kind 41"}));
  // Without a mode the reason differs from that for a wrong kind, so both branches need a demo of
  // their own.
  EXPECT_EQ(Lines(DemoWith({{5, "panel(down)"}}, Leading::None)),
            Expected({"frame 5: \"panel(down)\" becomes \"panel(off)\" and stays a comment: the demo has no mode to "
                      "copy"}));
}

// The leading mode is mode 1 and the two further ones are modes 2 and 3. The one replaced is the
// last before the frame, mode 3.
TEST(CommandCheck, APanelCommandOnAFrameWithAModeTakesItsPlace) {
  // The modes stand before frame 10.
  EXPECT_EQ(Lines(DemoWith({{10, "panel(on)"}}, Leading::Kind41, 2)),
            Expected({"frame 10: panel on, a copy of the first mode in place of mode 3"}));
}

// The limit itself still fits: ten modes and the entry at frame 4 make 11 without a problem. The
// entry at frame 5 is reported twice, once as the command it is and once as the mode too many.
TEST(CommandCheck, ModesPastTheElevenOfTheModeTable) {
  // The leading mode and nine more: the second panel entry is the 12th mode.
  EXPECT_EQ(Lines(DemoWith({{4, "panel(on)"}, {5, "panel(off)"}}, Leading::Kind41, 9)),
            Expected({"frame 4: panel on, a copy of the first mode before this frame",
                      "frame 5: panel off, a copy of the first mode before this frame",
                      "frame 5: \"panel(off)\" adds mode 12, more than the 11 the mode table holds"}));
  // No panel command is needed for this problem: the leading mode and eleven more make 12 from the
  // file alone, and the line names the frame that the twelfth stands before.
  EXPECT_EQ(Lines(DemoWith({}, Leading::Kind41, 11)),
            Expected({"frame 10: mode 12 before this frame is more than the 11 the mode table holds"}));
}

// The same MACRO on frame 7 without keys gives the plain "adds 70 80 12" in the table above. Here
// the frame brings the keys 80 70, and the line must also say on which side of them the new ones
// go.
TEST(CommandCheck, MacroKeysInFrontOfAFramesPrefixKey) {
  EXPECT_EQ(Lines(DemoWith({{7, "climb"}}, Leading::Kind41, 0, {{7, KeyBytes({80, 70})}})),
            Expected({"frame 7: MACRO climb adds 70 80 12 in front of the frame's keys"}));
}

// Problems of the list come before those of the frames. The clashing MACRO still counts among the
// 2 in use, yet frame 3 is reported as a cut: 20 - 3 + 1 = 18 frames.
TEST(CommandCheck, MacroListClashesAndAListThatDidNotLoadWhole) {
  const MacroList list = Macros({{"cut(from)", "\x01"}, {"climb", "\x02"}});
  const FrameStore store = DemoWith({{3, "cut(from)"}});
  EXPECT_EQ(Lines(store, list, {}, false),
            Expected({"KORVANE.KEY: MACRO \"cut(from)\" is named like a built-in command, which is carried out "
                      "instead; the MACRO is never applied",
                      "KORVANE.KEY: the list did not load whole: the file holds more commands than the 99 the list "
                      "keeps; 2 MACRO commands are in use",
                      "frames 3-20: the cut range; a save keeps these 18 frames"}));
  // An empty list that did not load whole is still reported, with its own wording for a count of
  // zero.
  EXPECT_EQ(Lines(DemoWith({}), MacroList{}, {}, false),
            Expected({"KORVANE.KEY: the list did not load whole: the file holds more commands than the 99 the list "
                      "keeps; no MACRO command is in use"}));
}

// What earlier translations of the run left: a start that an "off" uses, a
// cut end, a panel entry.
TEST(CommandCheck, WhatEarlierTranslationsLeft) {
  // The two leftover starts take different branches: roll start 4 lies before the off at 12 and is
  // used, while spin start 15 lies after the off at 13 and is not. Direction 1 is left in the roll
  // line.
  CommandState commands;
  commands.RollStart = 4;
  commands.RollDirection = 1;
  commands.SpinStart = 15;
  commands.SpinDirection = 1;
  EXPECT_EQ(Lines(DemoWith({{12, "roll(off)"}, {13, "spin(off)"}}), ExampleMacros(), commands),
            Expected({"frames 4-12: roll left",
                      "frame 12: \"roll(off)\" has no \"roll(right)\" or \"roll(left)\" before it; it rolls frames "
                      "4-12, from the start an earlier translation left",
                      "frame 13: \"spin(off)\" has no \"spin(right)\", \"spin(left)\" or \"spin(on)\" before it; the "
                      "start an earlier translation left at frame 15 is not before it, so nothing is spun"}));

  // This half runs the real translator instead of setting fields. It leaves a cut that begins at
  // frame 8 and a panel entry before frame 9, and clears both comments.
  TestProgram t;
  t.p.store = DemoWith({{8, "cut(from)"}, {9, "panel(on)"}});
  Translate(EngineOf(t.p));
  // New comments on the translated store: 4 lies before the cut's start at 8, and frame 9 already
  // has a panel entry to replace. Lines gets an empty CommandState here, so the check has to find
  // both leftovers in the store itself.
  Change(t.p.store).Comment(4) = "cut(to)";
  Change(t.p.store).Comment(9) = "panel(off)";
  EXPECT_EQ(Lines(t.p.store),
            Expected({"frame 4: \"cut(to)\" comes before frame 8, where an earlier translation began the cut; the "
                      "whole demo is saved",
                      "frame 9: panel off, a copy of the first mode in place of the panel entry before this frame"}));
}

// The check and the translator read one table: every comment the
// translator carries out (and clears) the check takes for a command, and
// every comment it leaves the check takes for none.
TEST(CommandCheck, TakesForACommandWhatTheTranslatorCarriesOut) {
  std::vector<std::string> probes{"gear up", "climb", "idle", "Climb", "cut(to) ", "#4", "roll", "roll()"};
  // Six spellings of every built-in command, of which only the first is exact; letter case, a
  // blank at either end, a lost first letter and a surplus bracket must each stop the translator.
  for (const BuiltInCommand& command : BuiltInCommands) {
    const std::string text(command.Text);
    probes.insert(probes.end(), {text, UpperCase(text), text + " ", " " + text, text.substr(1), text + ")"});
  }
  for (const std::string& comment : probes) {
    // A new program for every probe, because Translate changes the store and the command state.
    TestProgram t;
    t.p.store = DemoWith({{4, comment}});
    t.p.macros = ExampleMacros();
    // The check has to run before Translate, which clears the comment that both are asked about.
    const CommandCheck check = CheckCommands({t.p.store, t.p.macros, t.p.commands, "KORVANE.KEY"});
    bool noCommand = false, aboutIt = false;
    for (const CheckLine& line : check.Lines) {
      // A range counts as well as a single frame: "cut(to)" on frame 4 is reported as frames 1-4.
      // Without this flag an ordinary caption, which gets no line at all, would pass for a
      // command.
      aboutIt = aboutIt || (line.First <= 4 && line.Last >= 4);
      // Tied to the wording of the report: these two phrases mark a comment that is no command.
      // Other problems do not count, since a lone "roll(left)" lacks its off but is still carried
      // out and cleared. Rewording those lines means changing this test.
      noCommand = noCommand || line.Words.find("is no command") != std::string::npos ||
                  line.Words.find("is none") != std::string::npos;
    }
    Translate(EngineOf(t.p));
    const bool carriedOut = t.p.store.FrameComment(4) != comment;
    // Equality holds both directions: a command the check misses fails, and so does a comment it
    // wrongly takes for one.
    EXPECT_EQ(carriedOut, aboutIt && !noCommand) << comment;
  }
}

TEST(CommandCheck, ChangesNothingAndCountsItsLines) {
  const FrameStore store = DemoWith({{3, "cut(from)"}, {5, "rol(left)"}, {6, "roll(left)"}});
  const FrameStore before = store;
  const CommandCheck check = CheckCommands({store, ExampleMacros(), {}, "KORVANE.KEY"});
  // The cut range 3-20 is the one command. The misspelt "rol(left)" and the "roll(left)" without
  // an off are the problems, which gives the frames 5 and 6 below.
  EXPECT_EQ(CheckCountText(check), "1 command, 2 problems");
  EXPECT_EQ(check.ProblemFrames(), std::set<int>({5, 6}));
  EXPECT_EQ(store.State(), before.State());
  for (int i = 1; i <= Frames; ++i) EXPECT_EQ(store.FrameComment(i), before.FrameComment(i));
  // Zero is written as "no" and takes the plural.
  EXPECT_EQ(CheckCountText(CheckCommands({DemoWith({}), MacroList{}, {}, "KORVANE.KEY"})), "no commands, no problems");
}

TEST(NearMiss, CaseBlanksAndUpToTwoEditsByTheLengthOfTheName) {
  const std::vector<std::string_view> names{"roll(left)", "cut(to)", "idle"};
  struct Case {
    const char* comment;
    std::optional<std::size_t> name;
  };
  // The edits allowed grow with the name: "roll(left)" has ten characters and takes two, so
  // "rol(lef)" matches and "rl(lef)", three away, does not; "cut(to)" takes one; "idle" takes
  // none, so "idl" and "idel" fail. Case, blanks and tabs cost nothing. An exact name gives
  // nullopt, as it is no miss.
  const Case cases[] = {
      {"roll(left)", std::nullopt}, {"ROLL ( LEFT )", 0},    {"rol(lef)", 0},   {"rl(lef)", std::nullopt},
      {"cut(t)", 1},                {"cat(t)", std::nullopt}, {"Idle", 2},       {"idl", std::nullopt},
      {"\tidle\t", 2},              {"idel", std::nullopt},   {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(NearMiss(c.comment, names), c.name) << c.comment;
  // Two neighbouring letters swapped count as one edit; as two substitutions, "cut(form)" would be
  // too far from a name that is allowed only one.
  EXPECT_EQ(EditDistance("cut(form)", "cut(from)"), 1);
  EXPECT_EQ(EditDistance("", "abc"), 3);
  // Blanks around the word and inside the brackets are dropped, but the letter case is kept. Text
  // after the closing bracket or a digit inside it means the comment is not written like a
  // command.
  EXPECT_EQ(CommandFormWord(" Roll ( up ) "), "Roll");
  EXPECT_EQ(CommandFormWord("roll(up) now"), std::nullopt);
  EXPECT_EQ(CommandFormWord("roll(2)"), std::nullopt);
}

}  // namespace
}  // namespace korvane::test
