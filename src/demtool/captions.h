// Captions: a demo's comments as subtitles in SRT or WebVTT, each shown
// from the start of its frame to the start of the next caption, and the
// captions of such a file read back into the comments of the frames they
// start in.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "demtool/loaded_demo.h"
#include "engine/comment_import.h"

namespace korvane {

enum class CaptionFormat { Srt, Vtt };

struct CaptionChoice {
  CaptionFormat format = CaptionFormat::Srt;
  bool all = false;                     // command comments and #N marks too
  std::vector<std::string> macroNames;  // the MACRO commands, told apart from plain comments
};

// The captions of a demo's comments, in UTF-8 with LF line ends: each
// from its frame's start (the seconds of the frames before it) to the next
// caption's start, the last to the end of the demo.
std::string CaptionText(const LoadedDemo& demo, const CaptionChoice& choice);

struct Caption {
  int number = 0;          // its place in the file, from 1
  int line = 0;            // the line of its times
  std::int64_t start = 0;  // milliseconds from the start of the demo
  std::string text;        // UTF-8, its lines joined by a blank
};

// A fault in a subtitle file, at a 1-based line.
struct CaptionError {
  int line = 0;
  std::string message;
};

// The captions of an SRT or WebVTT file (WebVTT when it begins with
// "WEBVTT"), in file order; throws CaptionError.
std::vector<Caption> ReadCaptions(std::string_view file);

// A time as captions write it: "00:01:05.000".
std::string CaptionTime(std::int64_t milliseconds, char separator = '.');

// The comments the captions give, each on the frame whose time span holds
// its start; a caption that starts past the end of the demo, two that start
// in one frame, and one that the editor's comment would not hold are
// refused with a ToolFailure (status 1), the file's name first.
std::vector<FrameText> CaptionComments(const FrameStore& store, const std::vector<Caption>& captions,
                                       const std::string& file);

}  // namespace korvane
