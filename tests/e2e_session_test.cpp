// Whole sessions of the built editor on the sample demos, replayed from the
// key scripts of tests/sessions: the editing road from loading to a cut,
// centred, translated save and back, a splice, and every way out.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "e2e_script.h"

namespace korvane::test {
namespace {

using Sessions = SampleDirectory;

TEST_F(Sessions, EditingRoadThenTheSavedDemoLoadsBackAsEdited) {
  const DirectoryFiles samples = FilesIn(dir.path());
  {
    TerminalSession session(Options());
    ASSERT_TRUE(Replay(session, "edit_climb.keys"));
    ExpectEnded(session, 0, SuccessfulExitLine);
  }
  // ROAD.DEM is the one new file: no startup copy, no temporary left, the
  // loaded demo untouched.
  DirectoryFiles expected = samples;
  expected["ROAD.DEM"] = ReadBytes(File("ROAD.DEM"));
  EXPECT_EQ(FilesIn(dir.path()), expected);
  // Centred in 75 columns between the comment's bytes 132 and 0.
  const std::string centred = '\x84' + std::string(26, ' ') + "Climbing out, 6 degrees" + '\0';
  EXPECT_NE(expected["ROAD.DEM"].find(centred), std::string::npos);

  TerminalSession session(Options());
  ASSERT_TRUE(Replay(session, "check_road.keys"));
  ExpectEnded(session, 0, SuccessfulExitLine);
}

TEST_F(Sessions, ThreeChangesUndoneSaveTheBytesOfAnUneditedSave) {
  for (const char* script : {"undo_climb.keys", "save_climb.keys"}) {
    TerminalSession session(Options());
    ASSERT_TRUE(Replay(session, script)) << script;
    ExpectEnded(session, 0, SuccessfulExitLine);
  }
  EXPECT_EQ(ReadBytes(File("UNDONE.DEM")), ReadBytes(File("PLAIN.DEM")));
  EXPECT_FALSE(std::filesystem::exists(File("CLIMB.REC")));
}

TEST_F(Sessions, SpliceOfTwoSamplesAndOfASampleWithADemoWithoutMode) {
  // LANDING.DEM without its leading mode record (527 bytes and the joint byte).
  const std::string climb = ReadBytes(File("CLIMB.DEM"));
  const std::string landing = ReadBytes(File("LANDING.DEM"));
  const std::string noMode = landing.substr(528);
  ASSERT_EQ(static_cast<unsigned char>(landing[527]), 139);
  WriteBytes(File("NOMODE.DEM"), noMode);

  TerminalSession session(Options());
  ASSERT_TRUE(Replay(session, "splice.keys"));
  ExpectEnded(session, 0, SuccessfulExitLine);
  EXPECT_EQ(ReadBytes(File("BOTH.DEM")), climb + landing);
  EXPECT_EQ(ReadBytes(File("JOINED.DEM")), climb + '\x8b' + noMode);
}

TEST_F(Sessions, SpliceOfADemoEndingWithAModeAndADemoBeginningWithOneLoads) {
  const std::string circuit = ReadBytes(File("CIRCUIT.DEM"));
  const std::string landing = ReadBytes(File("LANDING.DEM"));
  TerminalSession session(Options());
  ASSERT_TRUE(Replay(session, "splice_ends_with_mode.keys"));
  ExpectEnded(session, 0, SuccessfulExitLine);
  // CIRCUIT.DEM up to its last mode record, at 9136.
  EXPECT_EQ(ReadBytes(File("CIRLAND.DEM")), circuit.substr(0, 9135) + landing);
}

TEST_F(Sessions, ATypedCode132IsRefusedAndAFrameThatWouldNotReadBackStopsTheSave) {
  WriteBytes(File("TRIP.DEM"), ReadBytes(File("CLIMB.DEM")));
  WriteBytes(File("TRIP.BRD"), "5," + std::string(140, 'x') + "\r\n-1,end\r\n");
  const DirectoryFiles before = FilesIn(dir.path());
  TerminalSession session(Options());
  const ScriptCalls calls{{"no-bell", [&] { EXPECT_FALSE(session.BellRang()); }},
                          {"bell", [&] { EXPECT_TRUE(session.BellRang()); }}};
  ASSERT_TRUE(Replay(session, "refused_save.keys", calls));
  ExpectEnded(session, 0, SuccessfulExitLine);
  // No output, no startup demo, no temporary: the directory as it was.
  EXPECT_EQ(FilesIn(dir.path()), before);
}

// The demo rebuilt in another shell, or removed, between the load and a
// save with modes: the save writes the demo as it was loaded.
TEST_F(Sessions, DemoChangedOnDiskBetweenLoadAndSaveIsSavedAsLoaded) {
  const std::string landing = ReadBytes(File("LANDING.DEM"));
  auto saveWith = [&](const std::function<void()>& change) {
    WriteBytes(File("LANDING.DEM"), landing);
    std::filesystem::remove(File("OUT.DEM"));
    TerminalSession session(Options());
    EXPECT_TRUE(Replay(session, "save_after_change.keys", {{"change LANDING.DEM", change}}));
    ExpectEnded(session, 0, SuccessfulExitLine);
    return ReadBytes(File("OUT.DEM"));
  };
  const std::string asLoaded = saveWith([] {});
  ASSERT_EQ(asLoaded.substr(0, 528), landing.substr(0, 528));  // the leading mode and its joint byte
  const std::string circuit = ReadBytes(File("CIRCUIT.DEM"));
  EXPECT_EQ(saveWith([&] { WriteBytes(File("LANDING.DEM"), circuit); }), asLoaded);
  EXPECT_EQ(saveWith([&] { std::filesystem::remove(File("LANDING.DEM")); }), asLoaded);
}

TEST_F(Sessions, EveryWayOutRestoresTheTerminalAndShowsTheLastLine) {
  struct Case {
    std::string script;
    int status;
    std::string finalLine;
  };
  const Case cases[] = {
      {"quit_load_menu.keys", 0, SuccessfulExitLine},
      {"quit_main_menu.keys", 0, SuccessfulExitLine},
      {"save_landing.keys", 0, SuccessfulExitLine},
      {"print_frames.keys", 1, "Error code -  24  in NoCRMenu$ module from Frame View/Edit Menu( 16)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    SessionOptions options = Options();
    // A printer that does not answer; only the frame listing prints.
    options.environment = {"KORVANE_PRINTER=" + File("no such directory/printer").string()};
    TerminalSession session(options);
    ASSERT_TRUE(Replay(session, c.script));
    ExpectEnded(session, c.status, c.finalLine);
  }
  // The completed save wrote its demo and the same bytes as the startup demo.
  const std::string saved = ReadBytes(File("OUT.DEM"));
  EXPECT_FALSE(saved.empty());
  EXPECT_EQ(ReadBytes(File("fs4.dem")), saved);
}

}  // namespace
}  // namespace korvane::test
