// The noting handler of the stop signals.
#include "platform/stop_signals.h"

#include <array>
#include <csignal>

namespace korvane {
namespace {

// The signal noted by the handler; a handler can share nothing but a flag.
volatile std::sig_atomic_t noted_signal = 0;
constexpr std::array<int, 3> StopSignals = {SIGTERM, SIGHUP, SIGINT};

void NoteSignal(int signal) { noted_signal = signal; }

void SetStopHandlers(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  for (int signal : StopSignals) sigaction(signal, &action, nullptr);
}

}  // namespace

void NoteStopSignals() {
  noted_signal = 0;
  SetStopHandlers(NoteSignal);
}
void DefaultStopSignals() { SetStopHandlers(SIG_DFL); }

void CheckStopSignal() {
  if (noted_signal != 0) throw Interrupted{noted_signal};
}

}  // namespace korvane
