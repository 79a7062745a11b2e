// A small writer of SVG text: the elements the picture of a demo is drawn
// with, numbers with one decimal, texts escaped for XML, the room a text
// takes, and labels that give way to the ones already placed.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace korvane {

// A number for an attribute: one decimal at most.
std::string SvgNumber(double value);
// The text as markup holds it: & < > as character references, and the
// quotes too where it may stand in an attribute (SVG); a WebVTT cue leaves
// them, as not every caption reader knows &quot; and &apos;.
enum class Quotes { Escaped, Kept };
std::string XmlEscaped(std::string_view text, Quotes quotes = Quotes::Escaped);
// A UTF-8 text of at most the given number of characters (at least one),
// shortened with an ellipsis.
std::string Shortened(std::string_view text, std::size_t characters);

struct Point {
  double x = 0;
  double y = 0;
};

struct Box {
  double left = 0, top = 0, right = 0, bottom = 0;
  bool Overlaps(const Box& other) const {
    return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
  }
  bool Inside(const Box& bounds) const {
    return left >= bounds.left && right <= bounds.right && top >= bounds.top && bottom <= bounds.bottom;
  }
};

// What the room a text takes depends on: its size and weight. The picture's
// texts are 12 pixels high unless they say otherwise.
struct Font {
  double size = 12;
  bool bold = false;
};

enum class Anchor { Start, Middle, End };

// The width a UTF-8 text takes in the picture's first face, DejaVu Sans, a
// little more rather than less: narrow letters and punctuation, wide
// capitals and m, w, #, %, & and @, the rest between; bold is wider.
double TextWidth(std::string_view text, Font font);
// The box of a text drawn at a point of its baseline with an anchor: from
// above its accented capitals to below its descenders.
Box TextBox(Point at, std::string_view text, Anchor anchor, Font font);
// The text in lines that fit the width, broken at blanks; a word longer
// than the width is broken between its characters.
std::vector<std::string> WrappedLines(std::string_view text, Font font, double width);

// The boxes of the labels placed so far, so that each keeps a gap to the
// others and to the marks they stand beside.
class LabelSpace {
 public:
  // Takes the box when it is inside the bounds and comes no nearer than the
  // gap to any box taken.
  bool Take(const Box& box, const Box& bounds);
  void Block(const Box& box) { taken_.push_back(box); }

 private:
  std::vector<Box> taken_;
};

class SvgText {
 public:
  explicit SvgText(double width);

  void Raw(const std::string& element) { text_ += element + "\n"; }
  // A polyline through the points, in the style given as attributes.
  void Polyline(const std::vector<Point>& points, const std::string& style);
  void Line(Point from, Point to, const std::string& style);
  void Rect(const Box& box, const std::string& style);
  void Circle(Point centre, double radius, const std::string& style);
  // A text at the point of its baseline; the style adds attributes such as
  // fill.
  void Text(Point at, std::string_view text, Anchor anchor, Font font, const std::string& style = "");
  // The elements drawn by draw in a group with a <title>, which shows on
  // hover over them.
  void Titled(std::string_view title, const std::function<void()>& draw);

  // The whole picture, as high as its drawing came to.
  std::string Finish(double height) &&;

 private:
  double width_;
  std::string text_;
};

}  // namespace korvane
