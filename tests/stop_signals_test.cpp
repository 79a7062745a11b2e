// Which signals are stops, a stop signal that arrives while a long loop
// runs ends the run from the loop's next step, an interrupted save or
// splice leaves the old files as they were and no temporary file behind,
// and one that arrives while a save commits lets the save complete and
// then ends the run.
#include "editor/demo/load_demo.h"
#include "editor/demo/save_menu.h"
#include "editor/shell/main_program.h"
#include "editor/splice/splice_run.h"
#include "format/demo_scan.h"
#include "format/splice_plan.h"
#include "platform/stop_signals.h"
#include "support/demo_builder.h"
#include "support/test_program.h"

#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace {

// A file system whose syncs a signal may interrupt, as a slow or network
// one can: this program's own fsync, which the editor's code calls in
// place of the system's. Armed, the sync of that number raises the signal
// and, when told, fails as interrupted, having done nothing.
struct SyncStandIn {
  int syncs = 0;
  int signalAt = 0;  // 0: never
  int signal = 0;
  bool interrupted = false;
} sync_stand_in;

}  // namespace

extern "C" int fsync(int descriptor) {
  SyncStandIn& s = sync_stand_in;
  if (++s.syncs == s.signalAt) {
    std::raise(s.signal);
    if (s.interrupted) {
      errno = EINTR;
      return -1;
    }
  }
  return static_cast<int>(syscall(SYS_fsync, descriptor));
}

namespace korvane::test {
namespace {

// A console that raises the signal on a given step of a loop and then looks
// for it, as the terminal does on every step.
class SignallingConsole : public ScriptConsole {
 public:
  int signalAt = 0;
  int signal = SIGTERM;
  void Update(const Screen& screen) override {
    ScriptConsole::Update(screen);
    if (updates == signalAt) std::raise(signal);
    CheckStopSignal();
  }
};

// A signal a test raised is forgotten after it, so that it stops no run of
// the tests that follow in the same process.
struct StopSignalTest : ::testing::Test {
  void SetUp() override { NoteStopSignals(); }
  void TearDown() override {
    DefaultStopSignals();
    ForgetStopSignal();
  }
};

// The signal CheckStopSignal throws once the signal is raised, or 0.
int StopOf(int signal) {
  ForgetStopSignal();
  std::raise(signal);
  try {
    CheckStopSignal();
  } catch (const Interrupted& stop) {
    return stop.signal;
  }
  return 0;
}

void (*HandlerOf(int signal))(int) {
  struct sigaction current {};
  sigaction(signal, nullptr, &current);
  return current.sa_handler;
}

TEST_F(StopSignalTest, EverySignalThatWouldEndTheRunIsNotedAndAnIgnoredOneStaysIgnored) {
  for (int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGPIPE, SIGALRM, SIGVTALRM, SIGXCPU,
                     SIGRTMIN, SIGRTMAX})
    EXPECT_EQ(StopOf(signal), signal) << strsignal(signal);
  // Stopping and continuing keep their own handling, as do the faults of
  // the program itself.
  for (int signal : {SIGTSTP, SIGTTIN, SIGTTOU, SIGCONT, SIGWINCH, SIGSEGV, SIGABRT})
    EXPECT_NE(HandlerOf(signal), &NoteStopSignal) << strsignal(signal);

