// The report box: the check's lines folded to the box, the visible page of
// them under the count line, and the keys that move the page.
#include "editor/translate/check_report.h"

#include <algorithm>

#include "editor/shell/dialogs.h"
#include "editor/shell/key_codes.h"
#include "editor/shell/program.h"
#include "engine/command_check.h"

namespace korvane {
namespace {

// The box fills the work area, rows 4 to 25 and the whole width, in the
// colours of the menu bar's prompt (bright white on blue) round the work
// area's black on grey; the count line stands in blue on its first row,
// a problem in red, so that the problems stand out as the page scrolls.
constexpr int BoxTop = ScrollRegionTop, BoxBottom = ScreenRows;
constexpr int CountRow = BoxTop + 1, FirstLineRow = BoxTop + 2, LastLineRow = BoxBottom - 1;
constexpr int PageRows = LastLineRow - FirstLineRow + 1;
constexpr int TextColumn = 3;
constexpr std::size_t TextWidth = ScreenColumns - 2 * (TextColumn - 1);
constexpr int EdgeColour = 15, EdgeBackground = 1;
constexpr int TextColour = 0, CountColour = 1, ProblemColour = 4, InsideBackground = 7;

const KeyHelp CheckReportHelp[] = {
    {"Up, Down", "scroll one line"},
    {"PgUp, PgDn", "scroll one page"},
    {"Home, End", "the first lines, the last"},
    {"Esc", "back to the main menu; nothing is changed"},
    {"F1, ?", "this help"},
};

struct ReportRow {
  std::string text;
  bool problem = false;
};

// Each line folded at its last blank within the width (or cut at the width
// when it has none there), the rows after its first indented by two blanks.
void FoldInto(std::vector<ReportRow>& rows, std::string line, bool problem) {
  const std::string indent = "  ";
  bool first = true;
  while (line.size() > TextWidth) {
    std::size_t cut = line.rfind(' ', TextWidth);
    if (cut == std::string::npos || cut <= indent.size()) cut = TextWidth;
    rows.push_back({line.substr(0, cut), problem});
    line = indent + line.substr(line[cut] == ' ' ? cut + 1 : cut);
    first = false;
  }
  if (first || line != indent) rows.push_back({line, problem});
}

std::vector<ReportRow> ReportRows(const CommandCheck& check) {
  std::vector<ReportRow> rows;
  for (const CheckLine& line : check.Lines) FoldInto(rows, CheckLineText(line), line.Kind == CheckKind::Problem);
  return rows;
}

// The frame of the box, its title and the rows it shows of how many.
void DrawEdges(Screen& s, std::size_t top, std::size_t rows) {
  s.Colour(EdgeColour, EdgeBackground);
  DrawBox(s, BoxTop, 1, BoxBottom, ScreenColumns);
  PrintAt(s, BoxTop, 3, " Command check: what a translation would do ");
  const std::string shown = rows == 0 ? " no lines "
                                      : " lines " + std::to_string(top + 1) + "-" +
                                            std::to_string(std::min(rows, top + PageRows)) + " of " +
                                            std::to_string(rows) + " ";
  PrintAt(s, BoxBottom, 3, shown);
  const std::string keys = " Up Down PgUp PgDn scroll, Esc back ";
  PrintAt(s, BoxBottom, ScreenColumns - 2 - static_cast<int>(keys.size()), keys);
}

void DrawPage(Screen& s, const std::string& count, const std::vector<ReportRow>& rows, std::size_t top) {
  DrawEdges(s, top, rows.size());
  const auto row = [&](int at, const std::string& text, int colour) {
    s.Colour(colour, InsideBackground);
    std::string cells = " " + text;
    cells.resize(ScreenColumns - 2, ' ');
    PrintAt(s, at, 2, cells);
  };
  row(CountRow, count, CountColour);
  for (int r = 0; r < PageRows; ++r) {
    const std::size_t index = top + static_cast<std::size_t>(r);
    if (index < rows.size())
      row(FirstLineRow + r, rows[index].text, rows[index].problem ? ProblemColour : TextColour);
    else
      row(FirstLineRow + r, "", TextColour);
  }
  NormalColours(s);
}

// The first row shown after a scroll key, within the report.
std::size_t Scrolled(const std::string& key, std::size_t top, std::size_t rows) {
  const std::size_t last = rows > PageRows ? rows - PageRows : 0;
  std::size_t to = top;
  if (key == UpKey) to = top > 0 ? top - 1 : 0;
  if (key == DownKey) to = top + 1;
  if (key == PageUpKey) to = top > PageRows ? top - PageRows : 0;
  if (key == PageDownKey) to = top + PageRows;
  if (key == HomeKey) to = 0;
  if (key == EndKey) to = last;
  return std::min(to, last);
}

}  // namespace

CommandCheck CheckLoadedDemo(const Program& p) {
  return CheckCommands({p.store, p.macros, p.commands, MacroListFile});
}

void CheckReport(Program& p) {
  p.shell.ModuleName = "CheckReport module";
  const CommandCheck check = CheckLoadedDemo(p);
  const std::string count = CheckCountText(check);
  const std::vector<ReportRow> rows = ReportRows(check);
  std::size_t top = 0;
  const std::string validKeys = std::string(1, EscapeKey) + RowMoveKeys;
  for (;;) {
    DrawPage(p.screen, count, rows, top);
    const std::string key = NoCRMenu(p, "Command Check", "Up, Down, PgUp, PgDn scroll the report, or <esc>",
                                     DemoInformation(p.store), validKeys, CheckReportHelp);
    if (key == Escape) break;
    top = Scrolled(key, top, rows.size());
  }
  NormalColours(p.screen);
  p.screen.Clear();
}

}  // namespace korvane
