// korvane-dem's inputs and outputs: demos longer than the loader's reach
// streamed through dump and build, files shorter than their length,
// streams (pipes, FIFOs, devices) read in bounded memory and time, standard
// input and output, the kinds of output target of every command that
// writes, the temporaries of killed runs, outputs that a failure half-way
// leaves untouched, and running out of memory.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include "demtool/text_form.h"
#include "format/demo_scan.h"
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
  ToolRun run = RunInProcess({"dump", "-", "-o", "-"}, demo);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.out == DumpDemo(demo));
  run = RunInProcess({"build", "-"}, run.out);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.out == demo);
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

// The bytes a reader of the FIFO receives while the run writes it. A run
// that never opens the FIFO leaves the reader waiting for a writer: it is
// given one that writes nothing.
std::string ReceivedThrough(const fs::path& fifo, const std::function<void()>& run) {
  std::string received;
  std::thread reader([&] { received = ReadBytes(fifo); });
  run();
  const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (writer >= 0) close(writer);
  reader.join();
  return received;
}

// Every command that writes, to every kind of target: standard output, a
// new name, an existing file (which edit and splice replace only with
// --force), a link to one (replaced where it leads, the link kept), a
// device and a FIFO (written through, no --force asked). Each target gets
// the bytes standard output gets, and no temporary stays behind.
TEST(DemToolOutputs, EveryCommandWritesEveryKindOfTarget) {
  struct Command {
    std::string args;
    bool asksForce;
  };
  const Command commands[] = {
      {"dump demo.dem", false},       {"build demo.txt", false}, {"plot demo.dem", false},
      {"export demo.dem", false},     {"edit demo.dem --mark", true}, {"splice demo.dem land.dem", true},
  };
  for (const Command& c : commands) {
    SCOPED_TRACE(c.args);
    TestProgram t;
    t.WriteFile("demo.dem", SmallDemo());
    t.WriteFile("land.dem", SmallDemo());
    t.WriteFile("demo.txt", DumpDemo(SmallDemo()));
    const ToolRun reference = RunTool(t, c.args + " -o -");
    ASSERT_EQ(reference.status, 0) << reference.err;
    if (c.args.starts_with("dump")) {
      EXPECT_TRUE(reference.out == DumpDemo(SmallDemo()));
    }
    if (c.args.starts_with("build")) {
      EXPECT_TRUE(reference.out == SmallDemo());
    }

    ToolRun run = RunTool(t, c.args + " -o new.out");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, reference.err);
    EXPECT_TRUE(t.ReadFile("new.out") == reference.out);

    fs::create_directory(t.dir.path() / "real");
    fs::create_symlink("real/linked.out", t.dir.path() / "link.out");
    for (const std::string target : {"old.out", "link.out"}) {
      SCOPED_TRACE(target);
      const std::string file = target == "old.out" ? "old.out" : "real/linked.out";
      t.WriteFile(file, "old");
      run = RunTool(t, c.args + " -o " + target);
      if (c.asksForce) {
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "korvane-dem: " + target + " exists: give --force to replace it\n");
        EXPECT_EQ(t.ReadFile(file), "old");
        run = RunTool(t, c.args + " -o " + target + " --force");
      }
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_TRUE(t.ReadFile(file) == reference.out);
    }
    EXPECT_TRUE(fs::is_symlink(t.dir.path() / "link.out"));

    // A device, and a link to one, which stays a link.
    fs::create_symlink("/dev/null", t.dir.path() / "nowhere");
    for (const std::string device : {"/dev/null", "nowhere"}) {
      run = RunTool(t, c.args + " -o " + device);
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(run.err, reference.err);
      EXPECT_EQ(run.out, "");
    }
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_TRUE(fs::is_symlink(t.dir.path() / "nowhere"));

    const fs::path fifo = t.dir.path() / "pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string received = ReceivedThrough(fifo, [&] { run = RunTool(t, c.args + " -o pipe"); });
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, reference.err);
    EXPECT_TRUE(received == reference.out);
    EXPECT_TRUE(fs::is_fifo(fifo));

    EXPECT_EQ(Outputs(t), (std::vector<std::string>{"demo.dem", "demo.txt", "land.dem", "link.out", "new.out",
                                                    "nowhere", "old.out", "pipe", "real"}));
    EXPECT_EQ(FilesIn(t.dir.path() / "real").size(), 1u) << "no temporary beside the link's file";
  }
}

// A device that takes no byte fails as a full disk.
TEST(DemToolOutputs, AFullDeviceFailsAsAFullDisk) {
  TestProgram t;
  t.WriteFile("demo.dem", SmallDemo());
  const ToolRun run = RunTool(t, "dump demo.dem -o /dev/full");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "korvane-dem: cannot write /dev/full: disk full (error code 61)\n");
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

