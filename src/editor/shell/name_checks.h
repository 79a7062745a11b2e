// The checks every typed file name passes: allowed characters and length,
// the forced extension, and whether a non-empty file of that name exists.
#pragma once

#include <string>
#include <string_view>

namespace korvane {

struct Program;

// The weights whose sum CheckFile returns.
namespace NameCheck {
constexpr int Exists = 0;          // valid, and a non-empty NAME.EXT exists
constexpr int NoSuchFile = 1;      // valid, but no such file, or an empty one
constexpr int Empty = 10;          // the name is empty
constexpr int TooLong = 100;       // longer than 8 characters
constexpr int BadCharacter = 1000; // a character outside the allowed set
}  // namespace NameCheck

// The weights of a name without its extension, as typed: Empty, TooLong
// and BadCharacter, or 0 (Exists) for a name that may be typed.
int NameFaults(std::string_view name);
// The sum of the weights: Exists (the name then holds NAME.EXT in upper
// case), NoSuchFile (also for an empty file, which is left alone), or the
// sum of Empty, TooLong and BadCharacter for a name that is not valid. A
// valid name that is not a regular file fails with 75.
int CheckFile(Program& p, std::string& name, const std::string& extension);
// The text after the first dot, upper-cased; empty when there is no dot.
std::string CheckExt(Program& p, const std::string& name);

}  // namespace korvane
