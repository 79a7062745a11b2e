// Writing the captions of a demo and reading a subtitle file's cues: their
// times, their text without the markup subtitle editors add, and the frames
// they start in.
#include "demtool/captions.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <optional>

#include "base/text_helpers.h"
#include "demtool/plot_marks.h"
#include "demtool/svg_writer.h"
#include "demtool/tool_constants.h"
#include "demtool/tool_failure.h"
#include "engine/frame_changes.h"
#include "format/frame_times.h"
#include "platform/cp437.h"
#include "platform/cp437_text.h"

namespace korvane {
namespace {

constexpr std::string_view Arrow = "-->";
constexpr std::string_view VttHeader = "WEBVTT";


// A comment shown as a caption: plain comments always; the commands the
// translator carries out and the #N marks only when all are asked for, as
// they are written, so that a file read back gives them again.
std::vector<CommentMark> Shown(const LoadedDemo& demo, const CaptionChoice& choice) {
  std::vector<CommentMark> marks = CommentMarks(demo.store, choice.macroNames);
  // Comments that are commands or #N labels are dropped here, before CaptionText works out end
  // times, so the caption before a dropped one runs on to the next one kept.
  if (!choice.all)
    std::erase_if(marks, [&](const CommentMark& mark) {
      return mark.Command || IsFrameLabel(demo.store.FrameComment(mark.Frame));
    });
  return marks;
}

// Adding a half before the cut rounds to the nearest millisecond, for times that are not negative:
// 2.0006 seconds become 2001.
std::int64_t Milliseconds(double seconds) { return static_cast<std::int64_t>(seconds * 1000 + 0.5); }

// --- Reading ---

bool Blank(const std::string& line) { return line.find_first_not_of(" \t") == std::string::npos; }

// The result is a view into the argument and must not outlive the text behind it.
std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// "01:02:03,456", "02:03.456" (WebVTT leaves out the hours), with a comma
// or a full stop before the milliseconds; none for anything else.
std::optional<std::int64_t> TimeOf(std::string_view text) {
  // Holds the parts that end in a colon: minutes alone, or hours and then minutes. The seconds and
  // their fraction are handled when no further colon is found.
  std::int64_t parts[3] = {0, 0, 0};
  int count = 0;
  std::size_t at = 0;
  for (;;) {
    const std::size_t end = text.find(':', at);
    const std::string_view part = text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    if (end == std::string_view::npos) {
      const std::size_t mark = part.find_first_of(",.");
      // At least one colon must have come before, the seconds must have two digits, and the
      // fraction one to three, which makes the last part 4 to 6 characters long.
      if (count < 1 || count > 2 || mark != 2 || part.size() < 4 || part.size() > 6) return std::nullopt;
      const std::string_view seconds = part.substr(0, 2), fraction = part.substr(3);
      if (seconds.find_first_not_of("0123456789") != std::string_view::npos ||
          fraction.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
      std::int64_t milliseconds = std::stoll(std::string(fraction));
      // A short fraction is filled up to thousandths: ".5" is 500 and ".05" is 50.
      for (std::size_t digits = fraction.size(); digits < 3; ++digits) milliseconds *= 10;
      const std::int64_t hours = count == 2 ? parts[0] : 0, minutes = parts[count - 1];
      if (minutes > 59 || std::stoll(std::string(seconds)) > 59) return std::nullopt;
      // For 01:02:03,456 this is (62 * 60 + 3) * 1000 + 456 = 3723456.
      return ((hours * 60 + minutes) * 60 + std::stoll(std::string(seconds))) * 1000 + milliseconds;
    }
    // A third colon is refused before it could write past the minutes, and the limit of six digits
    // keeps the conversion and the sum within 64 bits.
    if (count == 2 || part.empty() || part.size() > 6 || part.find_first_not_of("0123456789") != std::string_view::npos)
      return std::nullopt;
    parts[count++] = std::stoll(std::string(part));
    at = end + 1;
  }
}

// The start of a line of times, "START --> END [SETTINGS]".
std::optional<std::int64_t> StartOf(const std::string& line) {
  const std::size_t arrow = line.find(Arrow);
  if (arrow == std::string::npos) return std::nullopt;
  const std::string_view after = Trimmed(std::string_view(line).substr(arrow + Arrow.size()));
  const std::optional<std::int64_t> start = TimeOf(Trimmed(std::string_view(line).substr(0, arrow)));
  // The end time stops at the first blank, which cuts off WebVTT settings. It has to be readable
  // for the line to count as times, though the caller gets just the start.
  const std::optional<std::int64_t> end = TimeOf(after.substr(0, after.find_first_of(" \t")));
  if (!start || !end) return std::nullopt;
  return start;
}

// The formatting tags of SRT (<i>, <b>, <u>, <font ...> and their ends)
// are left out, any other text kept as written.
std::string SrtText(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '<') {
      const std::size_t close = text.find('>', i);
      // Without a closing bracket the tag stays empty, so the "<" is kept as text.
      std::string tag(text.substr(i + 1, close == std::string_view::npos ? 0 : close - i - 1));
      if (!tag.empty() && tag[0] == '/') tag.erase(0, 1);
      for (char& c : tag) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      // A bracket that opens no known tag is copied alone and the scan goes on right after it, so
      // "<b>2 < 3</b>" still loses its end tag and gives "2 < 3".
      if (close != std::string_view::npos &&
          (tag == "i" || tag == "b" || tag == "u" || tag == "font" || tag.starts_with("font "))) {
        i = close + 1;
        continue;
      }
    }
    out += text[i++];
  }
  return out;
}

// WebVTT cue text without its tags, its character references read.
std::string VttText(std::string_view text) {
  // The transparent comparison lets the name be looked up as a view, without building a string.
  static const std::map<std::string, char32_t, std::less<>> Named = {
      {"amp", U'&'},  {"lt", U'<'},    {"gt", U'>'},       {"nbsp", U'\u00A0'},
      {"quot", U'"'}, {"apos", U'\''}, {"lrm", U'\u200E'}, {"rlm", U'\u200F'}};
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '<') {
      const std::size_t close = text.find('>', i);
      if (close != std::string_view::npos) {
        i = close + 1;
        continue;
      }
    }
    if (text[i] == '&') {
      const std::size_t semicolon = text.find(';', i);
      const std::string_view name =
          semicolon == std::string_view::npos ? std::string_view() : text.substr(i + 1, semicolon - i - 1);
      // Zero means no character was recognised. The "&" is then copied as it stands, and the rest
      // of the reference follows as ordinary text.
      char32_t code = 0;
      if (const auto named = Named.find(name); named != Named.end()) code = named->second;
      if (name.size() > 1 && name[0] == '#') {
        const bool hex = name[1] == 'x' || name[1] == 'X';
        const std::string digits(name.substr(hex ? 2 : 1));
        // Six digits at most keep the conversion from overflowing. Both "&#65;" and "&#x41;" give
        // A.
        if (!digits.empty() && digits.size() <= 6 &&
            digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") == std::string::npos)
          code = static_cast<char32_t>(std::stoul(digits, nullptr, hex ? 16 : 10));
      }
      if (code != 0 && code <= 0x10FFFF) {
        out += Utf8Character(code);
        // The scan goes on behind the reference and does not read its result again, so "&amp;lt;"
        // becomes "&lt;" and not "<".
        i = semicolon + 1;
        continue;
      }
    }
    out += text[i++];
  }
  return out;
}

