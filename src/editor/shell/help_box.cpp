// The help box: drawn over rows 4 to 25 in the colours of every box, and
// taken away again by writing back the cells it covered.
#include "editor/shell/help_box.h"

#include <algorithm>

#include "editor/shell/dialogs.h"
#include "editor/shell/key_codes.h"
#include "editor/shell/program.h"

namespace korvane {
namespace {

constexpr int BoxLeft = 5, BoxRight = 76;
constexpr int KeyColumn = 8, ActionColumn = 25;
constexpr int WorkRows = ScreenRows - ScrollRegionTop + 1;
const std::string ClosingPrompt = "Any key to go back";

// The box with its title in the top edge and the closing prompt in the
// bottom edge, a blank row above and below the key lines; centred in the
// rows under the menu bar.
void DrawHelpBox(Screen& s, const std::string& boxTitle, MenuHelp help) {
  const int height = static_cast<int>(help.size()) + 4;
  const int top = ScrollRegionTop + std::max(0, (WorkRows - height) / 2);
  const int bottom = top + height - 1;
  s.Colour(15, 9);
  DrawBox(s, top, BoxLeft, bottom, BoxRight);
  PrintAt(s, top, BoxLeft + 2, " " + boxTitle + " ");
  PrintAt(s, bottom, BoxRight - 2 - static_cast<int>(ClosingPrompt.size()), " " + ClosingPrompt + " ");
  s.Colour(1, 3);
  const std::string inside(static_cast<std::size_t>(BoxRight - BoxLeft - 1), ' ');
  for (int row = top + 1; row < bottom; ++row) PrintAt(s, row, BoxLeft + 1, inside);
  int row = top + 2;
  for (const KeyHelp& line : help) {
    s.Colour(0, 3);
    PrintAt(s, row, KeyColumn, line.keys);
    s.Colour(1, 3);
    PrintAt(s, row++, ActionColumn, line.action);
  }
}

// Writes every cell of the saved screen back and returns to its colours,
// text region and cursor.
void PutBack(Screen& s, const Screen& saved) {
  for (int row = 1; row <= ScreenRows; ++row)
    for (int column = 1; column <= ScreenColumns; ++column) s.Put(row, column, saved.At(row, column));
  if (saved.ScrollRegionSet())
    s.SetScrollRegion();
  else
    s.ResetScrollRegion();
  s.Colour(saved.Foreground(), saved.Background(), saved.Border());
  s.Locate(saved.CursorRow(), std::min(saved.CursorColumn(), ScreenColumns));
}

}  // namespace

bool IsHelpKey(const std::string& key) { return key == F1Key || key == "?"; }

void ShowHelpBox(Program& p, const std::string& boxTitle, MenuHelp help) {
  const Screen saved = p.screen;
  DrawHelpBox(p.screen, boxTitle, help);
  KeyWait(p, "");
  PutBack(p.screen, saved);
}

}  // namespace korvane
