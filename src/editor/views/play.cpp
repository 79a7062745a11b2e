// The play loop on the program's clock, its play bar and caption line.
#include "editor/views/play.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>

#include "editor/shell/dialogs.h"
#include "editor/shell/program.h"
#include "editor/views/frame_facts.h"

namespace korvane {
namespace {

using Microseconds = std::int64_t;

// A play looks for a key at least this often while a frame is shown.
constexpr Microseconds KeyLookMicroseconds = 50'000;

Microseconds SteadyNow(Program& p) { return std::llround(p.platform.clock.SteadySeconds() * 1e6); }

// The speed one step up or down from the one given, within 1 to 16.
int NextSpeed(int speed, int step) {
  const int* at = std::find(std::begin(PlaySpeeds), std::end(PlaySpeeds), speed);
  const auto index = std::clamp<std::ptrdiff_t>(at - std::begin(PlaySpeeds) + step, 0, std::size(PlaySpeeds) - 1);
  return PlaySpeeds[index];
}

// Rows 1 and 2 in the menu bar's colours: what plays, the speed and the
// keys; the speed stands first, so it is seen at once when it changes.
void DrawPlayBar(Program& p, int speed) {
  Screen& s = p.screen;
  s.Colour(15, 4, 3);
  for (int row = 1; row <= 2; ++row) BlankRow(s, row);
  PrintAt(s, 1, 5, "Playing " + ShownDemoName(p.store.DemoName()));
  const std::string maker = p.shell.ProgramTitle + " from " + "Palmreed";
  PrintAt(s, 1, ScreenColumns - static_cast<int>(maker.size()), maker);
  s.Colour(15, 1);
  const std::string prompt = "Speed " + std::to_string(speed) + "x: (+) faster, (-) slower, any other key stops";
  PrintAt(s, 2, 39 - static_cast<int>(prompt.size()) / 2, " " + prompt + " ");
  NormalColours(s);
}

// Row 3 is the caption line: the comment shown last, centred in bright
// white on black as a caption over a picture; blank before the first.
void DrawCaption(Program& p, const std::string& caption) {
  Screen& s = p.screen;
  s.Colour(15, 0);
  BlankRow(s, 3);
  const std::string shown = FitText(caption, ScreenColumns - 2);
  PrintAt(s, 3, 1 + (ScreenColumns - static_cast<int>(shown.size())) / 2, shown);
  NormalColours(s);
}

// The comment of the last frame after `after`, up to `upTo`, that has one;
// none when none of them has. A step that passes several frames at once
// (a machine that fell behind) still brings the caption of one it passed.
const std::string* LastComment(const FrameStore& store, int after, int upTo) {
  for (int frame = upTo; frame > after; --frame)
    if (!store.FrameComment(frame).empty()) return &store.FrameComment(frame);
  return nullptr;
}

}  // namespace

int PlayFrames(Program& p, int from, const std::function<void(int frame)>& show) {
  p.shell.ModuleName = "PlayFrames module";
  const FrameStore& store = p.store;
  const FrameTimes times(store);
  const int last = LastFrame(store);
  int frame = from >= last ? 1 : std::max(from, 1);
  int& speed = p.view.PlaySpeed;
  // The demo's own time reached, in microseconds from its start.
  Microseconds played = times.Start(frame) * 1'000'000;
  Microseconds then = SteadyNow(p);
  // The cursor waits at the start of the last row, where a step changes
  // the most (the line under the map, the list's last row as it scrolls),
  // so that a picture of a step moves little and comes back in one byte.
  const auto showFrame = [&](const std::string* caption) {
    show(frame);
    if (caption) DrawCaption(p, *caption);
    p.screen.Locate(ScreenRows, 1);
  };
  DrawPlayBar(p, speed);
  // The caption in force on the first frame: its own comment or the last
  // one before it; blank before the first.
  const std::string blank;
  const std::string* caption = LastComment(store, 0, frame);
  showFrame(caption ? caption : &blank);
  for (;;) {
    const Microseconds now = SteadyNow(p);
    played += (now - then) * speed;
    then = now;
    const int before = frame;
    while (frame < last && played >= times.End(frame) * 1'000'000) ++frame;
    if (frame != before) showFrame(LastComment(store, before, frame));
    const Microseconds left = times.End(frame) * 1'000'000 - played;
    if (left <= 0) return frame;  // the last frame has had its time
    if (p.platform.console.KeyWaiting(p.screen)) {
      const std::string key = p.platform.console.WaitKey(p.screen);
      if (IsNoKey(key)) {  // a paste or an unknown sequence is no key to stop at
        RefusedKeyTone(p);
        continue;
      }
      if (key != "+" && key != "-") return frame;
      speed = NextSpeed(speed, key == "+" ? 1 : -1);
      DrawPlayBar(p, speed);
      p.screen.Locate(ScreenRows, 1);
      continue;
    }
    p.platform.clock.Sleep(static_cast<double>(std::min((left + speed - 1) / speed, KeyLookMicroseconds)) / 1e6);
  }
}

}  // namespace korvane
