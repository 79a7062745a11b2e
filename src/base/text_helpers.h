// Small text helpers shared by the screens, the file name checks and the
// readers of line-based text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvane {

// Letters a to z upper-cased; every other byte kept.
std::string UpperCase(std::string_view text);
// Leading and trailing blanks removed (numbers joined into a line).
std::string StripBlanks(std::string_view text);
// The extension of a file name: the text after its first dot, upper-cased;
// "" without a dot.
std::string NameExtension(std::string_view name);
// The lines of a text, each ended by LF, CR or CR LF; a last line without
// an end is a line unless it is empty.
std::vector<std::string> LinesOf(std::string_view text);

}  // namespace korvane
