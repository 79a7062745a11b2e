// The main program: start-up without a MACRO list, leaving the load menu,
// the status box and information line, the quit warning and the Ctrl-P
// printout of the MACRO list.
#include "editor/shell/dialogs.h"
#include "editor/shell/error_report.h"
#include "editor/shell/main_program.h"
#include "editor/shell/program.h"
#include "support/demo_builder.h"
#include "support/frame_fixture.h"
#include "support/test_program.h"

#include <gtest/gtest.h>

#include <vector>

namespace korvane::test {
namespace {

// Key code 16, which the tests below meet again as " 16" in the last menu key and in the error
// line.
const std::string CtrlP = "\x10";
// Two commands and the end entry. The second name is quoted because it holds a comma, which would
// otherwise end the name field.
const std::string MacroList = "gear up,34,-1\r\n\"lights, all on\",16,38,-1\r\nend,-1\r\n";

// TRIP.DEM: 40 frames and 950 bytes, 146 key codes, one comment.
std::string Trip() {
  // The 146 key codes are 1 in the commented first frame, 3 in each of the 38 middle frames and 31
  // in the last: 1 + 114 + 31.
  const std::string demo =
      Demo({Frame({}, Comment("hi") + "\x05"), Frames(38, "\x05\x06\x07"), Frame({}, std::string(31, '\x09'))});
  // EXPECT rather than ASSERT, since a fatal assertion cannot stand in a function that returns a
  // value.
  EXPECT_EQ(demo.size(), 950u);
  return demo;
}

// The end of the error line names the last menu and its key. Both are empty here because the list
// is read before any menu is shown.
TEST(StartUp, WithoutTheMacroListTheRunEndsWithError53) {
  TestProgram t;
  const ProgramEnded ended = RunProgram(t.p);
  EXPECT_EQ(ended.status, 1);
  EXPECT_EQ(ended.lastLine, "Error code -  53  in Main module from ()");
  EXPECT_EQ(ended.wordsLine, "korvane: error 53: file not found: KORVANE.KEY");
  EXPECT_EQ(t.Text(1, 1, 40), ended.lastLine);
  EXPECT_EQ(t.p.shell.ProgramTitle, "KORVANE v 1.0");
}

TEST(MainMenu, StatusBoxAndInformationLineOfALoadedDemo) {
  TestProgram t;
  t.WriteFile("trip.dem", Trip());
  t.WriteFile("KORVANE.KEY", MacroList);
  StartUp(t.p);
  t.Type("s");
  // The typed extension gives way to .DEM, and the file is found although its name on disk is in
  // lower case.
  t.TypeLine("trip.xyz");
  LoadMenu(t.p);
  const FrameStore& s = t.p.store;
  EXPECT_EQ(s.DemoName(), "TRIP.DEM");
  EXPECT_EQ(s.CutFrom(), 1);
  EXPECT_EQ(s.CutTo(), 40);
  // The script holds no more keys, so the menu draws itself and then throws while waiting for one,
  // which leaves the screen to be examined.
  EXPECT_THROW(MainMenu(t.p), ScriptRanDry);
  EXPECT_NE(t.Row(10).find(" TRIP.DEM status report... "), std::string::npos) << t.Row(10);
  EXPECT_NE(t.Row(12).find(" (-)  Com: 1  Key: 146  Modes: 0  Frames:  40 "), std::string::npos) << t.Row(12);
  EXPECT_EQ(t.Text(1, 5, 9), "Main Menu");
  EXPECT_EQ(t.Text(3, 61, 18), "TRIP.DEM    40/950");
  EXPECT_EQ(DemoInformation(t.p.store), "TRIP.DEM    40/950");
}

TEST(MainMenu, InformationLineShowsTheLengthAsASingle) {
  const auto information = [](const std::string& name) {
    FrameStore store;
    FillStore(store, 2000, name, 12345678);
    return DemoInformation(store);
  };
  // A single shows seven significant digits, so 12345678 is rounded to 1.234568E+07.
  EXPECT_EQ(information("BIG.DEM"), "BIG.DEM    2000/1.234568E+07");
  // A long name from the command line keeps room for the prompts of row 3.
  EXPECT_EQ(information("MY TRIP OVER THE ALPS.REC"), "MY TRIP OVER THE ...    2000/1.234568E+07");
  // Exactly 20 characters still fit whole; the 25 of the name above were cut to 17 and three dots.
  EXPECT_EQ(information("TWENTY CHARACTERS.AB"), "TWENTY CHARACTERS.AB    2000/1.234568E+07");
}

TEST(MainMenu, CtrlPPrintsNumberAndNameOfEachCommand) {
  TestProgram t;
  // Entries count from 1, so slot 3 lies just past MacroCount.
  t.p.macros.MacroCount = 2;
  t.p.macros.entries[1].MacroName = "gear up";
  t.p.macros.entries[2].MacroName = "lights, all on";
  t.p.macros.entries[3].MacroName = "end";  // the end entry's slot is not printed
  t.Key(CtrlP);
  EXPECT_THROW(MainMenu(t.p), ScriptRanDry);
  ASSERT_EQ(t.printer.lines.size(), 2u);
  EXPECT_EQ(t.printer.lines[0], " 1            gear up");
  EXPECT_EQ(t.printer.lines[1], " 2            lights, all on");
  EXPECT_EQ(t.p.shell.LastMenuKey, " 16");

  TestProgram empty;
  PrintMacroList(empty.p);
  EXPECT_TRUE(empty.printer.lines.empty());
}

TEST(RunProgram, LoadPrintQuitAndSuccessfulExit) {
  TestProgram t;
  t.WriteFile("TRIP.DEM", Trip());
  t.WriteFile("KORVANE.KEY", MacroList);
  t.Type("s");
  t.TypeLine("trip");
  t.Key(CtrlP);
  t.Type("qnqy");  // a refused quit shows the main menu again
  const ProgramEnded ended = RunProgram(t.p);
  EXPECT_EQ(ended.status, 0);
  EXPECT_EQ(ended.lastLine, "KORVANE v 1.0: successful exit");
  ASSERT_EQ(t.printer.lines.size(), 2u);
  EXPECT_EQ(t.printer.lines[1], " 2            lights, all on");
  EXPECT_EQ(t.p.store.FrameCount(), 40);
}

TEST(RunProgram, APrinterNotReadyEndsTheRunFromTheMainMenu) {
  TestProgram t;
  t.WriteFile("TRIP.DEM", Trip());
  t.WriteFile("KORVANE.KEY", MacroList);
  // The printer error ends the run inside the main menu, so the script needs no keys to quit, and
  // the report names that menu with key 16.
  t.printer.failWith = ErrorNumber::OutOfPaper;
  t.Type("s");
  t.TypeLine("trip");
  t.Key(CtrlP);
  const ProgramEnded ended = RunProgram(t.p);
  EXPECT_EQ(ended.status, 1);
  EXPECT_EQ(ended.lastLine, "Error code -  27  in NoCRMenu$ module from Main Menu( 16)");
  EXPECT_EQ(ended.wordsLine, "korvane: error 27: out of paper");
}

TEST(RunProgram, AStartDemoOfAnyNameIsLoadedWithoutTheLoadMenuAndSavesAsUsual) {
  TestProgram t;
  t.WriteFile("trip.rec", Trip());
  t.WriteFile("KORVANE.KEY", MacroList);
  std::vector<std::string> firstMenu;
  // Runs at each wait for a key but keeps only the first title, which shows that no load menu came
  // before the main menu.
  t.console.onWait = [&](const Screen&) {
    if (firstMenu.empty()) firstMenu.push_back(t.p.shell.LastMenuTitle);
  };
  t.Type("ss");
  t.TypeLine("trip");
  // No quit keys follow, because the run ends with status 0 once the save is done.
  t.Type("nny");  // not centred, no startup copy, proceed
  const ProgramEnded ended = RunProgram(t.p, "trip.rec");
  EXPECT_EQ(firstMenu, std::vector<std::string>{"Main Menu"});
  EXPECT_EQ(ended.status, 0);
  EXPECT_EQ(ended.wordsLine, "");
  EXPECT_EQ(t.p.store.DemoName(), "trip.rec");  // its own name, as given
  EXPECT_EQ(t.p.store.FrameCount(), 40);
  EXPECT_EQ(t.p.store.CutTo(), 40);
  // The save goes to a new file under .DEM, and the start demo keeps its bytes.
  EXPECT_EQ(t.ReadFile("TRIP.DEM").size(), 950u);
  EXPECT_EQ(t.ReadFile("trip.rec"), Trip());
}

// A start demo is that very file: climb.dem beside CLIMB.DEM is climb.dem,
// and only a name that no file holds exactly is found in another case.
TEST(RunProgram, AStartDemoIsTheFileOfThatExactName) {
  struct Case {
    const char* given;
    std::vector<std::string> files;  // each with frames to tell it by: 1, 2, 3 ...
    int frames;
  };
  // A file's frame count is its place in the list, so the expected count tells which one was
  // opened. The file system must keep names that differ only in case apart, or a later file would
  // overwrite an earlier one.
  const Case cases[] = {
      {"climb.dem", {"CLIMB.DEM", "climb.dem"}, 2},
      {"CLIMB.DEM", {"CLIMB.DEM", "climb.dem"}, 1},
      {"Climb.Dem", {"CLIMB.DEM", "Climb.Dem", "climb.dem"}, 2},
      {"climb.dem", {"CLIMB.DEM"}, 1},
  };
  for (const Case& c : cases) {
    TestProgram t;
    t.WriteFile("KORVANE.KEY", MacroList);
    for (std::size_t i = 0; i < c.files.size(); ++i)
      t.WriteFile(c.files[i], Frames(static_cast<int>(i + 1)));
    t.Type("qy");
    EXPECT_EQ(RunProgram(t.p, c.given).status, 0) << c.given;
    // The name stays as given even in the last case, where the file found is CLIMB.DEM.
    EXPECT_EQ(t.p.store.DemoName(), c.given);
    EXPECT_EQ(t.p.store.FrameCount(), c.frames) << c.given;
  }
}

TEST(RunProgram, AMissingStartDemoIsError53NamingIt) {
  TestProgram t;
  // The list is written so that a 53 can only come from the demo.
  t.WriteFile("KORVANE.KEY", MacroList);
  const ProgramEnded ended = RunProgram(t.p, "gone.dem");
  EXPECT_EQ(ended.status, 1);
  EXPECT_EQ(ended.lastLine, "Error code -  53  in LoadDemo module from ()");
  EXPECT_EQ(ended.wordsLine, "korvane: error 53: file not found: gone.dem");
}

TEST(RunProgram, AMalformedDemoEndsTheRunWithItsMessage) {
  TestProgram t;
  t.WriteFile("BAD.DEM", std::string(200, 'A'));
  t.WriteFile("KORVANE.KEY", MacroList);
  t.Type("s");
  t.TypeLine("bad");
  const ProgramEnded ended = RunProgram(t.p);
  EXPECT_EQ(ended.status, 1);
  EXPECT_EQ(ended.lastLine, "LOAD MODULE: error code - 2");
  EXPECT_EQ(ended.wordsLine, "");  // the loader's own messages are no error report
}

}  // namespace
}  // namespace korvane::test
