// Exact arithmetic and number texts shared by every screen and file:
// round-half-to-even, 16-bit wrap-around, and the number texts with their
// leading blank (single-precision reals show at most 7 significant digits).
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace korvane {

// Nearest whole number, exact halves to the even neighbour. This and the
// next two are in line: a save rounds every frame's positions and angles.
inline double RoundHalfEven(double value) { return std::nearbyint(value); }
// Fails with error code 6.
[[noreturn]] void RoundingOverflow();
// Rounds into a 32-bit integer; a value outside that range fails with 6.
inline std::int32_t RoundToLong(double value) {
  const double r = RoundHalfEven(value);
  if (!(r >= -2147483648.0 && r <= 2147483647.0)) RoundingOverflow();
  return static_cast<std::int32_t>(r);
}
// Rounds into a 32-bit integer; a value outside that range gives the
// largest value of its sign (a value that is no number gives 0).
inline std::int32_t SaturatedLong(double value) {
  const double r = RoundHalfEven(value);
  if (std::isnan(r)) return 0;
  if (r <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  if (r >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(r);
}
// Rounds into a 16-bit integer; a value outside that range fails with 6.
std::int16_t RoundToInteger(double value);
// The program's own 16-bit sums wrap around without an error.
inline std::int16_t Wrap16(std::int64_t value) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFF));
}
// Truncating remainder: the result has the sign of the dividend.
inline std::int32_t Mod(std::int32_t value, std::int32_t divisor) { return value % divisor; }
// Half the value rounded down, also below zero: where a text is centred
// in a box or a line.
inline int FloorHalf(int value) { return value >= 0 ? value / 2 : (value - 1) / 2; }

// " 7", " 0", "-3".
std::string NumberText(std::int64_t value);
// A single-precision real as a number text: " 950", " .5", " 1.234568E+07".
std::string RealText(float value);
// A number on screen or printer: its number text followed by one blank.
std::string PrintedNumber(std::int64_t value);
// Room for a printed number: the sign or its blank, 19 digits, the blank.
using NumberBuffer = std::array<char, 24>;
// The printed number built in the buffer, for a loop that shows a number
// on every step without making a new text.
std::string_view PrintedNumberIn(NumberBuffer& buffer, std::int64_t value);

// The number a text begins with: leading blanks and tabs skipped, optional
// sign, digits, decimal point and exponent; 0 when it begins with none.
double NumberValue(std::string_view text);

}  // namespace korvane
