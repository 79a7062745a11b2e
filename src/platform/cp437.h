// Code page 437: the glyph of each of its 256 characters as a Unicode code
// point, the character of a typed one, a text in lower case, and the UTF-8
// form of a text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvane {

// The glyph shown for a screen character: the smileys, card suits and
// arrows for 1-31, the house for 127, accented letters, box and block
// characters and Greek letters above 127. Character 0 is U+0000 (shown as a
// blank) and 255 the no-break space, so all 256 glyphs differ.
char32_t Cp437ToUnicode(std::uint8_t character);

// The character a typed code point stands for: 0-127 stand for themselves
// (control keys included), every other glyph of the set for its character;
// nothing when the set has no such character.
std::optional<std::uint8_t> UnicodeToCp437(char32_t code);

// The text with its letters in lower case, the accented capitals of the
// set too (É becomes é, Ñ becomes ñ): texts compared in any letter case.
std::string Cp437LowerCase(std::string_view text);

// One character in UTF-8.
std::string Utf8Character(char32_t code);

// A text of the set in UTF-8, each character as its glyph (character 0 as
// a blank), for files that other programs read.
std::string Cp437ToUtf8(std::string_view text);

}  // namespace korvane
