// FrameMenu: its keys, the go-to prompt, the two searches, Ctrl-K and the
// Ctrl-P frame listing.
#include "editor/frames/frame_menu.h"

#include <algorithm>
#include <array>

#include "base/errors.h"
#include "base/numbers.h"
#include "editor/frames/frame_edit.h"
#include "editor/shell/dialogs.h"
#include "editor/shell/key_codes.h"
#include "editor/shell/program.h"
#include "engine/frame_changes.h"
#include "format/host_keys.h"

namespace korvane {
namespace {

void ShowFrame(Program& p) { FrameEdit(p, p.store.CurrentFrame, FrameEditMode::Show); }

// F: a frame number greater than 0 and less than FrameCount + 1 goes to
// that frame, rounded half to even (FrameEdit clamps 0.4 up to frame 1);
// any other answer changes nothing.
void GoToFrame(Program& p) {
  Screen& s = p.screen;
  s.Locate(3, 4);
  s.Colour(15, 4, 3);
  const std::string answer = TypedValue(p, " Please enter frame number: ");
  NormalColours(s);
  const double value = NumberValue(answer);
  if (value > 0 && value < p.store.FrameCount + 1.0) {
    p.store.CurrentFrame = RoundToInteger(value);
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
  FrameStore& store = p.store;
  if (store.FrameCount >= 1) {
    if (store.CurrentFrame >= store.FrameCount) store.CurrentFrame = static_cast<std::int16_t>(store.FrameCount - 1);
    do {
      ++store.CurrentFrame;
    } while (!matches(store, store.CurrentFrame) && store.CurrentFrame < store.FrameCount);
  }
  ShowFrame(p);
}

// Two lines per frame with a comment or keys. A line longer than the
// printer's 80 columns is sent whole; the printer folds it itself.
void PrintFrameListing(Program& p) {
  const FrameStore& store = p.store;
  for (int i = 1; i <= store.FrameCount; ++i) {
    if (store.FrameKeys(i).empty() && store.FrameComment(i).empty()) continue;
    p.platform.printer.PrintLine("FN:" + PrintedNumber(i) + " " + store.FrameComment(i));
    p.platform.printer.PrintLine("       " + KeyCodesText(store.FrameKeys(i)));
  }
}

}  // namespace

void FrameMenu(Program& p) {
  p.shell.ModuleName = "FrameMenu module";
  FrameStore& store = p.store;
  const std::string validKeys = std::string("fnpcke") + CtrlKKey + CtrlPKey + EscapeKey;
  store.CurrentFrame = 1;
  ShowFrame(p);
  for (;;) {
    // The status is the main menu's information line: name, frames/bytes.
    const std::string key = NoCRMenu(p, "Frame View/Edit Menu",
                                     "(F)rame, (N)ext, (P)revious, find (C)omment or (K)ey, (E)dit or <esc>",
                                     DemoInformation(p.store), validKeys);
    switch (key[0]) {
      case 'F': GoToFrame(p); break;
      case 'N':
        if (store.CurrentFrame + 1 <= store.FrameCount) ++store.CurrentFrame;
        ShowFrame(p);
        break;
      case 'P':
        if (store.CurrentFrame - 1 > 0) --store.CurrentFrame;
        ShowFrame(p);
        break;
      case 'C': FindNext(p, HasComment); break;
      case 'K': FindNext(p, HasSearchKey); break;
      case 'E': FrameEdit(p, store.CurrentFrame, FrameEditMode::Edit); break;
      case CtrlKKey: ClearAllKeys(store); break;
      case CtrlPKey: PrintFrameListing(p); break;
      case EscapeKey: return;
      default: throw ErrorCode(ErrorNumber::NoCaseMatches);
    }
  }
}

}  // namespace korvane
