// The checks every typed file name passes: allowed characters and length,
// the forced extension, and whether a non-empty file of that name exists.
#pragma once

#include <string>

namespace korvane {

struct Program;

// 0 when the name is valid and a non-empty NAME.EXT exists (the name then
// holds NAME.EXT in upper case); 1 when valid but there is no such file or
// it was empty (an empty one is deleted); 10 empty, 100 longer than 8
// characters, 1000 a character outside the allowed set (summed).
int CheckFile(Program& p, std::string& name, const std::string& extension);
// The text after the first dot, upper-cased; empty when there is no dot.
std::string CheckExt(Program& p, const std::string& name);

}  // namespace korvane
