// PrintFrame and CheckMem. A step that shows the same box again changes only
// the cells of its number; the free memory is measured once per picture.
#include "editor/shell/progress.h"

#include "base/numbers.h"
#include "editor/shell/dialogs.h"
#include "editor/shell/program.h"

namespace korvane {
namespace {

const std::string MemoryTitle = "Memory Status...";

void DrawProgressBox(Screen& s, const std::string& title, int start, const std::string& band) {
  s.Colour(15, 9, 3);
  DrawBox(s, 10, 4, 14, 64);
  // The title sits in the top edge from its second character on.
  PrintAt(s, 10, 6, (" " + title + " ").substr(0, 58));
  s.Colour(1, 3);
  for (int row = 11; row <= 13; ++row) PrintAt(s, row, 5, std::string(59, ' '));
  s.Colour(15, 4);
  PrintAt(s, 12, start, band);
  s.NewLine();
}

// The figure measured for the picture being drawn: a loop that checks the
// memory on every frame measures it again only once a picture was shown.
MemorySample& FreeMemory(Program& p) {
  MemorySample& sample = p.boxes.freeMemory;
  const std::uint64_t picture = p.platform.console.Pictures();
  if (!sample.taken || sample.picture != picture) {
    sample.text = RealText(static_cast<float>(p.platform.clock.FreeMemory()));
    sample.band = " " + sample.text + " ";
    sample.picture = picture;
    sample.taken = true;
    sample.shown = false;
  }
  return sample;
}

// A title longer than this is cut to 52 characters and gets "... ".
constexpr std::size_t TitleLimit = 34;
std::string CutTitle(const std::string& title) { return title.substr(0, 52) + "... "; }

// The whole band " label: number ", changed in the box when it is shown
// with this title and label, else drawn with the whole box.
void ShowBand(Program& p, const std::string& title, std::string_view label, std::string_view end, bool shown) {
  Screen& s = p.screen;
  const int start = 4 + FloorHalf(55 - static_cast<int>(label.size()));
  std::string& band = p.boxes.progressBand;
  band.assign(1, ' ');
  band += label;
  band += ": ";
  band += end;
  ShownBox& box = p.boxes.progress;
  if (shown && box.ChangeBand(s, start, band)) return;
  DrawProgressBox(s, title, start, band);
  box.Drawn(s, title, label, start, band);
}

// The number written out as text: its end of the band changed where the
// box is shown with this title and label and the band keeps its width,
// else the whole band. Cold, as a loop's steps come here only when the
// number's sign or width changes, so that the usual step stays short.
[[gnu::cold]] void ShowNumberText(Program& p, const std::string& title, std::string_view label, std::int16_t number,
                                  bool shown) {
  NumberBuffer buffer;
  const std::string_view end = PrintedNumberIn(buffer, number);
  const std::size_t labelPart = label.size() + 3;  // " label: "
  if (!shown || !p.boxes.progress.ChangeBandEnd(p.screen, labelPart, end)) ShowBand(p, title, label, end, shown);
}

constexpr std::string_view PrintFrameModule = "PrintFrame module";

// The end of every step: the number noted as the one shown, the cursor and
// colours where a box drawn whole leaves them too, and a picture when one
// is due.
void EndStep(Program& p, std::int16_t number) {
  Screen& s = p.screen;
  p.boxes.progressNumber = number;
  s.Locate(13, 1);
  s.Colour(1, 3, 3);
  p.platform.console.Update(s);
}

// The box for a title already cut to its length, shown with this title and
// label when the caller knows so, else when the box says so. A step that
// shows the same box again changes only the digits of its number that
// differ, or builds only the end of its band, the number and a blank.
void ShowProgress(Program& p, const std::string& title, std::string_view label, std::int16_t number, bool known) {
  Screen& s = p.screen;
  p.shell.ModuleName = PrintFrameModule;
  ShownBox& box = p.boxes.progress;
  const bool shown = known || box.Shows(s, title, label);
  if (!shown || !box.ChangeBandDigits(s, p.boxes.progressNumber, number))
    ShowNumberText(p, title, label, number, shown);
  EndStep(p, number);
}

// The box for a title that is cut on the way when it is too long, and
// stays as it is in the caller's hands.
void ShowKeptTitle(Program& p, const std::string& title, std::string_view label, std::int16_t number, bool known) {
  if (title.size() > TitleLimit) {
    ShowProgress(p, CutTitle(title), label, number, known);
  } else {
    ShowProgress(p, title, label, number, known);
  }
}

}  // namespace

void PrintFrame(Program& p, std::string& title, std::string_view label, std::int16_t number) {
  if (title.size() > TitleLimit) title = CutTitle(title);
  ShowProgress(p, title, label, number, false);
}

void PrintFrame(Program& p, const std::string& title, std::string_view label, std::int16_t number) {
  ShowKeptTitle(p, title, label, number, false);
}

void PrintFrame(Program& p, ProgressLoop& loop, std::int16_t number) {
  ShownBox& box = p.boxes.progress;
  const bool known = loop.shownBox == box.Drawing() && box.Unchanged(p.screen);
  if (known) {
    // The usual step, taken here without the title: only digits change.
    p.shell.ModuleName = PrintFrameModule;
    if (box.ChangeBandDigits(p.screen, p.boxes.progressNumber, number)) return EndStep(p, number);
  }
  ShowKeptTitle(p, loop.title, loop.label, number, known);
  loop.shownBox = box.Drawing();
}

void CheckMem(Program& p) {
  Screen& s = p.screen;
  p.shell.ModuleName = "CheckMem module";
  MemorySample& sample = FreeMemory(p);
  const int start = 8 + FloorHalf(59 - static_cast<int>(sample.text.size()));
  ShownBox& box = p.boxes.memory;
  // The memory box is drawn only here, always with its title and no label:
  // a box that stands as drawn shows them, and the figure too when it was
  // shown since it was measured.
  if (box.Unchanged(s) && (sample.shown || box.ChangeBand(s, start, sample.band))) {
    sample.shown = true;
    // Where the message box would leave the screen.
    p.shell.ModuleName = "Warning$ module";
    s.ResetScrollRegion();
    NormalColours(s);
    return;
  }
  Warning(p, WaitFlag::NoWait, MemoryTitle, sample.text, "", "");
  box.Drawn(s, MemoryTitle, "", start, sample.band);
  sample.shown = true;
}

}  // namespace korvane
