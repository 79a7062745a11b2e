// The stop signals (SIGTERM, SIGHUP, SIGINT): their handler only notes the
// signal, and the console looks for it on every key wait and every step of
// a long loop, so that the run unwinds from wherever it is.
#pragma once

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

}  // namespace korvane
