// Turbulence: strength over the stretch, and the random changes of one frame.
#include "engine/turbulence.h"

#include <cmath>
#include <string>

#include "engine/engine.h"
#include "engine/motion_arithmetic.h"
#include "engine/uniform_random.h"
#include "format/host_keys.h"
#include "format/store_change.h"

namespace korvane {
namespace {

// The program's real constants are single-precision values.
constexpr double Circle628 = static_cast<double>(6.28f);
constexpr double HeadingOffset = static_cast<double>(565.2f);
constexpr double FactorScale = static_cast<double>(0.2f);

// 0 at the start frame, level / 2 from about the first tenth of the stretch
// to about the last tenth, then dying away to almost 0 at the end frame.
float Strength(int f, int s, int e, std::int16_t level) {
  float a = static_cast<float>(5 - 5 * StretchCosine(f, s, e));
  if (a > 1) a = 1;
  return static_cast<float>(level * static_cast<double>(a) / 2);
}

// A change of −5 to 4 steps: floor(u × 10 − 5).
double Steps(UniformRandom& random) { return std::floor(random.Next() * 10.0 - 5); }

// u − 0.5, held as a single.
float Centred(UniformRandom& random) { return random.Next() - 0.5f; }

// The same number of steps drawn as floor((u − 0.5) × 10).
double CentredSteps(UniformRandom& random) { return std::floor(Centred(random) * 10.0); }

// The draws come in a fixed order: Bank, Heading, Pitch, PosY, PosX, PosZ,
// the key choice, and the key count for an empty series only.
void ShakeFrame(ChangeRecorder& change, int f, float a, UniformRandom& random) {
  FrameRecord& frame = change.Record(f);
  frame.Bank = WholeDegrees(Steps(random) * a + frame.Bank + 360);
  frame.Heading = WholeDegrees(Steps(random) * a + frame.Heading + 360);
  // The sideways shift follows the new heading.
  const double t = (frame.Heading * Circle628 + HeadingOffset) / 360;
  const float c = static_cast<float>(std::cos(t) * FactorScale);
  const float h = static_cast<float>(std::sin(t) * FactorScale);
  frame.Pitch = WholeDegrees(CentredSteps(random) * a + frame.Pitch + 360);
  frame.PosY = static_cast<float>(CentredSteps(random) * a + frame.PosY);
  frame.PosX = static_cast<float>(CentredSteps(random) * h * a / 100 + frame.PosX);
  frame.PosZ = static_cast<float>(CentredSteps(random) * c * a / 100 + frame.PosZ);
  const char k = static_cast<char>(Centred(random) > 0 ? HostKey::TurbulenceRight : HostKey::TurbulenceLeft);
  if (!change.Store().FrameKeys(f).empty()) return;
  const auto count = static_cast<std::size_t>(std::floor(random.Next() * 5.0));
  change.Keys(f) = std::string(count, k) + static_cast<char>(HostKey::TurbulenceCentre);
}

}  // namespace

void Turbulence(const Engine& engine, ChangeRecorder& change, std::int16_t s, std::int16_t e, std::int16_t level,
                double timeOfDay) {
  engine.report.Enter("Turbulence module");
  // Reseeded on every call from the time of day and the number of the call
  // in the run: stretches translated within the same hundredth of a second
  // still shake each in their own way.
  UniformRandom random(timeOfDay, engine.commands.TurbulenceCalls++);
  if (s == 0) return;
  // A stretch that starts and ends on the same frame (its start translated in
  // an earlier run, on the frame that now ends it) has no length to spread a
  // strength over: its frames are left as they are.
  if (e == s) return;
  ProgressLoop progress{"Translating Turbulence", "Frame"};
  for (int f = s; f <= e; ++f) {
    engine.report.Progress(progress, static_cast<std::int16_t>(f));
    ShakeFrame(change, f, Strength(f, s, e, level), random);
  }
}

}  // namespace korvane
