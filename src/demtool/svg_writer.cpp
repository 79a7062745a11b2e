// Writing SVG elements, measuring and wrapping texts, and placing labels.
#include "demtool/svg_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace korvane {
namespace {

// How far above its baseline a text reaches and how far below, for the
// size of its font.
constexpr double Ascent = 0.9, Descent = 0.25;
// The gap a label keeps to the boxes taken before it, across and down.
constexpr double GapAcross = 5, GapDown = 1;

// The width of one character in ems.
double CharacterWidth(std::string_view character, bool bold) {
  static constexpr std::string_view Narrow = " !'(),-./:;I[]`fijlrt|J\\";
  static constexpr std::string_view Wide = "mwMW#%&@+=<>^~";
  const char c = character.front();
  // Only the first byte is looked at: every character beyond ASCII counts as a full em, or 1.12 in
  // bold, whatever its shape. The character must not be empty.
  if (static_cast<unsigned char>(c) >= 0x80) return bold ? 1.12 : 1.0;
  if (Narrow.find(c) != std::string_view::npos) return bold ? 0.5 : 0.41;
  if (Wide.find(c) != std::string_view::npos) return bold ? 1.12 : 1.0;
  if (c >= 'A' && c <= 'Z') return bold ? 0.86 : 0.8;
  return bold ? 0.73 : 0.65;
}

// The UTF-8 characters of a text, each with its continuation bytes.
std::vector<std::string_view> Characters(std::string_view text) {
  // The views point into the text and hold only as long as it does.
  std::vector<std::string_view> characters;
  for (std::size_t at = 0; at < text.size();) {
    // Starting one byte on takes even a stray continuation byte as a character, so the loop always
    // advances.
    std::size_t end = at + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    characters.push_back(text.substr(at, end - at));
    at = end;
  }
  return characters;
}

// A word too wide for a line cut into pieces that fit, at least one
// character each.
void BreakWord(std::string_view word, Font font, double width, std::vector<std::string>& lines) {
  std::string piece;
  for (std::string_view character : Characters(word)) {
    // An empty piece takes its character untested; otherwise a character wider than the line would
    // never be placed.
    if (!piece.empty() && TextWidth(piece + std::string(character), font) > width) {
      lines.push_back(piece);
      piece.clear();
    }
    piece += character;
  }
  if (!piece.empty()) lines.push_back(piece);
}

}  // namespace

std::string SvgNumber(double value) {
  char text[32];
  // Rounding first settles halves away from zero: 0.25 becomes 0.3, where printf alone may give
  // 0.2. Then 12.04 gives "12.0" and is cut to "12", and -0.04 gives "-0.0", cut to "-0" and
  // returned as "0".
  std::snprintf(text, sizeof text, "%.1f", std::round(value * 10) / 10);
  std::string out = text;
  if (out.size() > 2 && out.compare(out.size() - 2, 2, ".0") == 0) out.resize(out.size() - 2);
  return out == "-0" ? "0" : out;
}