  DefaultStopSignals();
  std::signal(SIGUSR2, SIG_IGN);
  NoteStopSignals();
  EXPECT_EQ(HandlerOf(SIGUSR2), SIG_IGN);
  EXPECT_EQ(HandlerOf(SIGUSR1), &NoteStopSignal);
  DefaultStopSignals();
  EXPECT_EQ(HandlerOf(SIGUSR2), SIG_IGN);
  EXPECT_EQ(HandlerOf(SIGUSR1), SIG_DFL);
  std::signal(SIGUSR2, SIG_DFL);
}

TEST_F(StopSignalTest, SaveInterruptedHalfWayLeavesTheOldFiles) {
  const int signals[] = {SIGTERM, SIGHUP, SIGINT};
  for (int signal : signals) {
    NoteStopSignals();
    TestProgram t;
    SignallingConsole console;
    console.signal = signal;
    Program p(Platform{console, t.speaker, t.printer, t.clock}, Files(t.dir.path()));
    t.WriteFile("TRIP.DEM", Frames(2000, "\x46"));
    t.WriteFile("OUT.DEM", "old output");
    t.WriteFile("fs4.dem", "old startup");
    LoadDemo(p, "TRIP.DEM");
    ASSERT_EQ(p.store.FrameCount(), 2000);
    console.signalAt = console.updates + 1000;
    try {
      WriteDemo(p, "OUT.DEM", SaveAnswers{false, false, true});
      FAIL() << "the save was not interrupted";
    } catch (const Interrupted& stop) {
      EXPECT_EQ(stop.signal, signal);
    }
    EXPECT_EQ(p.shell.ModuleName, "SaveDemo module");  // the save's own name stands however it ends
    EXPECT_EQ(t.ReadFile("OUT.DEM"), "old output");
    EXPECT_EQ(t.ReadFile("fs4.dem"), "old startup");
    EXPECT_EQ(t.DirectoryNames(), (std::vector<std::string>{"OUT.DEM", "TRIP.DEM", "fs4.dem"}));
  }
}

// A save of TRIP.DEM as OUT.DEM with the startup copy syncs four times: the
// two new files, then the directory after each rename. A stop signal at any
// of them, whether it interrupts the sync or not, waits for the commit: both
// files are complete, and the run then ends with 128 + the signal after its
// successful exit, which leaves nothing unsaved to keep.
TEST_F(StopSignalTest, ASignalWhileASaveCommitsEndsTheRunOnceTheSaveIsComplete) {
  const std::string trip = Frames(30, "\x46");
  std::string saved;
  {
    TestProgram plain;
    plain.WriteFile("TRIP.DEM", trip);
    LoadDemo(plain.p, "TRIP.DEM");
    WriteDemo(plain.p, "OUT.DEM", SaveAnswers{false, false, false});
    saved = plain.ReadFile("OUT.DEM");
  }
  for (const int signal : {SIGTERM, SIGHUP}) {
    for (int signalAt = 1; signalAt <= 4; ++signalAt) {
      for (const bool interrupted : {true, false}) {
        const std::string trace = std::string(strsignal(signal)) + " at sync " + std::to_string(signalAt) +
                                  (interrupted ? ", interrupted" : "");
        NoteStopSignals();
        TestProgram t;
        t.WriteFile("KORVANE.KEY", "end,-1\r\n");
        t.WriteFile("TRIP.DEM", trip);
        t.WriteFile("OUT.DEM", "old output");
        t.Type("s");
        t.TypeLine("trip");
        t.Type("ss");
        t.TypeLine("out");
        t.Type("ynyy");  // overwrite, not centred, the startup copy, proceed
        sync_stand_in = {0, signalAt, signal, interrupted};
        const ProgramEnded ended = RunProgram(t.p);
        const int syncs = sync_stand_in.syncs;
        sync_stand_in = {};
        EXPECT_GE(syncs, signalAt) << trace;
        EXPECT_EQ(ended.status, 128 + signal) << trace;
        EXPECT_TRUE(ended.successfulExit) << trace;
        EXPECT_EQ(ended.lastLine, "KORVANE v 1.0: successful exit") << trace;
        EXPECT_EQ(ended.wordsLine, StopLine(signal)) << trace;
        EXPECT_EQ(t.ReadFile("OUT.DEM"), saved) << trace;
        EXPECT_EQ(t.ReadFile("fs4.dem"), saved) << trace;
        EXPECT_EQ(t.DirectoryNames(), (std::vector<std::string>{"KORVANE.KEY", "OUT.DEM", "TRIP.DEM", "fs4.dem"}))
            << trace;
      }
    }
  }
}

// The copy of a splice looks for the signal itself, before every piece it
// copies, so it ends at the next piece even under a console that never
// looks: the temporary output is removed and the old output stays.
TEST_F(StopSignalTest, SpliceStopsAtTheNextPieceAndKeepsTheOldOutput) {
  TestProgram t;
  const std::string big(std::size_t{4} << 20, 'a');
  t.WriteFile("CLIMB.DEM", "\x80\x82" + big);
  t.WriteFile("LAND.DEM", "\x80\x82" + big);
  t.WriteFile("OUT.DEM", "old output");
  const auto before = t.DirectoryNames();
  const int signalAt = 80;  // in the second input's copy
  t.console.onUpdate = [&](const Screen&) {
    if (t.console.updates == signalAt) std::raise(SIGTERM);
  };
  const FileSlot first{"CLIMB.DEM", "DEM", 0, 0}, second{"LAND.DEM", "DEM", 0, 0};
  try {
    Splice(t.p, SplicePlan{Marker::No, Marker::Yes}, first, second, "OUT.DEM");
    FAIL() << "the splice was not stopped";
  } catch (const Interrupted& stop) {
    EXPECT_EQ(stop.signal, SIGTERM);
  }
  EXPECT_EQ(t.console.updates, signalAt);
  EXPECT_EQ(t.ReadFile("OUT.DEM"), "old output");
  EXPECT_EQ(t.DirectoryNames(), before);
}

}  // namespace
}  // namespace korvane::test
