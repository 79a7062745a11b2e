// A small writer of SVG text: the elements the picture of a demo is drawn
// with, numbers with one decimal, texts escaped for XML, and labels that
// give way to the ones already placed.
#pragma once

#include <functional>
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

// The width a UTF-8 label takes at a font size in a common sans-serif
// face, a little more rather than less, for placing labels apart: narrow
// letters and punctuation, wide capitals and m and w, the rest between.
double LabelWidth(std::string_view text, double fontSize);

class SvgText {
 public:
  SvgText(double width, double height);

  void Raw(const std::string& element) { text_ += element + "\n"; }
  // A polyline through the points, in the style given as attributes.
  void Polyline(const std::vector<Point>& points, const std::string& style);
  void Line(Point from, Point to, const std::string& style);
  void Rect(const Box& box, const std::string& style);
  void Circle(Point centre, double radius, const std::string& style);
  // A text at the point; anchor start, middle or end; the style adds
  // attributes such as font-size.
  void Text(Point at, std::string_view text, const std::string& anchor, const std::string& style = "");
  // The elements drawn by draw in a group with a <title>, which shows on
  // hover over them.
  void Titled(std::string_view title, const std::function<void()>& draw);

  std::string Finish() &&;

 private:
  std::string text_;
};

}  // namespace korvane
