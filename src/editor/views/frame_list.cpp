// The frame list: the cells of a frame's row, the rows shown around the
// highlighted frame, and the list's keys.
#include "editor/views/frame_list.h"

#include <algorithm>
#include <set>
#include <string>

#include "editor/frames/frame_edit.h"
#include "editor/shell/dialogs.h"
#include "editor/shell/key_codes.h"
#include "editor/shell/program.h"
#include "editor/translate/check_report.h"
#include "editor/views/play.h"
#include "editor/views/search.h"
#include "engine/command_table.h"
#include "format/frame_store.h"
#include "format/saved_demo.h"

namespace korvane {
namespace {

// The columns of a row: the mark, the frame number (4), its start as m:ss
// (6), its seconds ("5s"), the comment (45) and the key codes (17), a blank
// between two fields. The highlight covers the first four fields, so that a
// step of the highlight changes only them in two rows.
constexpr int NumberColumn = 2, TimeColumn = 7, SecondsColumn = 14, CommentColumn = 18, KeysColumn = 64;
constexpr int HighlightEnd = 16;
constexpr std::size_t CommentWidth = 45, KeysWidth = 17;
constexpr int ListTop = ScrollRegionTop, ListRows = ScreenRows - ListTop + 1;

// The colours, on the work area's grey. A frame outside the cut range (the
// frames a save writes now, all of them while the cuts are improper;
// translating the cut commands sets it) is cyan,
// a command comment red, the highlight bright white on blue (bright cyan
// for a frame outside the cut range), a mark bright white on red: told
// apart by their hue also where bright colours are only bold.
constexpr Cell Normal{' ', 0, 7}, Outside{' ', 3, 7}, Command{' ', 4, 7};
constexpr Cell Highlight{' ', 15, 1}, HighlightOutside{' ', 11, 1}, Marked{' ', 15, 4};

// The key codes as numbers with commas between them, as typed in the
// frame editor: "70,80,12".
std::string CompactKeyCodes(const std::string& keys) {
  std::string text;
  for (char code : keys) text += (text.empty() ? "" : ",") + std::to_string(static_cast<unsigned char>(code));
  return text;
}

void Write(RowCells& cells, int column, const std::string& text, Cell colours) {
  for (std::size_t i = 0; i < text.size() && column + static_cast<int>(i) <= ScreenColumns; ++i) {
    Cell& cell = cells[static_cast<std::size_t>(column - 1) + i];
    cell = colours;
    cell.ch = static_cast<std::uint8_t>(text[i]);
  }
}

}  // namespace

FrameRows::FrameRows(const FrameStore& store, const MacroList& macros, FrameMark mark)
    : store_(store), macros_(macros), times_(store), mark_(std::move(mark)) {}

RowCells FrameRows::Row(int frame, bool current) const {
  const bool outside = !SavedRange(store_, SaveAnswers{}).Holds(frame);
  const Cell plain = outside ? Outside : Normal;
  RowCells cells;
  cells.fill(plain);
  if (current) std::fill(cells.begin(), cells.begin() + HighlightEnd, outside ? HighlightOutside : Highlight);
  const Cell front = cells[0];
  Write(cells, NumberColumn, RightAligned(std::to_string(frame), 4), front);
  Write(cells, TimeColumn, RightAligned(MinutesText(times_.Start(frame)), 6), front);
  Write(cells, SecondsColumn, RightAligned(std::to_string(store_.Record(frame).Seconds) + "s", 3), front);
  const std::string& comment = store_.FrameComment(frame);
  Write(cells, CommentColumn, FitText(comment, CommentWidth), IsCommandComment(comment, macros_) ? Command : plain);
  Write(cells, KeysColumn, FitText(CompactKeyCodes(store_.FrameKeys(frame)), KeysWidth), plain);
  if (const char sign = mark_ ? mark_(frame) : 0) Write(cells, 1, std::string(1, sign), Marked);
  return cells;
}

namespace {

// The frames shown, from the top row's, and the highlighted one.
struct ListPlace {
  int current = 1;
  int top = 1;
  int last = 1;