// A usage error is told before any question of replacing the output, and
// the output stays as it was. The startup copy goes beside an output file
// only: never into the folder of a device, or beside a FIFO or standard
// output, which are written through.
TEST(DemToolOutputs, AUsageErrorComesBeforeTheQuestionOfReplacing) {
  struct Case {
    std::string args, message;
  };
  const std::string besideAFile = "--startup writes fs4.dem beside the output: give -o FILE (try korvane-dem edit --help)";
  const Case cases[] = {
      {"edit demo.dem -o old.out --comment", "--comment needs a value (try korvane-dem edit --help)"},
      {"splice demo.dem -o old.out", "splice needs a SECOND (try korvane-dem splice --help)"},
      {"edit demo.dem -o - --startup", besideAFile},
      {"edit demo.dem -o /dev/null --startup", besideAFile},
      {"edit demo.dem -o pipe --startup", besideAFile},
  };
  TestProgram t;
  t.WriteFile("demo.dem", SmallDemo());
  t.WriteFile("old.out", "old");
  ASSERT_EQ(mkfifo((t.dir.path() / "pipe").c_str(), 0600), 0);
  for (const Case& c : cases) {
    const ToolRun run = RunTool(t, c.args);
    EXPECT_EQ(run.status, 2) << c.args;
    EXPECT_EQ(run.err, "korvane-dem: " + c.message + "\n") << c.args;
    EXPECT_EQ(run.out, "") << c.args;
  }
  EXPECT_EQ(t.ReadFile("old.out"), "old");
  EXPECT_EQ(Outputs(t), (std::vector<std::string>{"demo.dem", "old.out", "pipe"}));
  EXPECT_FALSE(fs::exists("/dev/fs4.dem"));
}

// An output that names the input, by its own name or through a link, is
// refused before anything is written: the input stays as it was.
TEST(DemToolOutputs, AnOutputThatIsTheInputIsRefused) {
  TestProgram t;
  t.WriteFile("demo.dem", SmallDemo());
  t.WriteFile("demo.txt", DumpDemo(SmallDemo()));
  fs::create_symlink("demo.dem", t.dir.path() / "link.dem");
  fs::create_symlink("demo.txt", t.dir.path() / "link.txt");
  for (const std::string command : {"dump demo.dem", "build demo.txt", "plot demo.dem", "export demo.dem"}) {
    const std::string input = command.substr(command.find(' ') + 1);
    for (const std::string& target : {input, "link" + input.substr(input.find('.'))}) {
      SCOPED_TRACE(command + " -o " + target);
      const ToolRun run = RunTool(t, command + " -o " + target);
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.err, "korvane-dem: " + target + " is the input file: give another -o\n");
    }
  }
  EXPECT_TRUE(t.ReadFile("demo.dem") == SmallDemo());
  EXPECT_TRUE(t.ReadFile("demo.txt") == DumpDemo(SmallDemo()));
  EXPECT_EQ(Outputs(t), (std::vector<std::string>{"demo.dem", "demo.txt", "link.dem", "link.txt"}));
}

// A process that has ended, so that its number names no running process.
pid_t EndedProcess() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

// Every command that writes beside its output first removes the temporaries
// that killed runs left there, beside the name given and beside the file a
// link leads to; a temporary of a run still going, and other hidden files,
// stay.
TEST(DemToolOutputs, StaleTemporariesBesideTheOutputAreRemoved) {
  const std::string dead = std::to_string(EndedProcess()), alive = std::to_string(getpid());
  for (const std::string command :
       {"dump demo.dem", "build demo.txt", "plot demo.dem", "export demo.dem", "edit demo.dem --mark",
        "splice demo.dem land.dem"}) {
    SCOPED_TRACE(command);
    TestProgram t;
    t.WriteFile("demo.dem", SmallDemo());
    t.WriteFile("land.dem", SmallDemo());
    t.WriteFile("demo.txt", DumpDemo(SmallDemo()));
    fs::create_directory(t.dir.path() / "real");
    fs::create_symlink("real/linked.out", t.dir.path() / "link.out");
    const std::vector<std::string> kept{".linked.out." + alive + "-2.tmp", ".hidden"};
    for (const std::string folder : {"", "real/"}) {
      t.WriteFile(folder + ".OTHER.DEM." + dead + "-1.tmp", "left by a killed run");
      for (const std::string& name : kept) t.WriteFile(folder + name, "kept");
    }
    const ToolRun run = RunTool(t, command + " -o link.out");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Outputs(t), (std::vector<std::string>{".hidden", ".linked.out." + alive + "-2.tmp", "demo.dem",
                                                    "demo.txt", "land.dem", "link.out", "real"}));
    std::vector<std::string> real;
    for (const auto& [name, bytes] : FilesIn(t.dir.path() / "real")) real.push_back(name);
    EXPECT_EQ(real, (std::vector<std::string>{".hidden", ".linked.out." + alive + "-2.tmp", "linked.out"}));
  }
}

