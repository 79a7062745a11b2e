// The noting handler of the stop signals.
#include "platform/stop_signals.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstring>

namespace korvane {
namespace {

// The signal noted by the handler; a handler can share nothing but a flag.
volatile std::sig_atomic_t noted_signal = 0;
// How many StopsHeld live.
int stops_held = 0;

// Signals whose default action does not end the process (they stop it,
// continue it, or are ignored), and KILL, which cannot be caught.
constexpr std::array<int, 9> HarmlessSignals = {SIGKILL, SIGSTOP, SIGTSTP, SIGTTIN, SIGTTOU,
                                                SIGCONT, SIGCHLD, SIGURG,  SIGWINCH};
// A fault of the program itself: its handler cannot return to the failing
// instruction, so these keep their default action.
constexpr std::array<int, 7> FaultSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};

bool IsStopSignal(int signal) {
  const auto in = [signal](const auto& list) { return std::find(list.begin(), list.end(), signal) != list.end(); };
  return !in(HarmlessSignals) && !in(FaultSignals);
}

// Every stop signal up to the last real-time one; numbers that the C
// library keeps for itself refuse a new action and are left alone.
template <typename Change>
void ForEachStopSignal(Change change) {
  for (int signal = 1; signal <= SIGRTMAX; ++signal)
    if (IsStopSignal(signal)) change(signal);
}

void SetAction(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

bool HandledBy(int signal, void (*handler)(int)) {
  struct sigaction current {};
  return sigaction(signal, nullptr, &current) == 0 && current.sa_handler == handler;
}

// What gives the terminal back after a fault; set before the handler is.
void (*volatile give_back)() = nullptr;

// Writes "korvane: stopped by signal N" with what a handler may use.
void WriteFaultLine(int signal) {
  char line[] = "korvane: stopped by signal NN\n";
  char* digits = line + sizeof(line) - 4;
  if (signal < 10) {
    digits[0] = static_cast<char>('0' + signal);
    digits[1] = '\n';
    digits[2] = '\0';
  } else {
    digits[0] = static_cast<char>('0' + signal / 10 % 10);
    digits[1] = static_cast<char>('0' + signal % 10);
  }
  const ssize_t written = write(STDERR_FILENO, line, std::strlen(line));
  static_cast<void>(written);  // nothing more can be done
}

void EndAfterFault(int signal) {
  if (give_back) give_back();
  WriteFaultLine(signal);
  _exit(128 + signal);
}

}  // namespace

// Also the handler itself.
void NoteStopSignal(int signal) { noted_signal = signal; }
void ForgetStopSignal() { noted_signal = 0; }

void NoteStopSignals() {
  noted_signal = 0;
  ForEachStopSignal([](int signal) {
    if (!HandledBy(signal, SIG_IGN)) SetAction(signal, NoteStopSignal);
  });
}

void HandleFaultSignals(void (*giveBack)()) {
  give_back = giveBack;
  for (int signal : FaultSignals) SetAction(signal, EndAfterFault);
}

void DefaultStopSignals() {
  ForEachStopSignal([](int signal) {
    if (HandledBy(signal, NoteStopSignal)) SetAction(signal, SIG_DFL);
  });
  for (int signal : FaultSignals)
    if (HandledBy(signal, EndAfterFault)) SetAction(signal, SIG_DFL);
}

void CheckStopSignal() {
  if (noted_signal != 0 && stops_held == 0) throw Interrupted{noted_signal};
}

int NotedStopSignal() { return noted_signal; }

std::string StopLine(int signal) {
  return "korvane: stopped by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
}

StopsHeld::StopsHeld() { ++stops_held; }
StopsHeld::~StopsHeld() { --stops_held; }

}  // namespace korvane
