// FrameEdit: the frame display and the comment and key-series replacements.
#include "editor/frames/frame_edit.h"

#include <optional>

#include "base/numbers.h"
#include "editor/shell/dialogs.h"
#include "editor/shell/key_codes.h"
#include "editor/shell/program.h"
#include "engine/frame_changes.h"
#include "format/record_layout.h"

namespace korvane {
namespace {

// Rows 4 to 25 cleared, then the frame from row 5. Comment and key bytes go
// to the screen as they are, so control and high codes show as their code
// page 437 glyphs; a long comment or series wraps and scrolls inside the
// region.
void ShowFrame(Program& p, std::int16_t frame) {
  Screen& s = p.screen;
  const FrameStore& store = p.store;
  s.Clear();
  PrintAt(s, 5, 1, " Frame #" + PrintedNumber(frame) + " (" + PrintedNumber(store.Record(frame).Seconds) + " sec)");
  s.NewLine();
  s.Print(" Comment:" + store.FrameComment(frame));
  s.NewLine();
  s.Print(" Keys:" + KeyCodesText(store.FrameKeys(frame)));
}

// The prompt band of both replacements, bright white on blue from row 16.
// Both prompts take at most 255 typed characters, the line editor's limit:
// more than a comment keeps or a key series of single codes needs.
void PromptBand(Screen& s) {
  s.Colour(15, 1, 3);
  BlankRow(s, 16);
}

void EnterComment(Program& p, std::int16_t frame) {
  Screen& s = p.screen;
  PromptBand(s);
  PrintAt(s, 16, 1, "  Please enter new comment");
  const std::string note = "[chars beyond mark will be truncated]";
  PrintAt(s, 16, 72 - static_cast<int>(note.size()), note);
  BlankRow(s, 17);
  PrintAt(s, 17, 1, std::string(CommentLimit, ' ') + "|");
  s.Locate(17, 1);
  // The saved demo encloses the comment in the codes 132 and 0, so the line
  // refuses both.
  const std::optional<std::string> line =
      ReadLine(p, "=>", std::string{static_cast<char>(CommentStart), static_cast<char>(CommentEnd)});
  NormalColours(s);
  if (!line) return;  // Esc: the comment stays as it was
  ReplaceComment(EngineOf(p), frame, *line);
}

void EnterKeySeries(Program& p, std::int16_t frame) {
  Screen& s = p.screen;
  PromptBand(s);
  BlankRow(s, 17);
  PrintAt(s, 16, 1, "   Please enter key series (e.g. 70,80,12,45<enter>)");
  s.Locate(17, 1);
  const std::optional<std::string> line = ReadLine(p, "==>");
  NormalColours(s);
  if (!line) return;  // Esc: the key series stays as it was
  ReplaceKeySeries(EngineOf(p), frame, ParseKeySeries(*line));
}

const KeyHelp ReplaceHelp[] = {
    {"C", "replace the comment (Esc in the line keeps it)"},
    {"K", "replace the key series (Esc in the line keeps it)"},
    {"Esc", "back to the frame menu; nothing changes"},
    {"F1, ?", "this help"},
};

}  // namespace

std::string KeyCodesText(std::string_view keys) {
  std::string text;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (i > 0) text += ", ";
    text += PrintedNumber(static_cast<unsigned char>(keys[i]));
  }
  return text;
}

void FrameEdit(Program& p, std::int16_t& frame, FrameEditMode mode) {
  p.shell.ModuleName = "FrameEdit module";
  const FrameStore& store = p.store;
  if (frame > store.FrameCount()) frame = store.FrameCount();
  if (frame < 1) frame = 1;  // also a store without frames shows frame 1
  p.screen.SetScrollRegion();
  ShowFrame(p, frame);
  if (mode == FrameEditMode::Edit) {
    const std::string key =
        YesOrNo(p, 19, "replace (C)omment, (K)ey series  [esc to quit]", "ck" + Escape, ReplaceHelp);
    if (key == "C") {
      EnterComment(p, frame);
    } else if (key == "K") {
      EnterKeySeries(p, frame);
    } else {
      NormalColours(p.screen);
    }
    ShowFrame(p, frame);
  }
  p.screen.ResetScrollRegion();
}

}  // namespace korvane
