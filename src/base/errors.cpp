// The table of error numbers and their words, and the errno mapping.
#include "base/errors.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <string>
#include <utility>

namespace korvane {
namespace {

using enum ErrorNumber;

// Gives error numbers their words and turns failed file operations into exceptions. The report
// line and the fault text both look their words up in this one table, so a number reads the same
// in either. In the other direction an errno value is mapped to an error number and thrown
// together with the file's name. The array's length is written out, so raising it without adding a
// row would leave a row with number 0 and empty words.
constexpr std::array<std::pair<ErrorNumber, std::string_view>, 25> ErrorTable{{
    {ArgumentOutOfRange, "argument out of range"},
    {Overflow, "number too large"},
    {OutOfMemory, "out of memory"},
    {SubscriptOutOfRange, "subscript out of range"},
    {DivisionByZero, "division by zero"},
    {OutOfStringSpace, "out of string space"},
    {DeviceTimeout, "device timeout"},
    {DeviceFault, "device fault"},
    {OutOfPaper, "out of paper"},
    {NoCaseMatches, "no case matches the choice"},
    {BadFileNameOrNumber, "bad file name or number"},
    {FileNotFound, "file not found"},
    {BadFileMode, "bad file mode"},
    {FileAlreadyOpen, "file already open"},
    {DeviceIoError, "device I/O error"},
    {DiskFull, "disk full"},
    {InputPastEndOfFile, "input past end of file"},
    {BadFileName, "bad file name"},
    {TooManyFiles, "too many files"},
    {DeviceUnavailable, "device unavailable"},
    {PermissionDenied, "permission denied"},
    {DiskNotReady, "disk not ready"},
    {DiskMediaError, "disk media error"},
    {PathFileAccessError, "path/file access error"},
    {PathNotFound, "path not found"},
}};

}  // namespace

std::string_view ErrorWords(int number) {
  const auto* entry = std::find_if(ErrorTable.begin(), ErrorTable.end(),
                                   [number](const auto& row) { return NumberOf(row.first) == number; });
  // A number without a row still gets words, so callers can pass whatever code they hold.
  return entry == ErrorTable.end() ? std::string_view("unknown error") : entry->second;
}

std::string ErrorInWords(int number, std::string_view file) {
  std::string line = "error " + std::to_string(number) + ": " + std::string(ErrorWords(number));
  if (!file.empty()) line += ": " + std::string(file);
  return line;
}

std::string FaultText(int number) {
  return std::string(ErrorWords(number)) + " (error code " + std::to_string(number) + ")";
}

// The base message carries only the number, as in "error code 53"; the file name is reached
// through file() alone.
ErrorCode::ErrorCode(ErrorNumber number, std::string file)
    : std::runtime_error("error code " + std::to_string(NumberOf(number))), number_(number), file_(std::move(file)) {}

ErrorNumber FileErrorNumber(int errnoValue) {
  switch (errnoValue) {
    case ENOENT: return FileNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY: return PermissionDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return DiskFull;
    case EIO: return DeviceIoError;
    case EMFILE:
    case ENFILE: return TooManyFiles;
    case ENAMETOOLONG:
    case EINVAL: return BadFileName;
    case ENOTDIR: return PathNotFound;
    case ENXIO:
    case ENODEV: return DeviceUnavailable;
    // Every errno value not listed above, 0 included, ends here as error 75, so the mapping always
    // yields a number that has words in the table.
    default: return PathFileAccessError;
  }
}

void ThrowFileError(int errnoValue, const std::string& file) { throw ErrorCode(FileErrorNumber(errnoValue), file); }

}  // namespace korvane
