// Writing the text form: the layout's segments one after the other, frame
// records as their stored integers with the decoded values in a trailing
// comment, everything else as hexadecimal lines after a comment that says
// what the loader makes of them.
#include <algorithm>
#include <string>
#include <string_view>

#include "base/numbers.h"
#include "base/text_helpers.h"
#include "base/utf8.h"
#include "demtool/demo_input.h"
#include "demtool/demo_layout.h"
#include "demtool/loaded_demo.h"
#include "demtool/text_form.h"
#include "format/record_coding.h"
#include "format/save_mark.h"
#include "platform/cp437.h"

namespace korvane {
namespace {

std::string Number(std::int64_t value) { return std::to_string(value); }

std::string Real(float value) { return StripBlanks(RealText(value)); }

// A comment's bytes between quotes: printable ASCII as it is, the quote and
// the backslash escaped, every other byte as \xNN.
std::string Quoted(std::string_view bytes) {
  std::string out = "\"";
  for (char c : bytes) {
    const auto b = static_cast<std::uint8_t>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (b >= 32 && b <= 126) {
      out += c;
    } else {
      out += "\\x" + HexText(b, 2);
    }
  }
  return out + "\"";
}

// The variable part as items: key codes as decimal numbers, a comment
// closed by its 0 as a quoted string, one that the next 132 or the end of
// the record leaves open after "unclosed".
std::string VariableItems(std::string_view bytes) {
  static constexpr char Switches[] = {static_cast<char>(CommentEnd), static_cast<char>(CommentStart)};
  std::string out;
  std::size_t i = 0;
  while (i < bytes.size()) {
    if (!out.empty()) out += ' ';
    if (static_cast<std::uint8_t>(bytes[i]) != CommentStart) {
      out += Number(static_cast<std::uint8_t>(bytes[i++]));
      continue;
    }
    const std::size_t end = std::min(bytes.find_first_of(std::string_view(Switches, 2), i + 1), bytes.size());
    const bool closed = end < bytes.size() && static_cast<std::uint8_t>(bytes[end]) == CommentEnd;
    if (!closed) out += std::string(UnclosedKeyword) + " ";
    out += Quoted(bytes.substr(i + 1, end - i - 1));
    i = closed ? end + 1 : end;
  }
  return out;
}

std::string DecodedValues(const FrameRecord& r) {
  return Number(r.Seconds) + " s, PosX " + Real(r.PosX) + " PosY " + Real(r.PosY) + " PosZ " + Real(r.PosZ) +
         ", Pitch " + Real(r.Pitch) + " Bank " + Real(r.Bank) + " Heading " + Real(r.Heading);
}

std::string FrameTitle(const LoadPass& pass) {
  return "frame " + Number(pass.Frame) + " at " + Number(pass.ReadPos);
}

// A comment with characters beyond printable ASCII, which its quoted item
// shows as \xNN, as the editor shows it, in UTF-8.
std::string CommentText(const std::string& found) {
  const std::string comment = found.substr(std::min(found.size(), found.find_first_not_of(' ')));
  const bool plain = std::all_of(comment.begin(), comment.end(), [](char c) { return c >= 32 && c <= 126; });
  return plain ? "" : "; comment \"" + Cp437ToUtf8(comment) + "\"";
}

// What the loader says about a frame besides its values.
std::string FrameRemarks(const DemoFile& demo, const LoadPass& pass) {
  const FrameScan& frame = pass.FrameRead;
  VariablePart part;
  SplitVariablePart(VariablePartOf(demo.bytes, pass), part);
  std::string out = CommentText(part.comment);
  switch (RecogniseSaveMark(frame.BlockBytes(), SaveMarkBase)) {
    case SaveMark::Plain:
      out += "; plain save mark";
      break;
    case SaveMark::Motion:
      out += "; motion save mark";
      break;
    case SaveMark::None:
      break;
  }
  if (frame.SecondByteWrong) out += "; " + LoadMessage(3);
  if (frame.Next == NextRecord::None) out += "; no record follows: " + LoadMessage(1);
  if (frame.Next == NextRecord::LastFrame)
    out += pass.ReadPos + frame.NextAt - 1 <= demo.length ? "; last frame, ends at its first 0"
                                                         : "; last frame, the file ends before its closing 0";
  return out;
}

// Writes the lines of the segments in file order, taking each segment's
// bytes from the file as it comes to them, and hands the text to the sink
// in pieces.
class TextWriter {
 public:
  TextWriter(const DemoFile& demo, const LoadSummary& summary, FileBytes& bytes, const ByteSink& sink)
      : demo_(demo), summary_(summary), bytes_(bytes), sink_(sink) {}

