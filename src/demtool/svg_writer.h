// A small writer of SVG text: the elements the picture of a demo is drawn
// with, numbers with one decimal, texts escaped for XML, and labels that
// give way to the ones already placed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvane {

// A number for an attribute: one decimal at most.
std::string SvgNumber(double value);
// A text with &, <, >, " and ' escaped.
std::string XmlEscaped(std::string_view text);
// A UTF-8 text of at most the given number of characters, shortened with
// an ellipsis.
std::string Shortened(std::string_view text, std::size_t characters);
// The number of characters of a UTF-8 text.
std::size_t CharacterCount(std::string_view text);

struct Point {
  double x = 0;
  double y = 0;
};

struct Box {
  double left = 0, top = 0, right = 0, bottom = 0;
  bool Overlaps(const Box& other) const {
    return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
  }
};

// The boxes of the labels placed so far, so that no two overlap.
class LabelSpace {
 public:
  // Takes the box when it is inside the bounds and overlaps no box taken.
  bool Take(const Box& box, const Box& bounds);
  void Block(const Box& box) { taken_.push_back(box); }

 private:
  std::vector<Box> taken_;
};

// The width a label of the given characters takes at a font size, near
// enough for placing labels apart.
inline double LabelWidth(std::size_t characters, double fontSize) { return characters * fontSize * 0.65; }

class SvgText {
 public:
  SvgText(double width, double height);

  void Raw(const std::string& element) { text_ += element + "\n"; }
  void Close(const std::string& tag) { text_ += "</" + tag + ">\n"; }
  // A polyline through the points, in the style given as attributes.
  void Polyline(const std::vector<Point>& points, const std::string& style);
  void Line(Point from, Point to, const std::string& style);
  void Rect(const Box& box, const std::string& style);
  // A text at the point; anchor start, middle or end; the style adds
  // attributes such as font-size.
  void Text(Point at, std::string_view text, const std::string& anchor, const std::string& style = "");
  // A <title> that shows on hover over the element it is in.
  void Title(std::string_view text);

  std::string Finish() &&;

 private:
  std::string text_;
};

}  // namespace korvane