// info, plot, export, check, diff and edit read a stream no further than
// the loader's reach, then stop and say so: a link to an endless device and
// a FIFO that an endless writer feeds end within the memory of a small demo.
TEST(DemToolStreams, AStreamIsReadUpToTheLoadersReach) {
  if (UnderAddressSanitizer()) GTEST_SKIP() << "the sanitizer needs more address space than the limit leaves";
  TestProgram t;
  t.WriteFile("small.dem", SmallDemo());
  fs::create_symlink("/dev/zero", t.dir.path() / "zero.dem");
  ASSERT_EQ(mkfifo((t.dir.path() / "fed.dem").c_str(), 0600), 0);
  const std::string limit = "ulimit -v 49152 && ";  // 48 MiB of address space
  // The writer opens the FIFO itself, so that it ends however the run goes;
  // the timeouts only keep a fault from holding the suite.
  const std::string feed = "(timeout 60 sh -c 'cat /dev/zero > fed.dem' &) && ";
  for (const std::string input : {"zero.dem", "fed.dem"}) {
    for (const std::string command : {"info", "plot", "export", "check", "diff", "edit"}) {
      SCOPED_TRACE(command + " " + input);
      const std::string output = command == "diff"                        ? " small.dem"
                                 : command == "info" || command == "check" ? ""
                                                                           : " -o " + command + ".out";
      const ToolRun run = RunInShell(t, limit + (input == "fed.dem" ? feed : "") + "timeout 60 \"$KORVANE_DEM\" " +
                                            command + " " + input + output);
      const std::string note = "korvane-dem: note: " + input +
                               " is a stream: read up to the loader's reach of 4194304 bytes; the rest is not read\n";
      EXPECT_EQ(run.err.substr(0, note.size()), note);
      EXPECT_EQ(run.status, 1) << run.err;  // zeros are no demo
      if (command == "info") {
        EXPECT_EQ(run.out.substr(0, run.out.find('\n')),
                  "Demo:          " + input + ", more than 4194304 bytes (a stream, read up to the loader's reach)");
      }
    }
  }
}

// A stream that ends within the loader's reach is read whole: its report
// and its text are those of the file.
TEST(DemToolStreams, AStreamThatEndsWithinTheReachIsShownAsTheFile) {
  TestProgram t;
  t.WriteFile("demo.dem", SmallDemo());
  const ToolRun file = RunTool(t, "info demo.dem");
  const ToolRun stream = RunInShell(t, "cat demo.dem | \"$KORVANE_DEM\" info -");
  EXPECT_EQ(stream.err, "");
  EXPECT_EQ(stream.out, "Demo:          standard input" + file.out.substr(file.out.find(',')));
  EXPECT_TRUE(RunInShell(t, "cat demo.dem | \"$KORVANE_DEM\" dump -").out == DumpDemo(SmallDemo()));
}

// dump scans the loader's reach in memory and passes the rest of a stream
// through as it comes, without a temporary file: from a FIFO and a long
// pipe the bytes come back exact, and the text is the file's but for the
// comments that tell the length. An endless stream gives an endless text in
// the same little memory.
TEST(DemToolStreams, DumpPassesTheRestOfAStreamThrough) {
  if (UnderAddressSanitizer()) GTEST_SKIP() << "the sanitizer needs more address space than the limit leaves";
  TestProgram t;
  const std::string shorter = LongDemo();
  std::string demo = shorter;
  while (demo.size() < (24u << 20)) demo += shorter.substr(SmallDemo().size());
  t.WriteFile("long.dem", demo);
  t.WriteFile("shorter.dem", shorter);
  ASSERT_EQ(mkfifo((t.dir.path() / "fed.dem").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", t.dir.path() / "zero.dem");
  // 48 MiB of address space, and no file of more than 64 KiB written.
  const std::string limit = "ulimit -v 49152 && ulimit -f 64 && ";
  const std::string back = " | \"$KORVANE_DEM\" build - | cmp - long.dem";
  const std::string feed = "(timeout 60 sh -c 'cat long.dem > fed.dem' &) && ";
  ToolRun run = RunInShell(t, limit + feed + "\"$KORVANE_DEM\" dump fed.dem" + back);
  EXPECT_EQ(run.status, 0) << run.err << run.out;
  run = RunInShell(t, limit + "cat long.dem | \"$KORVANE_DEM\" dump -" + back);
  EXPECT_EQ(run.status, 0) << run.err << run.out;
  run = RunInShell(t, limit + "\"$KORVANE_DEM\" dump zero.dem | head -n 2000000 | tail -n 2");
  const std::string zeros = "rest 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00\n";
  EXPECT_EQ(run.out, zeros + zeros);

  // The text of a stream past the reach, against the file's.
  const std::string text = RunInShell(t, "cat shorter.dem | \"$KORVANE_DEM\" dump -").out;
  std::string expected = DumpDemo(shorter);
  const std::string size = "# 5242887 bytes; ";
  expected.replace(expected.find(size), size.size(),
                   "# a stream of more than 4194304 bytes, its length told at its end; ");
  const std::size_t rest = expected.find("\n# rest: ") + 1;
  const std::size_t at = expected.find(" at ", rest) + 4;
  const std::string from = expected.substr(at, expected.find(' ', at) - at);
  expected.replace(rest, expected.find('\n', rest) - rest,
                   "# rest: the bytes from " + from + " to the end of the stream, where the load stops");
  expected += "# the stream ends after 5242887 bytes\n";
  EXPECT_TRUE(text == expected);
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
