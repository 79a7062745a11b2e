// Number texts and exact rounding.
#include "base/numbers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cctype>
#include <charconv>
#include <algorithm>
#include <limits>
#include <utility>

#include "base/errors.h"

namespace korvane {

// Rounds to 16 bits with a range check and converts numbers to and from text. Whole numbers are
// written into a fixed buffer by one shared helper, from which the string versions copy. Reals are
// first printed in scientific form, and the exponent found there picks the final layout. Reading
// text collects only the characters that form a number before converting them.
void RoundingOverflow() { throw ErrorCode(ErrorNumber::Overflow); }

std::int16_t RoundToInteger(double value) {
  double r = RoundHalfEven(value);
  // The range is tested after rounding: -32768.5 becomes -32768 and passes, while 32767.5 becomes
  // 32768 and fails. The negated test also refuses NaN, for which both comparisons are false.
  if (!(r >= -32768.0 && r <= 32767.0)) RoundingOverflow();
  return static_cast<std::int16_t>(r);
}

namespace {

// Writes the number text into the buffer, with room before the digits for
// the sign's blank; returns where it starts and where it ends.
std::pair<char*, char*> NumberTextIn(NumberBuffer& buffer, std::int64_t value) {
  char* start = buffer.data() + 1;
  // The last byte is held back so that a closing blank can be written at the end pointer.
  char* const end = std::to_chars(start, buffer.data() + buffer.size() - 1, value).ptr;
  if (value >= 0) *--start = ' ';
  return {start, end};
}

}  // namespace

std::string NumberText(std::int64_t value) {
  NumberBuffer buffer;
  const auto [start, end] = NumberTextIn(buffer, value);
  return std::string(start, end);
}

// The returned view points into the caller's buffer, so it holds only until that buffer is reused
// or destroyed.
std::string_view PrintedNumberIn(NumberBuffer& buffer, std::int64_t value) {
  const auto [start, end] = NumberTextIn(buffer, value);
  *end = ' ';
  return {start, static_cast<std::size_t>(end + 1 - start)};
}

std::string PrintedNumber(std::int64_t value) {
  NumberBuffer buffer;
  return std::string(PrintedNumberIn(buffer, value));
}

std::string RealText(float value) {
  const char* sign = value < 0 ? "-" : " ";
  double magnitude = std::fabs(static_cast<double>(value));
  if (magnitude == 0) return " 0";
  if (!std::isfinite(magnitude)) return std::string(sign) + (std::isnan(magnitude) ? "NaN" : "Inf");
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.6e", magnitude);  // d.ddddddE±xx
  int exponent = std::atoi(std::strchr(buffer, 'e') + 1);
  std::string text;
  // Seven significant digits fit plain notation for exponents -7 to 6; 12345678 has exponent 7 and
  // becomes " 1.234568E+07".
  if (exponent >= 7 || exponent < -7) {
    std::string mantissa(buffer, std::strchr(buffer, 'e'));
    while (mantissa.back() == '0') mantissa.pop_back();
    if (mantissa.back() == '.') mantissa.pop_back();
    char tail[16];
    std::snprintf(tail, sizeof tail, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    text = mantissa + tail;
  } else {
    // Taking 6 - exponent decimals keeps seven significant digits: 950 has exponent 2 and prints
    // as "950.0000", then loses its zeros and its point.
    std::snprintf(buffer, sizeof buffer, "%.*f", std::max(0, 6 - exponent), magnitude);
    text = buffer;
    // Without a decimal point the zeros belong to the value; stripping them would turn 1000000
    // into 1.
    if (text.find('.') != std::string::npos) {
      while (text.back() == '0') text.pop_back();
      if (text.back() == '.') text.pop_back();
    }
    if (text.rfind("0.", 0) == 0) text.erase(0, 1);
  }
  return sign + text;
}

double NumberValue(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  std::string number;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) number += text[i++];
  bool digits = false;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) number += text[i++], digits = true;
  if (i < text.size() && text[i] == '.') {
    number += text[i++];
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) number += text[i++], digits = true;
  }
  // A lone sign or point counts as no number.
  if (!digits) return 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
    std::string exponent = "e";
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
    bool expDigits = false;
    while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) exponent += text[j++], expDigits = true;
    // The exponent is added only if it has digits, so "5e+" reads as 5, while "1D3" becomes "1e3"
    // and reads as 1000.
    if (expDigits) number += exponent;
  }
  // A number too large for a double reads as infinite, so that range checks
  // refuse it instead of taking it as 0.
  return std::strtod(number.c_str(), nullptr);
}

}  // namespace korvane
