// The error numbers with which every failure ends, their words, and the
// exception that carries one up to the single place that reports it.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace korvane {

// The error numbers a failure can carry. The numbers are the ones the error
// report shows.
enum class ErrorNumber : int {
  ArgumentOutOfRange = 5,    // a screen position off the screen, a value out of range
  Overflow = 6,              // a number too large for its type
  OutOfMemory = 7,
  SubscriptOutOfRange = 9,   // a frame number outside 1 to 2000
  DivisionByZero = 11,
  OutOfStringSpace = 14,
  DeviceTimeout = 24,        // the printer does not answer
  DeviceFault = 25,          // a printer write fault
  OutOfPaper = 27,           // no room left for the printer file
  NoCaseMatches = 39,        // a choice that matches none of the cases handled
  BadFileNameOrNumber = 52,
  FileNotFound = 53,         // also a file listing whose pattern matches nothing
  BadFileMode = 54,
  FileAlreadyOpen = 55,
  DeviceIoError = 57,
  DiskFull = 61,
  InputPastEndOfFile = 62,
  BadFileName = 64,
  TooManyFiles = 67,
  DeviceUnavailable = 68,
  PermissionDenied = 70,     // a write-protected disk or a locked file
  DiskNotReady = 71,
  DiskMediaError = 72,
  PathFileAccessError = 75,
  PathNotFound = 76,
};

constexpr int NumberOf(ErrorNumber number) { return static_cast<int>(number); }

// The words for an error number, for example "file not found" for 53;
// "unknown error" for a number outside the table.
std::string_view ErrorWords(int number);

// The error number in words for the line after the error report, naming
// the file where one is known: "error 53: file not found: KORVANE.KEY".
std::string ErrorInWords(int number, std::string_view file = {});

// The words and the number: "disk full (error code 61)".
std::string FaultText(int number);

// A failure with its error number, and the file it concerns where the
// failing operation knows it; thrown where it happens and caught once, at
// the top.
class ErrorCode : public std::runtime_error {
 public:
  explicit ErrorCode(ErrorNumber number, std::string file = {});
  int code() const { return NumberOf(number_); }
  const std::string& file() const { return file_; }

 private:
  ErrorNumber number_;
  std::string file_;
};

// The error number of an errno value of a failed file operation.
ErrorNumber FileErrorNumber(int errnoValue);
[[noreturn]] void ThrowFileError(int errnoValue, const std::string& file = {});

}  // namespace korvane
