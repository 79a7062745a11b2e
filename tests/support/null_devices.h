// Devices that show nothing, sound nothing and print nothing, for running
// the editor's procedures without a terminal (benchmarks, fuzzing). Every
// key asked for is the one given, or ends the run when none is given. The
// pictures that are not shown come at a terminal's pace.
#pragma once

#include <string>

#include "platform/picture_pace.h"
#include "platform/platform.h"

namespace korvane {

struct NoMoreKeys {};

class NullDevices : public Console, public Speaker, public Printer, public Clock {
 public:
  explicit NullDevices(std::string answer = "") : answer_(std::move(answer)) {}
  std::string WaitKey(const Screen&) override {
    pace_.Shown();
    if (answer_.empty()) throw NoMoreKeys{};
    return answer_;
  }
  void Update(const Screen&) override {
    if (pace_.Due()) pace_.Shown();
  }
  std::uint64_t Pictures() const override { return pace_.Pictures(); }
  // The answer is typed at once: a play stops on its first frame.
  bool KeyWaiting(const Screen&) override { return !answer_.empty(); }
  void Tone(double, double) override {}
  void Alert() override {}
  void PrintLine(const std::string&) override {}
  double SecondsSinceMidnight() override { return 43200; }
  double FreeMemory() override { return 1e6; }
  // A sleep takes no time; the steady seconds move by it.
  double SteadySeconds() override { return steady_; }
  void Sleep(double seconds) override { steady_ += seconds; }
  Platform AsPlatform() { return Platform{*this, *this, *this, *this}; }

 private:
  std::string answer_;
  PicturePace pace_;
  double steady_ = 0;
};

}  // namespace korvane
