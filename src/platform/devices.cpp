// The printer file and the system clock, with its steady seconds and sleep.
#include "platform/devices.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "base/errors.h"
#include "platform/time_of_day.h"
#include "platform/stop_signals.h"

namespace korvane {
namespace {

constexpr const char* PrinterFileName = "KORVANE.PRN";

}  // namespace

FilePrinter::FilePrinter(std::string path) : path_(std::move(path)) {}

FilePrinter::FilePrinter(const Files& directory, std::string name) : directory_(directory), path_(std::move(name)) {}

FilePrinter FilePrinter::Default(const Files& files) {
  const char* named = std::getenv("KORVANE_PRINTER");
  return named && *named ? FilePrinter(named) : FilePrinter(files, PrinterFileName);
}

// 24 when the printer does not answer: it cannot be opened, or the printer
// file in the directory is a link or not a regular file (opened there
// without following a link, so that a listing cannot be sent out of the
// directory, and without blocking on a FIFO).
FileDescriptor FilePrinter::Open() const {
  constexpr int Appending = O_WRONLY | O_APPEND | O_CREAT | O_NOCTTY | O_CLOEXEC;
  FileDescriptor out(Uninterrupted([&] {
    return directory_ ? openat(directory_->Handle(), path_.c_str(), Appending | O_NOFOLLOW | O_NONBLOCK, 0666)
                      : open(path_.c_str(), Appending, 0666);
  }));
  struct stat status {};
  if (out.IsOpen() && directory_ && (fstat(out.Get(), &status) != 0 || !S_ISREG(status.st_mode))) out.Close();
  if (!out.IsOpen()) throw ErrorCode(ErrorNumber::DeviceTimeout, path_);
  return out;
}

// 27 when the printer is out of paper (no room left), 25 for any other
// write fault.
void FilePrinter::PrintLine(const std::string& line) {
  const FileDescriptor out = Open();
  if (const int error = out.WriteAll(line + "\r\n"))
    throw ErrorCode(error == ENOSPC || error == EFBIG || error == EDQUOT ? ErrorNumber::OutOfPaper
                                                                         : ErrorNumber::DeviceFault,
                    path_);
}

double SystemClock::SecondsSinceMidnight() { return TimeOfDay(); }

double SystemClock::FreeMemory() {
  struct sysinfo info {};
  if (sysinfo(&info) != 0) return 0;
  return static_cast<double>(info.freeram) * info.mem_unit;
}

double SystemClock::SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void SystemClock::Sleep(double seconds) {
  if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

}  // namespace korvane