// Reads a subtitle file in one forward pass over its lines. The first line decides between WebVTT
// and SRT, and that choice then governs which blocks are skipped, how the text is cleaned and how
// errors are worded.
class CaptionReader {
 public:
  explicit CaptionReader(std::string_view file) : lines_(LinesOf(file)) {
    // A byte order mark would hide the WEBVTT header from the test below, or stand in front of the
    // first line of an SRT file.
    if (!lines_.empty() && lines_[0].starts_with("\xEF\xBB\xBF")) lines_[0].erase(0, 3);
    // The word must stand alone or be followed by a blank or tab; a first line such as "WEBVTTX"
    // leaves the file to be read as SRT.
    vtt_ = !lines_.empty() && lines_[0].starts_with(VttHeader) &&
           (lines_[0].size() == VttHeader.size() || lines_[0][VttHeader.size()] == ' ' ||
            lines_[0][VttHeader.size()] == '\t');
  }

  // Takes one block per turn: an optional name line, the line of times, then text up to a blank
  // line or the end of the file. The first block without readable times throws, so no partial list
  // comes back. Call it once per reader, since it moves the captions out.
  std::vector<Caption> Read() {
    if (vtt_) SkipBlock();  // the header
    while (SkipBlankLines()) {
      if (vtt_ && IsVttBlock()) {
        SkipBlock();
        continue;
      }
      // A line before the times names the caption (its number in SRT).
      if (lines_[at_].find(Arrow) == std::string::npos && at_ + 1 < lines_.size() &&
          lines_[at_ + 1].find(Arrow) != std::string::npos)
        ++at_;
      // Taken after a name line has been passed, so errors point at the line of times, counted
      // from 1.
      const int line = static_cast<int>(at_) + 1;
      const std::optional<std::int64_t> start = StartOf(lines_[at_]);
      if (!start)
        throw CaptionError{line, vtt_ ? "no cue times here (00:00:05.000 --> 00:00:10.000)"
                                      : "no caption times here (00:00:05,000 --> 00:00:10,000)"};
      ++at_;
      std::string text;
      // Lines of one caption are joined by a blank, since a frame's comment is a single line. A
      // caption without text lines is kept with an empty text.
      for (; at_ < lines_.size() && !Blank(lines_[at_]); ++at_)
        text += (text.empty() ? "" : " ") + (vtt_ ? VttText(lines_[at_]) : SrtText(lines_[at_]));
      // The number is the caption's place in the file, not the number an SRT file gives it.
      captions_.push_back({static_cast<int>(captions_.size()) + 1, line, *start, std::move(text)});
    }
    return std::move(captions_);
  }

