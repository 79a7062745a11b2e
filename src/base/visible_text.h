// Texts for the terminal outside the screen: names and words printed on
// the restored terminal, with every control character shown as an escape.
#pragma once

#include <string>
#include <string_view>

namespace korvane {

// How the terminal reads the bytes of a text: as UTF-8, or one character
// per byte.
enum class TextCoding { Utf8, Bytes };

// The text with its control characters as visible escapes (\e, \x7f,
// \u009b), bytes that are not UTF-8 as \xHH and backslashes doubled, so a
// name cannot retitle or clear the terminal it is printed on.
std::string VisibleText(std::string_view text, TextCoding coding);

}  // namespace korvane
