// Small text helpers shared by the screens, the file name checks and the
// readers of line-based text.
#pragma once

#include <cstdint>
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
// A file name up to its first dot: "CLIMB" for CLIMB.DEM; the whole name
// without a dot.
std::string BaseName(std::string_view name);
// A count and the thing counted: "1 frame", "0 frames", "2 frames".
std::string Plural(std::int64_t count, std::string_view what);

}  // namespace korvane