 private:
  // False at the end of the file.
  bool SkipBlankLines() {
    while (at_ < lines_.size() && Blank(lines_[at_])) ++at_;
    return at_ < lines_.size();
  }

  // Stops on the blank line that ends the block, which the next SkipBlankLines passes over.
  void SkipBlock() {
    while (at_ < lines_.size() && !Blank(lines_[at_])) ++at_;
  }

  // The blocks of a WebVTT file that hold no cue: notes, styles, regions.
  bool IsVttBlock() const {
    const std::string& line = lines_[at_];
    // The word must end there or be followed by a blank or tab, so a cue named "NOTES" is not
    // taken for a note.
    for (std::string_view word : {"NOTE", "STYLE", "REGION"})
      if (line.starts_with(word) &&
          (line.size() == word.size() || line[word.size()] == ' ' || line[word.size()] == '\t'))
        return true;
    return false;
  }

  std::vector<std::string> lines_;
  bool vtt_ = false;
  // Index from 0 of the next line to read; it moves forward and never back.
  std::size_t at_ = 0;
  std::vector<Caption> captions_;
};

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

// 3723456 with a comma gives "01:02:03,456". Two digits are the least width for the hours, so 100
// hours print as three.
std::string CaptionTime(std::int64_t milliseconds, char separator) {
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld%c%03lld", static_cast<long long>(milliseconds / 3600000),
                static_cast<long long>(milliseconds / 60000 % 60), static_cast<long long>(milliseconds / 1000 % 60),
                separator, static_cast<long long>(milliseconds % 1000));
  return text;
}

