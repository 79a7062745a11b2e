// PrintFrame and CheckMem.
#include "editor/shell/progress.h"

#include <cmath>

#include "base/numbers.h"
#include "editor/shell/dialogs.h"
#include "editor/shell/program.h"

namespace korvane {
void PrintFrame(Program& p, std::string& title, const std::string& label, std::int16_t number) {
  Screen& s = p.screen;
  p.shell.ModuleName = "PrintFrame module";
  s.Colour(15, 9, 3);
  if (title.size() > 34) title = title.substr(0, 52) + "... ";
  DrawBox(s, 10, 4, 14, 64);
  // The title sits in the top edge from its second character on.
  PrintAt(s, 10, 6, (" " + title + " ").substr(0, 58));
  s.Colour(1, 3);
  for (int row = 11; row <= 13; ++row) PrintAt(s, row, 5, std::string(59, ' '));
  const int start = 4 + static_cast<int>(std::floor((55 - static_cast<int>(label.size())) / 2.0));
  s.Colour(15, 4);
  PrintAt(s, 12, start, " " + label + ": " + PrintedNumber(number));
  s.NewLine();
  s.Colour(1, 3, 3);
  p.platform.console.Update(s);
}

void PrintFrame(Program& p, const std::string& title, const std::string& label, std::int16_t number) {
  std::string copy = title;
  PrintFrame(p, copy, label, number);
}

void CheckMem(Program& p) {
  p.shell.ModuleName = "CheckMem module";
  const float figure = static_cast<float>(p.platform.clock.FreeMemory());
  Warning(p, WaitFlag::NoWait, "Memory Status...", RealText(figure), "", "");
}

}  // namespace korvane
