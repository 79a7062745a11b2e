// korvane-dem's text in code page 437: a comment given on the command line
// in the locale's encoding, or in a list or steps file written in UTF-8, is
// stored as the editor stores typed text, and dump and export show the same
// text again; characters the set lacks are refused, naming them.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/demtool_run.h"
#include "support/file_bytes.h"
#include "support/test_program.h"

namespace korvane::test {
namespace {

namespace fs = std::filesystem;

const fs::path Examples = fs::path(KORVANE_SOURCE_DIR) / "examples";

// The comment of a frame of a demo as the loader reads it, from the tool's
// table: the last field of the frame's row.
std::string ExportedComment(const TestProgram& t, const std::string& demo, int frame) {
  const std::string table = RunTool(t, "export " + demo).out;
  const std::string row = "\r\n" + std::to_string(frame) + ",";
  const std::size_t at = table.find(row) + 2;
  const std::string line = table.substr(at, table.find("\r\n", at) - at);
  return line.substr(line.rfind(',') + 1);
}

std::string Repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// The round trip: typed in UTF-8 in a UTF-8 locale and in the C locale,
// stored as the bytes of code page 437, shown again by dump and export.
TEST(DemToolText, ACommentRoundTripsThroughCodePage437) {
  for (const char* locale : {"C.UTF-8", "C"}) {
    SCOPED_TRACE(locale);
    TestProgram t;
    t.WriteFile("CLIMB.DEM", ReadBytes(Examples / "CLIMB.DEM"));
    const std::string before = std::string("LC_ALL=") + locale;
    ToolRun run = RunTool(t, "edit CLIMB.DEM -o OUT.DEM --comment '5=flaps é ½°'", "", before);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string saved = t.ReadFile("OUT.DEM");
    EXPECT_NE(saved.find("\x84"
                         "flaps \x82 \xab\xf8" +
                         std::string(1, '\0')),
              std::string::npos);
    EXPECT_EQ(saved.find("\xC3\xA9"), std::string::npos) << "no UTF-8 bytes in the demo";
    run = RunTool(t, "dump OUT.DEM", "", before);
    EXPECT_NE(run.out.find(": \"flaps \\x82 \\xab\\xf8\" 62  # frame 5 at "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("; comment \"flaps é ½°\"\n"), std::string::npos);
    EXPECT_EQ(ExportedComment(t, "OUT.DEM", 5), "flaps é ½°");
  }
}

TEST(DemToolText, CharactersTheSetLacksAreRefusedNamingThem) {
  struct Case {
    std::string comment;  // a shell word
    std::string message;
  };
  const Case cases[] = {
      {"'5=10 €'", "the comment for frame 5: code page 437 has no character \"€\" (U+20AC)"},
      {"'7=日本'", "the comment for frame 7: code page 437 has no character \"日\" (U+65E5)"},
      {"\"$(printf '5=caf\\351')\"", "the comment for frame 5: the byte E9 begins no character in UTF-8"},
      // The editor's typed lines hold no control code, nor a glyph that
      // stands on one.
      {"\"$(printf '5=gear\\tup')\"",
       "the comment for frame 5: the control code 09 of code page 437, which a comment typed in the editor cannot "
       "hold"},
      {"\"$(printf '5=gear up\\r')\"", "the comment for frame 5: the control code 0D of code page 437"},
      {"'6=smile ☺'", "the comment for frame 6: the control code 01 of code page 437"},
      // The editor keeps 70 characters, each one byte in the demo: 70 é
      // (140 bytes of UTF-8) are kept, 71 refused.
      {"5=" + Repeated("é", 71), "the comment for frame 5 has 71 characters; the editor keeps 70 at most"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.comment);
    TestProgram t;
    t.WriteFile("CLIMB.DEM", ReadBytes(Examples / "CLIMB.DEM"));
    const ToolRun run = RunTool(t, "edit CLIMB.DEM -o OUT.DEM --comment " + c.comment, "", "LC_ALL=C.UTF-8");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_FALSE(t.FileExists("OUT.DEM"));
  }
  TestProgram t;
  t.WriteFile("CLIMB.DEM", ReadBytes(Examples / "CLIMB.DEM"));
  EXPECT_EQ(RunTool(t, "edit CLIMB.DEM -o OUT.DEM --comment 5=" + Repeated("é", 70)).status, 0);
  EXPECT_NE(t.ReadFile("OUT.DEM").find(std::string(70, '\x82')), std::string::npos);
}

// A list written in UTF-8 gives its characters in code page 437; one of
// code page 437 bytes is read byte for byte, as the editor reads it; a
// UTF-8 list with a character the set lacks is refused, nothing written.
TEST(DemToolText, CommentListsInUtf8AndInCodePage437) {
  struct Case {
    std::string list;
    int status;
    std::string comment;  // of frame 5 in UTF-8, or the message
  };
  const Case cases[] = {
      {"5,flaps \u00e9\r\n-1,x\r\n", 0, "flaps é"},
      {"\xEF\xBB\xBF"
       "5,with a mark\r\n-1,x\r\n",
       0, "with a mark"},
      {"5,flaps \x82\r\n-1,x\r\n", 0, "flaps é"},
      {"5,\xC3\xA9 and \x82\r\n-1,x\r\n", 0, "├⌐ and é"},  // no UTF-8 as a whole: byte for byte
      {"5,10 \u20ac\r\n-1,x\r\n", 1, "the comment list LIST.BRD: code page 437 has no character \"€\" (U+20AC)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    TestProgram t;
    t.WriteFile("CLIMB.DEM", ReadBytes(Examples / "CLIMB.DEM"));
    t.WriteFile("LIST.BRD", c.list);
    const ToolRun run = RunTool(t, "edit CLIMB.DEM -o OUT.DEM --import LIST.BRD");
    EXPECT_EQ(run.status, c.status) << run.err;
    if (c.status == 0) {
      EXPECT_EQ(ExportedComment(t, "OUT.DEM", 5), c.comment);
    } else {
      EXPECT_NE(run.err.find(c.comment), std::string::npos) << run.err;
      EXPECT_FALSE(t.FileExists("OUT.DEM"));
    }
  }
}

// A steps file is UTF-8 whatever the locale: the editor writes a typed é
// (130) as UTF-8 and the replay stores 130 again; the editor's own
// sessions of typed accents replay the same (EditAgainstEditor).
TEST(DemToolText, StepsFilesAreUtf8InAnyLocale) {
  TestProgram t;
  t.WriteFile("CLIMB.DEM", ReadBytes(Examples / "CLIMB.DEM"));
  t.WriteFile("S.STP", "# steps\n--comment 5=flaps \u00e9\n");
  for (const char* locale : {"C", "C.UTF-8"}) {
    const ToolRun run =
        RunTool(t, "edit CLIMB.DEM -o OUT.DEM --force --steps S.STP", "", std::string("LC_ALL=") + locale);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(t.ReadFile("OUT.DEM").find("flaps \x82" + std::string(1, '\0')), std::string::npos) << locale;
  }
  t.WriteFile("S.STP", "--comment 5=10 \u20ac\n");
  const ToolRun run = RunTool(t, "edit CLIMB.DEM -o OUT.DEM --force --steps S.STP");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("S.STP:1: the comment for frame 5: code page 437 has no character \"€\""), std::string::npos)
      << run.err;
}

}  // namespace
}  // namespace korvane::test
