// TimeOfDay: the system clock in local time.
#include "platform/time_of_day.h"

#include <chrono>
#include <ctime>

namespace korvane {

// Adds the local hour, minute and second as seconds, then the part of the second that the time_t
// value leaves out; 01:02:03.25 gives 3723.25.
double TimeOfDay() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  const double fraction = std::chrono::duration<double>(now.time_since_epoch()).count() - static_cast<double>(t);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
}

}  // namespace korvane
