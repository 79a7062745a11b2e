// The text form of a demo file: a header line, then one line per frame
// record with its stored integers and its key codes and comment, and lines
// of hexadecimal bytes for mode records and for the bytes the loader passes
// over or never reaches. DumpDemo writes it; BuildDemo turns any text of
// this form back into bytes, and BuildDemo(DumpDemo(x)) is x for every file.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "format/demo_scan.h"
#include "format/saved_demo.h"

namespace korvane {

inline constexpr std::string_view TextHeader = "korvane-dem text 1";
inline constexpr std::string_view HeaderWords = "korvane-dem text";
inline constexpr int TextVersion = 1;

inline constexpr std::string_view FrameKeyword = "frame";
// Opens a comment that its 0 does not close: 132 and the bytes, without the 0.
inline constexpr std::string_view UnclosedKeyword = "unclosed";
// Lines of hexadecimal bytes; the keyword says what the loader makes of
// them, and build writes them all alike.
inline constexpr std::string_view ModeKeyword = "mode";
inline constexpr std::string_view SkipKeyword = "skip";
inline constexpr std::string_view ShortKeyword = "short";
inline constexpr std::string_view RestKeyword = "rest";
inline constexpr std::array<std::string_view, 4> ByteLineKeywords{ModeKeyword, SkipKeyword, ShortKeyword,
                                                                  RestKeyword};
inline constexpr int BytesPerHexLine = 16;

class FileBytes;

// The text of a demo file of any content, line by line to the sink: the
// demo as the loader sees it, and all its bytes in file order. The bytes of
// a stream that goes on past the loader's reach are shown to its end as
// they come, and its length is told there.
void DumpDemo(const DemoFile& demo, FileBytes& bytes, const ByteSink& sink);
// The whole text of a demo file, given all its bytes.
std::string DumpDemo(std::string fileBytes);

// A fault in a text, at a 1-based line and column.
struct TextError {
  int Line = 0;
  int Column = 0;
  std::string Message;
};

// The bytes a text stands for, line by line to the sink as the text is
// read; throws TextError at the first fault.
void BuildDemo(InputFile& text, const ByteSink& sink);
std::string BuildDemo(std::string_view text);

}  // namespace korvane
