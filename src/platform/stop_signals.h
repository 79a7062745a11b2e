// The stop signals (SIGTERM, SIGHUP, SIGINT): their handler only notes the
// signal, and the console looks for it on every key wait and every step of
// a long loop, so that the run unwinds from wherever it is.
#pragma once

#include <cerrno>

namespace korvane {

// Thrown once a stop signal has been noted, so that the stack unwinds
// (temporary output files are removed, the terminal is restored) and the
// program ends with status 128 + signal. Not a std::exception on purpose:
// nothing in the editor may catch it on the way up.
struct Interrupted {
  int signal;
};

// Puts the noting handler in place for the stop signals, none noted yet.
void NoteStopSignals();
// Gives the stop signals back their default handling.
void DefaultStopSignals();
// Throws Interrupted when a stop signal has been noted.
void CheckStopSignal();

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