std::string XmlEscaped(std::string_view text, Quotes quotes) {
  std::string out;
  for (char c : text) {
    // Kept quotes bypass the switch, while & < > are still replaced.
    if (quotes == Quotes::Kept && (c == '"' || c == '\'')) {
      out += c;
      continue;
    }
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string Shortened(std::string_view text, std::size_t characters) {
  const std::vector<std::string_view> each = Characters(text);
  if (each.size() <= characters) return std::string(text);
  // The ellipsis takes the place of the last character that fits.
  const std::size_t at = static_cast<std::size_t>(each[characters - 1].data() - text.data());
  // The cut falls where a character begins, never inside its bytes. With a limit of 5, a text of 8
  // characters keeps 4 and the ellipsis.
  return std::string(text.substr(0, at)) + "\u2026";
}


double TextWidth(std::string_view text, Font font) {
  double width = 0;
  for (std::string_view character : Characters(text)) width += CharacterWidth(character, font.bold);
  return width * font.size;
}

Box TextBox(Point at, std::string_view text, Anchor anchor, Font font) {
  const double width = TextWidth(text, font);
  const double left = anchor == Anchor::Start ? at.x : anchor == Anchor::Middle ? at.x - width / 2 : at.x - width;
  // y grows downwards, so the ascent is subtracted: a 12 pixel text with its baseline at 100
  // reaches from 89.2 to 103.
  return {left, at.y - Ascent * font.size, left + width, at.y + Descent * font.size};
}

std::vector<std::string> WrappedLines(std::string_view text, Font font, double width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t blank = std::min(text.find(' ', at), text.size());
    const std::string_view word = text.substr(at, blank - at);
    at = blank + 1;
    // Two blanks in a row give an empty word, which keeps the extra blank within a line but adds
    // nothing at the start of one.
    const std::string joined = line.empty() ? std::string(word) : line + " " + std::string(word);
    if (TextWidth(joined, font) <= width) {
      line = joined;
      continue;
    }
    if (!line.empty()) lines.push_back(line);
    line.clear();
    if (TextWidth(word, font) <= width) {
      line = word;
    } else {
      BreakWord(word, font, width, lines);
      // The last piece is taken back as the open line, so that the next word can still join it. An
      // empty word has width 0 and does not get here as long as the width is not negative, so
      // there is a piece to take.
      line = lines.back();
      lines.pop_back();
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

bool LabelSpace::Take(const Box& box, const Box& bounds) {
  if (!box.Inside(bounds)) return false;
  // Only the new box is widened, so the gap counts once. Beside a box ending at 100, a label on
  // the same height starting at 104 is refused and one at 105 is taken.
  const Box apart{box.left - GapAcross, box.top - GapDown, box.right + GapAcross, box.bottom + GapDown};
  for (const Box& taken : taken_)
    if (apart.Overlaps(taken)) return false;
  // The bare box is stored, as a widened one would double the gap. A refused box leaves no trace,
  // so earlier labels win.
  taken_.push_back(box);
  return true;
}

SvgText::SvgText(double width) : width_(width) {}

void SvgText::Polyline(const std::vector<Point>& points, const std::string& style) {
  if (points.empty()) return;
  std::string list;
  for (const Point& p : points) list += (list.empty() ? "" : " ") + SvgNumber(p.x) + "," + SvgNumber(p.y);
  Raw("<polyline fill=\"none\" points=\"" + list + "\" " + style + "/>");
}

void SvgText::Line(Point from, Point to, const std::string& style) {
  Raw("<line x1=\"" + SvgNumber(from.x) + "\" y1=\"" + SvgNumber(from.y) + "\" x2=\"" + SvgNumber(to.x) +
      "\" y2=\"" + SvgNumber(to.y) + "\" " + style + "/>");
}

void SvgText::Rect(const Box& box, const std::string& style) {
  Raw("<rect x=\"" + SvgNumber(box.left) + "\" y=\"" + SvgNumber(box.top) + "\" width=\"" +
      SvgNumber(box.right - box.left) + "\" height=\"" + SvgNumber(box.bottom - box.top) + "\" " + style + "/>");
}

void SvgText::Circle(Point centre, double radius, const std::string& style) {
  Raw("<circle cx=\"" + SvgNumber(centre.x) + "\" cy=\"" + SvgNumber(centre.y) + "\" r=\"" + SvgNumber(radius) +
      "\" " + style + "/>");
}

void SvgText::Text(Point at, std::string_view text, Anchor anchor, Font font, const std::string& style) {
  // The order must match the enumerators of Anchor, whose value is the index.
  static constexpr const char* Anchors[] = {"start", "middle", "end"};
  // Size 12 is left out because Finish sets it on the root element; the two must change together.
  // The text is escaped here, but the style goes in as it stands.
  Raw("<text x=\"" + SvgNumber(at.x) + "\" y=\"" + SvgNumber(at.y) + "\" text-anchor=\"" +
      Anchors[static_cast<int>(anchor)] + "\"" + (font.size == 12 ? "" : " font-size=\"" + SvgNumber(font.size) + "\"") +
      (font.bold ? " font-weight=\"bold\"" : "") + (style.empty() ? "" : " " + style) + ">" + XmlEscaped(text) +
      "</text>");
}

void SvgText::Titled(std::string_view title, const std::function<void()>& draw) {
  // The title is escaped and written first in the group; whatever draw adds to this same object
  // before it returns falls inside.
  Raw("<g><title>" + XmlEscaped(title) + "</title>");
  draw();
  Raw("</g>");
}

// The height is needed only here, since the elements are gathered apart from the root element. The
// white rectangle precedes them and so lies beneath. The gathered text is moved out, which leaves
// the writer spent.
std::string SvgText::Finish(double height) && {
  const std::string w = SvgNumber(width_), h = SvgNumber(height);
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w +
         "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h +
         "\" font-family=\"DejaVu Sans, Verdana, Arial, sans-serif\" font-size=\"12\">\n"
         "<rect x=\"0\" y=\"0\" width=\"" + w + "\" height=\"" + h + "\" fill=\"#ffffff\"/>\n" + std::move(text_) +
         "</svg>\n";
}

}  // namespace korvane
