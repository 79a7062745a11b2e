// Writing SVG elements and placing labels.
#include "demtool/svg_writer.h"

#include <cmath>
#include <cstdio>

namespace korvane {
namespace {

std::size_t CharacterCount(std::string_view text) {
  std::size_t count = 0;
  for (char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

}  // namespace

std::string SvgNumber(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", std::round(value * 10) / 10);
  std::string out = text;
  if (out.size() > 2 && out.compare(out.size() - 2, 2, ".0") == 0) out.resize(out.size() - 2);
  return out == "-0" ? "0" : out;
}

std::string XmlEscaped(std::string_view text) {
  std::string out;
  for (char c : text) {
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
  if (CharacterCount(text) <= characters) return std::string(text);
  std::size_t kept = 0, at = 0;
  while (at < text.size()) {
    if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80 && kept++ == characters - 1) break;
    ++at;
  }
  return std::string(text.substr(0, at)) + "\u2026";
}

double LabelWidth(std::string_view text, double fontSize) {
  static constexpr std::string_view Narrow = " !'(),-./:;I[]`fijlrt|";
  double width = 0;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte of a character counted already
    if (byte >= 0x80) {
      width += 0.75;
    } else if (Narrow.find(c) != std::string_view::npos) {
      width += 0.4;
    } else if (c == 'm' || c == 'w' || c == 'M' || c == 'W' || c == '@' || c == '%') {
      width += 0.95;
    } else if (c >= 'A' && c <= 'Z') {
      width += 0.75;
    } else {
      width += 0.65;
    }
  }
  return width * fontSize;
}

bool LabelSpace::Take(const Box& box, const Box& bounds) {
  if (box.left < bounds.left || box.right > bounds.right || box.top < bounds.top || box.bottom > bounds.bottom)
    return false;
  for (const Box& taken : taken_)
    if (box.Overlaps(taken)) return false;
  taken_.push_back(box);
  return true;
}

SvgText::SvgText(double width, double height) {
  const std::string w = SvgNumber(width), h = SvgNumber(height);
  text_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w +
          "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h +
          "\" font-family=\"DejaVu Sans, Verdana, Arial, sans-serif\" font-size=\"12\">\n"
          "<rect x=\"0\" y=\"0\" width=\"" + w + "\" height=\"" + h + "\" fill=\"#ffffff\"/>\n";
}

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

void SvgText::Text(Point at, std::string_view text, const std::string& anchor, const std::string& style) {
  Raw("<text x=\"" + SvgNumber(at.x) + "\" y=\"" + SvgNumber(at.y) + "\" text-anchor=\"" + anchor + "\"" +
      (style.empty() ? "" : " " + style) + ">" + XmlEscaped(text) + "</text>");
}

void SvgText::Titled(std::string_view title, const std::function<void()>& draw) {
  Raw("<g><title>" + XmlEscaped(title) + "</title>");
  draw();
  Raw("</g>");
}

std::string SvgText::Finish() && { return std::move(text_) + "</svg>\n"; }

}  // namespace korvane
