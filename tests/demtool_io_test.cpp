// korvane-dem's inputs and outputs: demos longer than the loader's reach
// streamed through dump and build, files shorter than their length,
// standard input and output, the kinds of
// output target (files, links, FIFOs), outputs that a failure half-way
// leaves untouched, and running out of memory.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "demtool/command_line.h"
#include "demtool/text_form.h"
#include "support/demtool_fixtures.h"
#include "support/demtool_run.h"

namespace korvane::test {
namespace {

namespace fs = std::filesystem;

// The small demo, then bytes of no record to beyond what the loader can
// reach (4 MiB), so that the dump must take its last lines from the file.
std::string LongDemo() {
  std::string demo = SmallDemo();
  const std::size_t length = (5u << 20) + 7;
  demo.reserve(length);
  for (std::size_t i = 0; demo.size() < length; ++i) demo += static_cast<char>((i * 7 + 3) % 251);
  return demo;
}

TEST(DemToolStreams, ADemoPastTheLoadersReachComesBackWhole) {
  TestProgram t;
  const std::string demo = LongDemo();
  t.WriteFile("long.dem", demo);
  const std::string text = DumpDemo(demo);
  ASSERT_NE(text.find("\nrest "), std::string::npos);
  ToolRun run = RunTool(t, "dump long.dem -o long.txt");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(t.ReadFile("long.txt") == text);
  run = RunTool(t, "build long.txt -o back.dem");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(t.ReadFile("back.dem") == demo);
  // Through pipes: standard input is copied aside, standard output written as it comes.
  run = RunTool(t, "dump - | '" KORVANE_DEM_BINARY "' build - | cmp - long.dem", demo);
  EXPECT_EQ(run.status, 0) << run.err << run.out;
  run = RunTool(t, "info long.dem");
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_NE(run.out.find("Demo:          long.dem, 5242887 bytes\n"), std::string::npos) << run.out;
  EXPECT_EQ(RunTool(t, "info -", demo).out, "Demo:          standard input" + run.out.substr(run.out.find(',')));
}

// A file that holds fewer bytes than the length the file system gives for
// it (one cut short while it is read; a kernel attribute file, which always
// tells 4096) ends where the read ends, as in the editor's load.
TEST(DemToolStreams, AFileShorterThanItsLengthEndsWhereTheReadEnds) {
  const fs::path file = "/sys/devices/system/cpu/online";
  std::error_code ec;
  if (!fs::is_regular_file(file, ec) || fs::file_size(file, ec) != 4096) GTEST_SKIP() << "no kernel attribute file";
  std::ifstream in(file, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  ASSERT_LT(bytes.size(), 4096u);
  TestProgram t;
  ToolRun run = RunTool(t, "info " + file.string());
  EXPECT_EQ(run.out.substr(0, run.out.find('\n')),
            "Demo:          " + file.string() + ", " + std::to_string(bytes.size()) + " bytes");
  run = RunTool(t, "dump " + file.string() + " -o online.txt");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(t.ReadFile("online.txt"), DumpDemo(bytes));
}

TEST(DemToolStreams, InProcessStandardInputAndOutput) {
  const std::string demo = LongDemo();
  std::istringstream in(demo);
  std::ostringstream out, err;
  EXPECT_EQ(RunDemTool({"dump", "-", "-o", "-"}, {in, out, err, false}), ToolSuccess) << err.str();
  EXPECT_TRUE(out.str() == DumpDemo(demo));
  std::istringstream text(out.str());
  std::ostringstream bytes;
  EXPECT_EQ(RunDemTool({"build", "-"}, {text, bytes, err, false}), ToolSuccess) << err.str();
  EXPECT_TRUE(bytes.str() == demo);
}

TEST(DemToolStreams, ALinkedTargetIsReplacedAndTheLinkStays) {
  TestProgram t;
  t.WriteFile("demo.dem", SmallDemo());
  fs::create_directory(t.dir.path() / "real");
  t.WriteFile("real/old.txt", "old");
  fs::create_symlink("real/old.txt", t.dir.path() / "link.txt");
  fs::create_symlink("link.txt", t.dir.path() / "chain.txt");
  fs::create_symlink("real/new.txt", t.dir.path() / "dangling.txt");
  EXPECT_EQ(RunTool(t, "dump demo.dem -o chain.txt").status, 0);
  EXPECT_EQ(RunTool(t, "dump demo.dem -o dangling.txt").status, 0);
  for (const char* link : {"link.txt", "chain.txt", "dangling.txt"})
    EXPECT_TRUE(fs::is_symlink(t.dir.path() / link)) << link;
  EXPECT_EQ(t.ReadFile("real/old.txt"), DumpDemo(SmallDemo()));
  EXPECT_EQ(t.ReadFile("real/new.txt"), DumpDemo(SmallDemo()));
  // No temporary is left beside the links or the files.
  EXPECT_EQ(Outputs(t), (std::vector<std::string>{"chain.txt", "dangling.txt", "demo.dem", "link.txt", "real"}));
  std::vector<std::string> real;
  for (const auto& entry : fs::directory_iterator(t.dir.path() / "real")) real.push_back(entry.path().filename());
  std::sort(real.begin(), real.end());
  EXPECT_EQ(real, (std::vector<std::string>{"new.txt", "old.txt"}));

  fs::create_symlink("loop2", t.dir.path() / "loop1");
  fs::create_symlink("loop1", t.dir.path() / "loop2");
  const ToolRun run = RunTool(t, "dump demo.dem -o loop1");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "korvane-dem: cannot write loop1: path/file access error (error code 75)\n");
  EXPECT_EQ(RunTool(t, "dump demo.dem -o real").err, "korvane-dem: cannot write real: it is a directory\n");
}

TEST(DemToolStreams, AFifoIsWrittenThroughDirectly) {
  TestProgram t;
  t.WriteFile("demo.dem", SmallDemo());
  const fs::path fifo = t.dir.path() / "pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string received;
  std::thread reader([&] { received = ReadBytes(fifo); });
  const ToolRun run = RunTool(t, "dump demo.dem -o pipe");
  reader.join();
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(received, DumpDemo(SmallDemo()));
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_EQ(Outputs(t), (std::vector<std::string>{"demo.dem", "pipe"}));
}

// Devices are written through: /dev/null takes everything and stays a
// device, /dev/full fails as a full disk, "-" is standard output, and a
// link to a device is written through with the link left as it is.
TEST(DemToolStreams, DevicesAndStandardOutputAreWrittenThrough) {
  TestProgram t;
  t.WriteFile("demo.dem", SmallDemo());
  fs::create_symlink("/dev/null", t.dir.path() / "nowhere");
  struct Case {
    std::string target;
    int status;
    std::string err;
  };
  const Case cases[] = {
      {"/dev/null", 0, ""},
      {"nowhere", 0, ""},
      {"/dev/full", 1, "korvane-dem: cannot write /dev/full: disk full (error code 61)\n"},
  };
  for (const Case& c : cases) {
    const ToolRun run = RunTool(t, "dump demo.dem -o " + c.target);
    EXPECT_EQ(run.status, c.status) << c.target;
    EXPECT_EQ(run.err, c.err) << c.target;
    EXPECT_EQ(run.out, "") << c.target;
  }
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
  EXPECT_TRUE(fs::is_symlink(t.dir.path() / "nowhere"));
  const ToolRun run = RunTool(t, "dump demo.dem -o -");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, DumpDemo(SmallDemo()));
  EXPECT_EQ(Outputs(t), (std::vector<std::string>{"demo.dem", "nowhere"}));
}

// A demo far larger than the memory the tool may take: info reads only
// what the loader can reach, dump and build stream, and the bytes come
// back whole.
TEST(DemToolStreams, LargeDemosInLittleMemory) {
  if (UnderAddressSanitizer()) GTEST_SKIP() << "the sanitizer needs more address space than the limit leaves";
  TestProgram t;
  t.WriteFile("large.dem", SmallDemo());
  fs::resize_file(t.dir.path() / "large.dem", 64u << 20);  // zeros after the demo, no disk space taken
  const std::string limit = "ulimit -v 49152 &&";  // 48 MiB of address space
  ToolRun run = RunTool(t, "info large.dem", "", limit);
  EXPECT_EQ(run.err, "");
  EXPECT_NE(run.out.find("Demo:          large.dem, 67108864 bytes\n"), std::string::npos) << run.out;
  run = RunTool(t, "dump large.dem | '" KORVANE_DEM_BINARY "' build - | cmp - large.dem", "", limit);
  EXPECT_EQ(run.status, 0) << run.err << run.out;
}

// A fault found after many bytes have been written leaves no output: not
// a part of the new one, no temporary, and an old file as it was.
TEST(DemToolStreams, ALateFaultLeavesNoPartOfTheOutput) {
  TestProgram t;
  std::string text = "korvane-dem text 1\n";
  for (int i = 0; i < 20000; ++i) text += "frame 128 130 0 0 0 0 0 0 : 1 2 3\n";
  text += "frame 128 130 0 0 0 0 0 x\n";
  t.WriteFile("late.txt", text);
  t.WriteFile("old.dem", "old");
  for (const char* target : {"new.dem", "old.dem", "-"}) {
    const ToolRun run = RunTool(t, std::string("build late.txt -o ") + target);
    EXPECT_EQ(run.status, 1) << target;
    EXPECT_EQ(run.err, "korvane-dem: late.txt:20002:25: expected a number from 0 to 65535 for HEADING\n");
  }
  EXPECT_EQ(t.ReadFile("old.dem"), "old");
  EXPECT_EQ(Outputs(t), (std::vector<std::string>{"late.txt", "old.dem"}));
}

// A text line too long for the memory there is ends like any bad input.
TEST(DemToolStreams, RunningOutOfMemoryIsErrorCode7) {
  if (UnderAddressSanitizer()) GTEST_SKIP() << "the sanitizer needs more address space than the limit leaves";
  TestProgram t;
  t.WriteFile("huge.txt", "");
  fs::resize_file(t.dir.path() / "huge.txt", 256u << 20);  // one line of zeros, no disk space taken
  const ToolRun run = RunTool(t, "build huge.txt -o huge.dem", "", "ulimit -v 131072 &&");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "korvane-dem: out of memory (error code 7)\n");
  EXPECT_EQ(Outputs(t), (std::vector<std::string>{"huge.txt"}));
}

}  // namespace
}  // namespace korvane::test
