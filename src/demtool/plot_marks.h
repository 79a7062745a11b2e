// What the picture of a demo marks besides the track: the comments, told
// apart into commands for the translator and plain comments and marked
// where the command check finds a problem, the cut range the cut commands
// give, and the MACRO names of the key list beside a demo.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "format/frame_store.h"
#include "format/saved_demo.h"

namespace korvane {

struct CommentMark {
  int Frame = 0;
  bool Command = false;  // a command the translator carries out, or a MACRO name
  bool Problem = false;  // on a frame where the command check finds a problem
  std::string Text;      // in UTF-8
};

// Every frame's comment that is not empty, in frame order.
std::vector<CommentMark> CommentMarks(const FrameStore& store, const std::vector<std::string>& macroNames);

// The frames a save would keep after a translation: the last "cut(from)"
// (or frame 1) to the last "cut(to)" (or the last frame); nothing when no
// comment is a cut, or when the cuts are improper and the whole demo is saved.
std::optional<CutRange> CutRangeOf(const FrameStore& store);

// The names of the MACRO commands in the key list file beside a demo;
// none when there is no such file. A list that cannot be read gives none
// too, with the reason in the note.
std::vector<std::string> MacroNamesBeside(const std::filesystem::path& demo, std::string& note);

}  // namespace korvane