  void Header() {
    Line(std::string(TextHeader));
    const std::string size = bytes_.OpenEnded()
                                 ? "a stream of more than " + Number(LoadReach) + " bytes, its length told at its end"
                                 : Number(demo_.length) + " bytes";
    Line("# " + size + "; the editor " + LoadOutcome(summary_));
    Line("# frame MARKER SECOND X Y Z PITCH BANK HEADING [: KEY CODES, \"COMMENT\", unclosed \"COMMENT\"]");
    Line("# mode, skip, short, rest: hexadecimal bytes. See korvane-dem --help.");
  }

  void Write(const Segment& segment) {
    switch (segment.Role) {
      case SegmentRole::Frame:
        return FrameLine(segment);
      case SegmentRole::Mode:
        return ModeLines(segment);
      case SegmentRole::ShortFrame:
        return ShortFrameLines(segment);
      case SegmentRole::BeforeFirstFrame:
        return HexBlock(segment, SkipKeyword, "that the search for the first frame passes over");
      case SegmentRole::AfterLastFrame:
        return HexBlock(segment, SkipKeyword, "after the last frame's closing 0, never read");
      case SegmentRole::Rest:
        return RestLines(segment);
    }
  }

  void Finish() { Hand(); }

 private:
  static constexpr std::size_t PieceSize = 1 << 16;
  // Hexadecimal lines are written from pieces of this many bytes.
  static constexpr std::size_t HexPiece = BytesPerHexLine * 4096;

  void Line(const std::string& line) {
    text_ += line;
    text_ += '\n';
    if (text_.size() >= PieceSize) Hand();
  }

  void Hand() {
    if (!text_.empty()) sink_(text_);
    text_.clear();
  }

  // The bytes of a segment that holds one record.
  std::string Span(const Segment& segment) {
    return std::string(bytes_.Take(static_cast<std::size_t>(segment.End - segment.Begin)));
  }

  std::string CountAt(const Segment& segment) const {
    const std::int64_t count = segment.End - segment.Begin;
    return Number(count) + (count == 1 ? " byte" : " bytes") + " at " + Number(segment.Begin);
  }

  // The lines of the bytes, 16 a line: the keyword, then each byte as a
  // blank and two digits.
  void HexLines(std::string_view keyword, std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size(); at += BytesPerHexLine) {
      const std::string_view line = bytes.substr(at, BytesPerHexLine);
      text_ += keyword;
      for (char c : line) {
        const auto b = static_cast<std::uint8_t>(c);
        const char hex[3] = {' ', HexDigits[b >> 4], HexDigits[b & 0xF]};
        text_.append(hex, 3);
      }
      text_ += '\n';
      if (text_.size() >= PieceSize) Hand();
    }
  }

  // The hexadecimal lines of a segment of any length, read in pieces.
  void SegmentHexLines(const Segment& segment, std::string_view keyword) {
    for (std::int64_t left = segment.End - segment.Begin; left > 0;) {
      const auto count = static_cast<std::size_t>(std::min<std::int64_t>(left, HexPiece));
      HexLines(keyword, bytes_.Take(count));
      left -= static_cast<std::int64_t>(count);
    }
  }

  void HexBlock(const Segment& segment, std::string_view keyword, const std::string& what) {
    Line("");
    Line("# " + std::string(keyword) + ": " + CountAt(segment) + " " + what);
    SegmentHexLines(segment, keyword);
  }

