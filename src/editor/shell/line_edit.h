// The editing of one typed line, as a modern prompt edits it: the cursor
// moves within the text, characters go in at the cursor, Backspace, Delete
// and Ctrl-U take them out, and a paste goes in as typed; within the line's
// limit and without the characters the line refuses.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace korvane {

// Every typed line holds at most this many characters.
constexpr std::size_t MaxLineLength = 255;

// The text typed so far and the cursor's place in it (0: before the first
// character, the text's length: after the last).
struct LineEdit {
  std::string text;
  std::size_t position = 0;
  bool operator==(const LineEdit&) const = default;
};

// What a key did to the line: edited it (or nothing at all), was refused
// (the refused-key tone), or ended it with Enter, or gave it up with Esc.
enum class LineKey { Edited, Refused, Ended, GivenUp };

// One key of a typed line: the cursor keys (by words with Ctrl), Home/End
// and Ctrl-A/E, characters in at the cursor, Backspace, Delete, Ctrl-U,
// and pastes without control or refused characters, within the limit.
// Any other key does nothing.
LineKey EditLineKey(LineEdit& line, const std::string& key, std::string_view refused = {});

}  // namespace korvane
