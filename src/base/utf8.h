// Reading UTF-8 one character at a time, and bytes as hexadecimal digits:
// shared by the texts shown on the terminal and the texts read into code
// page 437.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace korvane {

// The code point of the UTF-8 character at the front of the text, and its
// length; length 0 for bytes that are no character (a stray continuation
// byte, an overlong form, a surrogate, past U+10FFFF, a character cut
// short). A byte below 128 is a character of length 1.
std::pair<char32_t, std::size_t> Utf8At(std::string_view text);

inline constexpr char HexDigits[] = "0123456789abcdef";

// The value's lowest digits in lower-case hexadecimal: "1b" for 27 in 2.
std::string HexText(unsigned value, int digits);

}  // namespace korvane
