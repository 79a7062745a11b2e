// The printer file and the system clock.
#include "platform/devices.h"

#include <sys/sysinfo.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "base/errors.h"

namespace korvane {

FilePrinter::FilePrinter(std::string path) : path_(std::move(path)) {}

std::string FilePrinter::DefaultPath() {
  const char* named = std::getenv("KORVANE_PRINTER");
  return named && *named ? named : "KORVANE.PRN";
}

void FilePrinter::PrintLine(const std::string& line) {
  // 24: the printer does not answer (cannot be opened); 27: out of paper
  // (no room left); 25: any other write fault.
  std::FILE* out = std::fopen(path_.c_str(), "ab");
  if (!out) throw ErrorCode(ErrorNumber::DeviceTimeout, path_);
  const std::string bytes = line + "\r\n";
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  written = std::fflush(out) == 0 && written;
  const int error = errno;
  std::fclose(out);
  if (!written)
    throw ErrorCode(error == ENOSPC || error == EFBIG || error == EDQUOT ? ErrorNumber::OutOfPaper : ErrorNumber::DeviceFault,
                    path_);
}

double SystemClock::SecondsSinceMidnight() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  const double fraction =
      std::chrono::duration<double>(now.time_since_epoch()).count() - static_cast<double>(t);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
}

double SystemClock::FreeMemory() {
  struct sysinfo info {};
  if (sysinfo(&info) != 0) return 0;
  return static_cast<double>(info.freeram) * info.mem_unit;
}

}  // namespace korvane
