// The real console: an ncursesw terminal that shows the screen model and
// reads keys, and the speaker that rings its bell. With the pictures it
// sends (terminal_picture.*), the only code that includes curses.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/platform.h"
#include "platform/stop_signals.h"

namespace korvane {

// The terminal cannot be taken over (an unknown terminal type).
struct TerminalUnavailable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Terminal : public Console, public Speaker {
 public:
  // Takes over the terminal (raw keys, colours, the alternate screen) and
  // installs the signal handlers. Throws TerminalUnavailable.
  Terminal();
  ~Terminal() override;  // restores the terminal
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Shows the whole screen with its cursor, then sleeps until a key arrives.
  std::string WaitKey(const Screen& screen) override;
  // Shows the screen at most about 60 times a second.
  void Update(const Screen& screen) override;
  // Shows the screen now (the last picture before the terminal is given back).
  void Show(const Screen& screen);
  std::uint64_t Pictures() const override;
  // Shows the screen and reads the keys typed so far, without waiting.
  bool KeyWaiting(const Screen& screen) override;
  void Tone(double frequency, double ticks) override;
  void Alert() override;

  // Gives the terminal back; safe to call more than once.
  void Restore();

  struct State;  // the curses state, known only to the presenter

 private:
  std::unique_ptr<State> state_;
};

}  // namespace korvane
