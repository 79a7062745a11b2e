// The stop signals: every signal whose default action ends the process,
// but those of a fault in the program itself. Their handler only notes the
// signal, and the console looks for it on every key wait and every step of
// a long loop, so that the run unwinds from wherever it is.
#pragma once

#include <cerrno>
#include <string>

namespace korvane {

// Thrown once a stop signal has been noted, so that the stack unwinds
// (temporary output files are removed, the terminal is restored) and the
// program ends with status 128 + signal. Not a std::exception on purpose:
// nothing in the editor may catch it on the way up.
struct Interrupted {
  int signal;
};

// Puts the noting handler in place for the stop signals, none noted yet.
// A signal already ignored when the run starts (as nohup leaves SIGHUP)
// stays ignored.
void NoteStopSignals();
// The faults of the program itself (SIGSEGV, SIGBUS, SIGFPE, SIGILL,
// SIGABRT, SIGTRAP, SIGSYS) cannot unwind: their handler calls giveBack,
// which may do only what a signal handler may, writes which signal it was
// and ends the process at once with status 128 + signal.
void HandleFaultSignals(void (*giveBack)());
// Gives the stop signals, and the faults, back their default handling.
void DefaultStopSignals();
// Notes a stop as its signal's handler would: Ctrl-C typed on the terminal
// stands for SIGINT, the end of the terminal's input for SIGHUP.
void NoteStopSignal(int signal);
// Forgets a noted signal, so that the work done after a stop (the recovery
// copy) is not stopped by it again.
void ForgetStopSignal();
// Throws Interrupted when a stop signal has been noted, unless stops are
// held.
void CheckStopSignal();
// The stop signal noted and not yet acted on, or 0.
int NotedStopSignal();
// The line a run stopped by a signal ends with:
// "korvane: stopped by signal 15 (Terminated)".
std::string StopLine(int signal);

// While one lives, a noted stop waits: CheckStopSignal does not throw and
// Uninterrupted runs its call again, so that the commit of a save runs to
// its end. The stop is acted on at the next look after it.
class StopsHeld {
 public:
  StopsHeld();
  ~StopsHeld();
  StopsHeld(const StopsHeld&) = delete;
  StopsHeld& operator=(const StopsHeld&) = delete;
};

// Runs a system call again when a signal interrupted it (-1 with EINTR). A
// stop signal noted meanwhile ends the run instead, as a stop and never as
// a file or printer error.
template <typename Call>
auto Uninterrupted(Call call) {
  for (;;) {
    auto result = call();
    if (result != -1 || errno != EINTR) return result;
    CheckStopSignal();
  }
}

}  // namespace korvane
