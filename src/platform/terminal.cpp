// A plain ncursesw presenter (placeholder, refined by the terminal work).
#include "platform/terminal.h"

#include <curses.h>

#include "platform/screen.h"

namespace korvane {

struct Terminal::State {
  bool active = false;
};

Terminal::Terminal() : state_(std::make_unique<State>()) {
  initscr();
  raw();
  noecho();
  keypad(stdscr, TRUE);
  state_->active = true;
}

Terminal::~Terminal() { Restore(); }

void Terminal::Restore() {
  if (state_->active) endwin();
  state_->active = false;
}

void Terminal::Update(const Screen& screen) {
  for (int r = 1; r <= 25; ++r) {
    move(r - 1, 0);
    for (int c = 1; c <= 80; ++c) {
      unsigned char ch = screen.At(r, c).ch;
      addch(ch >= 32 && ch < 127 ? ch : '?');
    }
  }
  refresh();
}

std::string Terminal::WaitKey(const Screen& screen) {
  Update(screen);
  int ch = getch();
  return std::string(1, static_cast<char>(ch == '\n' ? '\r' : ch));
}

void Terminal::Tone(double, double) {}
void Terminal::Alert() { beep(); }

}  // namespace korvane
