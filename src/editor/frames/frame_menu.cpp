// FrameMenu: its keys, the go-to prompt, the comment and key searches, the
// text search and the views beside the menu, Ctrl-K and the Ctrl-P frame
// listing.
#include "editor/frames/frame_menu.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "base/errors.h"
#include "base/numbers.h"
#include "editor/frames/frame_edit.h"
#include "editor/history/undo_redo.h"
#include "editor/shell/dialogs.h"
#include "editor/shell/key_codes.h"
#include "editor/shell/program.h"
#include "engine/frame_changes.h"
#include "editor/views/frame_facts.h"
#include "editor/views/frame_list.h"
#include "editor/views/path_map.h"
#include "editor/views/search.h"
#include "format/host_keys.h"

namespace korvane {
namespace {

void ShowFrame(Program& p) { FrameEdit(p, p.view.CurrentFrame, FrameEditMode::Show); }

// F: a frame number greater than 0 and less than FrameCount + 1 goes to
// that frame, rounded half to even (FrameEdit clamps 0.4 up to frame 1);
// any other answer changes nothing. Esc shows the same frame again, over
// the lines a "Redo from start" left.
void GoToFrame(Program& p) {
  const std::optional<std::string> answer = MenuBarValue(p, " Please enter frame number: ");
  if (!answer) return ShowFrame(p);
  const double value = NumberValue(*answer);
  if (value > 0 && value < p.store.FrameCount() + 1.0) {
    p.view.CurrentFrame = RoundToInteger(value);
    ShowFrame(p);
  }
}

bool HasComment(const FrameStore& store, int frame) { return !store.FrameComment(frame).empty(); }

bool HasSearchKey(const FrameStore& store, int frame) {
  const std::string& keys = store.FrameKeys(frame);
  return std::any_of(keys.begin(), keys.end(), [](char code) {
    return std::find(HostKey::SearchCodes.begin(), HostKey::SearchCodes.end(), static_cast<std::uint8_t>(code)) !=
           HostKey::SearchCodes.end();
  });
}

// Steps from the frame after the one shown towards the last frame and stops
// on the first match, or on the last frame; it never wraps to frame 1. On
// the last frame it shows the last frame again. A store without frames has
// nothing to search, so frame 1 is simply shown again.
template <typename Match>
void FindNext(Program& p, Match matches) {
  const FrameStore& store = p.store;
  std::int16_t& current = p.view.CurrentFrame;
  if (store.FrameCount() >= 1) {
    if (current >= store.FrameCount()) current = static_cast<std::int16_t>(store.FrameCount() - 1);
    do {
      ++current;
    } while (!matches(store, current) && current < store.FrameCount());
  }
  ShowFrame(p);
}

// N and P, the arrows, PgDn and PgUp step by frames; Home and End go to
// the first and the last frame.
void MoveByKey(Program& p, const std::string& key) {
  p.view.CurrentFrame = static_cast<std::int16_t>(SteppedFrame(p.view.CurrentFrame, LastFrame(p.store), key));
}

// The extended keys that move to another frame.
const std::string FrameStepKeys = RightKey + DownKey + LeftKey + UpKey + PageDownKey + PageUpKey + HomeKey + EndKey;

const KeyHelp FrameMenuHelp[] = {
    {"F", "go to a frame by its number"},
    {"N, Right, Down", "next frame"},
    {"P, Left, Up", "previous frame"},
    {"PgDn, PgUp", "10 frames on, 10 frames back"},
    {"Home, End", "first frame, last frame"},
    {"C", "next frame with a comment"},
    {"K", "next frame with one of the key codes 31 70 69 2-6"},
    {"E", "edit this frame: replace its comment or keys"},
    {"Ctrl-K", "clear the keys of EVERY frame (asks nothing)"},
    {"Ctrl-P", "print every frame with a comment or keys"},
    {"L", "the frame list: every frame, one a row"},
    {"/", "search the comments (Enter alone: the last text)"},
    {"G", "the map of the path from above, and its play"},
    {"U, R", "undo the last change, redo the one undone"},
    {"Esc", "back to the main menu"},
    {"F1, ?", "this help"},
};

// Two lines per frame with a comment or keys. A line longer than the
// printer's 80 columns is sent whole; the printer folds it itself.
void PrintFrameListing(Program& p) {
  const FrameStore& store = p.store;
  for (int i = 1; i <= store.FrameCount(); ++i) {
    if (store.FrameKeys(i).empty() && store.FrameComment(i).empty()) continue;
    p.platform.printer.PrintLine("FN:" + PrintedNumber(i) + " " + store.FrameComment(i));
    p.platform.printer.PrintLine("       " + KeyCodesText(store.FrameKeys(i)));
  }
}

// U and R: the change undone or redone, shown on its own frame when it was
// the comment or keys of one frame, with the notice below it.
void ShowUndoOrRedo(Program& p, HistoryStep step) {
  UndoOrRedo(p, step, [&](const DemoChange& change) {
    if (const int frame = FrameOfChange(change)) p.view.CurrentFrame = static_cast<std::int16_t>(frame);
    ShowFrame(p);
  });
}

// "/": the frame found is shown, with a notice when the search wrapped
// round or found nothing.
void SearchFromMenu(Program& p) {
  const SearchResult result = SearchComments(p, p.view.CurrentFrame);
  if (result.outcome == SearchOutcome::GivenUp) return;
  p.view.CurrentFrame = static_cast<std::int16_t>(result.frame);
  ShowFrame(p);
  SearchNotice(p, result);
}

}  // namespace

void FrameMenu(Program& p) {
  p.shell.ModuleName = "FrameMenu module";
  const std::string validKeys = std::string("fnpcke") + CtrlKKey + CtrlPKey + EscapeKey + FrameStepKeys + "ur" + "lg/";
  p.view.CurrentFrame = 1;
  ShowFrame(p);
  for (;;) {
    // The status is the main menu's information line: name, frames/bytes.
    const std::string key = NoCRMenu(p, "Frame View/Edit Menu",
                                     "(F)rame, (N)ext, (P)revious, find (C)omment or (K)ey, (E)dit or <esc>",
                                     DemoInformation(p.store), validKeys, FrameMenuHelp);
    if (key == "N" || key == "P" || IsValidKey(key, FrameStepKeys)) {
      MoveByKey(p, key);
      ShowFrame(p);
      continue;
    }
    switch (key[0]) {
      case 'F': GoToFrame(p); break;
      case 'C': FindNext(p, HasComment); break;
      case 'K': FindNext(p, HasSearchKey); break;
      case 'E': FrameEdit(p, p.view.CurrentFrame, FrameEditMode::Edit); break;
      case CtrlKKey: ClearAllKeys(EngineOf(p)); break;
      case CtrlPKey: PrintFrameListing(p); break;
      case 'U': ShowUndoOrRedo(p, HistoryStep::Undo); break;
      case 'R': ShowUndoOrRedo(p, HistoryStep::Redo); break;
      case 'L':
        FrameList(p);
        ShowFrame(p);
        break;
      case 'G':
        PathMap(p);
        ShowFrame(p);
        break;
      case '/': SearchFromMenu(p); break;
      case EscapeKey: return;
      default: throw ErrorCode(ErrorNumber::NoCaseMatches);
    }
  }
}

}  // namespace korvane
