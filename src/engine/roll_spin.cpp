// Roll and Spin, one stretch turn with the turned angle and the spin's bank
// tilt as its parameters.
#include "engine/roll_spin.h"

#include <string>

#include "base/numbers.h"
#include "engine/engine.h"
#include "engine/motion_arithmetic.h"
#include "format/store_change.h"

namespace korvane {
namespace {

// What tells a roll from a spin.
struct TurnKind {
  const char* moduleName;
  const char* title;
  float FrameRecord::*angle;                              // the angle driven round
  void (*extraStep)(FrameRecord& frame, std::int16_t d);  // run on every frame after the turn, if any
};

// The spin's tilt: the frame's own Bank shifted once by 340 (d = +1) or 380
// (d = −1) degrees, in whole degrees; it does not add up from frame to frame.
void TiltBank(FrameRecord& frame, std::int16_t d) {
  frame.Bank = WholeDegrees(static_cast<double>(frame.Bank) + (360 - 20 * d));
}

const TurnKind RollKind{"Roll module", "Translating Roll", &FrameRecord::Bank, nullptr};
const TurnKind SpinKind{"Spin module", "Translating Spin", &FrameRecord::Heading, TiltBank};

// A recorded angle in whole degrees, mod 360, signed by the direction.
std::int32_t DirectedDegrees(float angle, std::int16_t d) { return Mod(RoundToLong(angle), 360) * d; }

// The turn in whole degrees from the start angle to the end angle, always
// more than half a turn: r when r is above 180, else r + 360.
std::int16_t Turn(std::int32_t startAngle, std::int32_t endAngle) {
  const std::int16_t difference = Wrap16(endAngle - startAngle);
  const std::int16_t r = static_cast<std::int16_t>(Mod(difference + 360, 360));
  std::int16_t turn = static_cast<std::int16_t>(r + 360);
  if (turn > 540) turn = static_cast<std::int16_t>(turn - 360);
  return turn;
}

void TurnStretch(const Engine& engine, ChangeRecorder& change, const TurnKind& kind, std::int16_t s, std::int16_t e, std::int16_t d) {
  engine.report.Enter(kind.moduleName);
  if (s == 0) return;
  const FrameStore& store = engine.store;
  const std::int16_t n = Wrap16(e - s);
  // A stretch that starts and ends on the same frame (its start translated in
  // an earlier run, on the frame that now ends it) has no length to spread a
  // turn over: its frames are left as they are.
  if (n == 0) return;
  const std::int16_t turn =
      Turn(DirectedDegrees(store.Record(s).*kind.angle, d), DirectedDegrees(store.Record(e).*kind.angle, d));
  const float step = static_cast<float>(static_cast<double>(turn) / n);
  ProgressLoop progress{kind.title, "Frame"};
  for (int f = s; f <= e; ++f) {
    engine.report.Progress(progress, static_cast<std::int16_t>(f));
    const float weight = static_cast<float>(1 - StretchCosine(f, s, e));
    // Each frame builds on the one before it, already turned in this loop;
    // the start frame on the frame before the stretch (frame 1 on itself).
    const float previous = store.Record(f == 1 ? 1 : f - 1).*kind.angle;
    FrameRecord& record = change.Record(f);
    float& angle = record.*kind.angle;
    angle = static_cast<float>(d * static_cast<double>(step) * weight + previous);
    angle = WholeDegrees(static_cast<double>(angle) + 360);
    if (kind.extraStep) kind.extraStep(record, d);
  }
}

}  // namespace

void Roll(const Engine& engine, ChangeRecorder& change, std::int16_t s, std::int16_t e, std::int16_t d) {
  TurnStretch(engine, change, RollKind, s, e, d);
}

void Spin(const Engine& engine, ChangeRecorder& change, std::int16_t s, std::int16_t e, std::int16_t d) {
  TurnStretch(engine, change, SpinKind, s, e, d);
}

}  // namespace korvane
