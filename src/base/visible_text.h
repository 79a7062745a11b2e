// Texts for the terminal outside the screen: names and words printed on
// the restored terminal, with every control character shown as an escape.
#pragma once

#include <string>
#include <string_view>

namespace korvane {

// How the terminal reads the bytes of a text: as UTF-8, or one character
// per byte.
enum class TextCoding { Utf8, Bytes };

// The text as it may be printed: a control character (C0, DEL, and the C1
// controls 128 to 159) becomes a visible escape (\e, \a, \n, \x7f; \u009b
// for one encoded in UTF-8), a byte that is not UTF-8 where UTF-8 is read
// becomes \xHH, and a backslash is doubled, so that every escape can be
// told from the same characters in a name. A name like "A\e]2;X\a.DEM"
// can then neither retitle nor clear the terminal it is printed on.
std::string VisibleText(std::string_view text, TextCoding coding);

}  // namespace korvane