std::string CaptionText(const LoadedDemo& demo, const CaptionChoice& choice) {
  const bool vtt = choice.format == CaptionFormat::Vtt;
  const char separator = vtt ? '.' : ',';
  const std::vector<CommentMark> marks = Shown(demo, choice);
  std::string text = vtt ? std::string(VttHeader) + "\n\n" : "";
  for (std::size_t i = 0; i < marks.size(); ++i) {
    const CommentMark& mark = marks[i];
    // A caption lasts until the next one starts, and the last one until the demo ends.
    const double end = i + 1 < marks.size() ? StartOf(demo, marks[i + 1].Frame) : TotalSeconds(demo);
    // A WebVTT cue is named by its frame; SRT numbers its captions.
    text += vtt ? "frame " + std::to_string(mark.Frame) : std::to_string(i + 1);
    // In a WebVTT cue a bare "<" or "&" could be read as a tag or reference, so its text is
    // escaped; SRT text goes out unchanged.
    text += "\n" + CaptionTime(Milliseconds(StartOf(demo, mark.Frame)), separator) + " --> " +
            CaptionTime(Milliseconds(end), separator) + "\n" + (vtt ? XmlEscaped(mark.Text, Quotes::Kept) : mark.Text) + "\n\n";
  }
  return text;
}

std::vector<Caption> ReadCaptions(std::string_view file) { return CaptionReader(file).Read(); }

// Turns captions into frame comments, in the order of the captions. The first one that cannot be
// placed throws, so the caller gets a comment for each caption or none at all.
std::vector<FrameText> CaptionComments(const FrameStore& store, const std::vector<Caption>& captions,
                                       const std::string& file) {
  // Where each frame starts, in milliseconds; the end of the demo last.
  const FrameTimes times(store);
  std::vector<std::int64_t> starts;
  starts.reserve(static_cast<std::size_t>(store.FrameCount()) + 1);
  // Frame i starts at starts[i - 1]. The extra entry holds the end of the demo, so the list is not
  // empty even without frames.
  for (int i = 1; i <= store.FrameCount() + 1; ++i) starts.push_back(1000 * times.Start(i));
  std::vector<FrameText> comments;
  std::map<int, const Caption*> taken;
  for (const Caption& caption : captions) {
    // Always throws, so the steps after each check can rely on it having passed.
    const auto refuse = [&](const std::string& why) {
      throw ToolFailure{ToolBadInput, file + ":" + std::to_string(caption.line) + ": caption " +
                                          std::to_string(caption.number) + " " + why};
    };
    // A start exactly at the end of the demo is refused too, which leaves a later entry for the
    // search below to find.
    if (caption.start >= starts.back())
      refuse("starts at " + CaptionTime(caption.start) + ", past the end of the demo at " + CaptionTime(starts.back()));
    const Cp437Text text = Utf8ToCp437(caption.text);
    // Bytes that are no UTF-8 are not shown again.
    if (text.Refused())
      refuse((text.fault == Cp437Text::Fault::NotInSet ? Quoted(caption.text) + ": " : std::string("is no text: ")) +
             RefusalWords(text, "UTF-8"));
    // Code page 437 has one byte per character, so the size after conversion is the number of
    // characters.
    if (text.text.size() > CommentLimit)
      refuse(Quoted(caption.text) + " has " + std::to_string(text.text.size()) + " characters; the editor keeps " +
             std::to_string(CommentLimit) + " at most");
    // The index of the first later start, counted from 0, is the number of the frame before it,
    // counted from 1. With starts 0, 5000 and 10000, a caption at 4999 falls in frame 1 and one at
    // 5000 in frame 2.
    const int frame = static_cast<int>(std::upper_bound(starts.begin(), starts.end(), caption.start) - starts.begin());
    // A frame has room for one comment. When the frame is taken, emplace leaves the earlier
    // caption in the map, and the message names it.
    if (const auto [other, fresh] = taken.emplace(frame, &caption); !fresh)
      refuse(Quoted(caption.text) + " starts in frame " + std::to_string(frame) + " (" +
             CaptionTime(starts[static_cast<std::size_t>(frame - 1)]) + " to " +
             CaptionTime(starts[static_cast<std::size_t>(frame)]) + "), as caption " +
             std::to_string(other->second->number) + " " + Quoted(other->second->text) + " on line " +
             std::to_string(other->second->line) + " does");
    comments.push_back({frame, text.text});
  }
  return comments;
}

}  // namespace korvane