  int LowestTop() const { return std::max(1, last - ListRows + 1); }
  // The top moved as little as needed to show the highlighted frame.
  void Follow() { top = std::clamp(top, current - ListRows + 1, current); }
  // A frame out of sight comes to the middle row.
  void Centre() {
    if (current < top || current >= top + ListRows) top = std::clamp(current - ListRows / 2, 1, LowestTop());
  }
  void MoveTo(int frame) {
    current = std::clamp(frame, 1, last);
    Follow();
  }
  // A page moves the list with the highlight, which keeps its row where it can.
  void Page(int rows) {
    top = std::clamp(top + rows, 1, LowestTop());
    current = std::clamp(current + rows, 1, last);
    Follow();
  }
};

void DrawList(Screen& s, const FrameRows& rows, const ListPlace& place) {
  for (int row = 0; row < ListRows; ++row) {
    const int frame = place.top + row;
    RowCells cells;
    cells.fill(Normal);
    if (frame <= place.last) cells = rows.Row(frame, frame == place.current);
    for (int column = 1; column <= ScreenColumns; ++column)
      s.Put(ListTop + row, column, cells[static_cast<std::size_t>(column - 1)]);
  }
}

// The last two lines tell the row's fields and colours.
const KeyHelp FrameListHelp[] = {
    {"Up, Down", "previous frame, next frame"},
    {"PgUp, PgDn", "a page of 22 frames back, on"},
    {"Home, End", "first frame, last frame"},
    {"Enter", "back to the frame menu at this frame"},
    {"E", "edit this frame: replace its comment or keys"},
    {"/", "search the comments (Enter alone: the last text)"},
    {"Space", "play from this frame at the recorded pace"},
    {"+, -", "in a play: faster, slower (1x, 4x, 16x the pace)"},
    {"any other key", "in a play: stop at the frame reached"},
    {"Esc", "back to the frame menu at this frame"},
    {"F1, ?", "this help"},
    {"a row", "frame, start m:ss, seconds, comment, key codes"},
    {"colours", "blue: this frame, red: commands, cyan: not saved"},
    {"!", "a problem the command check (C) finds in the frame"},
};

void MoveByKey(ListPlace& place, const std::string& key) {
  if (key == UpKey) place.MoveTo(place.current - 1);
  if (key == DownKey) place.MoveTo(place.current + 1);
  if (key == PageUpKey) place.Page(-ListRows);
  if (key == PageDownKey) place.Page(ListRows);
  if (key == HomeKey) place.MoveTo(1);
  if (key == EndKey) place.MoveTo(place.last);
}

}  // namespace

void FrameList(Program& p) {
  p.shell.ModuleName = "FrameList module";
  // Frames where the command check finds a problem carry its mark; an edit
  // checks the demo again.
  std::set<int> problems = CheckLoadedDemo(p).ProblemFrames();
  const FrameRows rows(p.store, p.macros, [&](int frame) { return problems.count(frame) ? '!' : '\0'; });
  ListPlace place;
  place.last = LastFrame(p.store);
  place.current = std::clamp<int>(p.view.CurrentFrame, 1, place.last);
  place.Centre();
  const std::string validKeys = RowMoveKeys + Enter + Escape + "e/ ";
  // A search's notice stays until the next key.
  bool drawn = false;
  for (;;) {
    if (!drawn) DrawList(p.screen, rows, place);
    drawn = false;
    const std::string key = NoCRMenu(p, "Frame List",
                                      "Up/Down, PgUp/PgDn, Home/End, (E)dit, (/) search, <space> play or <esc>",
                                      DemoInformation(p.store), validKeys, FrameListHelp);
    if (IsValidKey(key, RowMoveKeys)) {
      MoveByKey(place, key);
      continue;
    }
    switch (key[0]) {
      case 'E': {
        std::int16_t frame = static_cast<std::int16_t>(place.current);
        FrameEdit(p, frame, FrameEditMode::Edit);
        problems = CheckLoadedDemo(p).ProblemFrames();
        break;
      }
      case '/': {
        const SearchResult result = SearchComments(p, place.current);
        place.current = result.frame;
        place.Centre();
        DrawList(p.screen, rows, place);
        SearchNotice(p, result);
        drawn = true;
        break;
      }
      case ' ':
        place.current = PlayFrames(p, place.current, [&](int frame) {
          place.MoveTo(frame);
          DrawList(p.screen, rows, place);
        });
        break;
      default:  // Enter, Esc
        p.view.CurrentFrame = static_cast<std::int16_t>(place.current);
        return;
    }
  }
}

}  // namespace korvane
