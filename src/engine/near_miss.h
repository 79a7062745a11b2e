// Near misses of command names: a comment that is no command but reads like
// one once letter case and blanks are set aside and a letter or two is
// mended, and the comments written in the form of a command, word(word).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvane {

// The text with the letters A to Z in lower case and every blank and tab
// left out: "Roll (Left)" reads "roll(left)".
std::string Folded(std::string_view text);

// The fewest edits that turn one text into the other, each edit one
// character put in, taken out or replaced, or two neighbours swapped:
// "cut(form)" is one edit from "cut(from)".
int EditDistance(std::string_view from, std::string_view to);

// The edits a comment may lie from a name and still be a near miss of it,
// by the length of the folded name: none for names of up to 4 characters
// (case and blanks only, so that a short word of a caption is not taken
// for a short MACRO name), 1 for 5 to 7, 2 for longer ones.
int AllowedEdits(std::size_t foldedNameLength);

// The name (its index) that the comment is a near miss of: the nearest,
// the first of them on a tie; none when the comment is one of the names
// byte for byte, or near none of them.
std::optional<std::size_t> NearMiss(std::string_view comment, const std::vector<std::string_view>& names);

// The word before the brackets of a comment of the form word(word),
// letters only, blanks allowed around each part: "roll" for "Roll (up)";
// none for a comment of any other form.
std::optional<std::string> CommandFormWord(std::string_view comment);

}  // namespace korvane