  void FrameLine(const Segment& segment) {
    const LoadPass& pass = *segment.Pass;
    const std::string bytes = Span(segment);
    std::string line(FrameKeyword);
    for (std::int64_t field : {std::int64_t{static_cast<std::uint8_t>(bytes[0])},
                               std::int64_t{static_cast<std::uint8_t>(bytes[1])},
                               std::int64_t{ReadLong(bytes, 2)}, std::int64_t{ReadLong(bytes, 6)},
                               std::int64_t{ReadLong(bytes, 10)}, std::int64_t{ReadWord(bytes, 14)},
                               std::int64_t{ReadWord(bytes, 16)}, std::int64_t{ReadWord(bytes, 18)}})
      line += " " + Number(field);
    const std::string items = VariableItems(std::string_view(bytes).substr(StateBlock::Size));
    if (!items.empty()) line += " : " + items;
    Line(line + "  # " + FrameTitle(pass) + ": " + DecodedValues(pass.FrameRead.Record) +
         FrameRemarks(demo_, pass));
  }

  void ShortFrameLines(const Segment& segment) {
    const LoadPass& pass = *segment.Pass;
    Line("");
    Line("# " + FrameTitle(pass) + ", cut short after " + Number(segment.End - segment.Begin) +
         " of its 20 bytes; the loader reads zeros for the rest: " + DecodedValues(pass.FrameRead.Record) +
         FrameRemarks(demo_, pass));
    HexLines(ShortKeyword, Span(segment));
  }

  void ModeLines(const Segment& segment) {
    const ModeScan& mode = segment.ModeRead;
    std::string what = "# mode " + Number(segment.ModeNumber) + ": kind " + Number(mode.Kind) +
                       " before frame " + Number(segment.Frame) + ", length " + Number(mode.Length) + " at " +
                       Number(mode.FilePos);
    if (AttachmentOf(mode.Kind) == Attachment::JointFrame) what += "; its last byte, 139, begins the next frame";
    if (mode.LoadEnd) what += "; it ends the file";
    Line("");
    Line(what);
    HexLines(ModeKeyword, Span(segment));
    Line("");
  }

  void RestLines(const Segment& segment) {
    Line("");
    Line(bytes_.OpenEnded()
             ? "# rest: the bytes from " + Number(segment.Begin) + " to the end of the stream, where the load stops"
             : "# rest: " + CountAt(segment) + " to the end of the file, where the load stops");
    if (segment.Pass && segment.Pass->ReadPos < segment.Begin)
      Line("# the loader reads on from position " + Number(segment.Pass->ReadPos) +
           ", over bytes shown above");
    if (summary_.Refused) Line("# the editor " + LoadOutcome(summary_));
    if (!bytes_.OpenEnded()) return SegmentHexLines(segment, RestKeyword);
    // The rest of a stream, as it comes, up to wherever it ends.
    while (true) {
      const std::string_view piece = bytes_.TakeSome(HexPiece);
      HexLines(RestKeyword, piece);
      if (piece.size() < HexPiece) break;
    }
    Line("# the stream ends after " + Number(bytes_.Taken()) + " bytes");
  }

  const DemoFile& demo_;
  const LoadSummary& summary_;
  FileBytes& bytes_;
  const ByteSink& sink_;
  std::string text_;
};

}  // namespace

void DumpDemo(const DemoFile& demo, FileBytes& bytes, const ByteSink& sink) {
  const DemoScan scan = ScanDemo(demo);
  const LoadSummary summary = LoadedDemoOf(demo).summary;
  TextWriter writer(demo, summary, bytes, sink);
  writer.Header();
  for (const Segment& segment : LayOutDemo(demo, scan, summary.Refused)) writer.Write(segment);
  writer.Finish();
}

std::string DumpDemo(std::string fileBytes) {
  const auto length = static_cast<std::int64_t>(fileBytes.size());
  const DemoFile demo{Bytes(std::move(fileBytes)), length};
  FileBytes bytes(demo.bytes, nullptr);
  std::string text;
  DumpDemo(demo, bytes, [&text](std::string_view piece) { text += piece; });
  return text;
}

}  // namespace korvane
