// The real console: an ncursesw terminal that shows the screen model and
// reads keys, and the speaker that rings its bell. The only code that
// includes curses.
#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"

namespace korvane {

class Terminal : public Console, public Speaker {
 public:
  // Takes over the terminal (raw keys, colours, the alternate screen).
  Terminal();
  ~Terminal() override;  // restores the terminal

  std::string WaitKey(const Screen& screen) override;
  void Update(const Screen& screen) override;
  void Tone(double frequency, double ticks) override;
  void Alert() override;

  // Gives the terminal back; safe to call more than once.
  void Restore();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace korvane
