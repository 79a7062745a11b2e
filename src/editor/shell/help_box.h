// The help box of a menu or a question: every key of the screen, the
// unnamed ones too, and what each does, shown over the work area until any
// key is pressed; then the screen as it was, cell for cell.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace korvane {

struct Program;

// One line of a help box: the key or keys, and what they do.
struct KeyHelp {
  std::string_view keys;
  std::string_view action;
};
using MenuHelp = std::span<const KeyHelp>;

// F1, or "?" (no menu takes "?" as an answer).
bool IsHelpKey(const std::string& key);

// Draws the box with its title ("Keys of the Load Menu") below the menu
// bar, waits for any key and puts back every cell, the colours, the text
// region and the cursor. At most 18 lines fit.
void ShowHelpBox(Program& p, const std::string& boxTitle, MenuHelp help);

}  // namespace korvane
