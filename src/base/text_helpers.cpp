// Upper-casing, blank stripping, the parts of file names, counts and the
// lines of a text.
#include "base/text_helpers.h"

namespace korvane {

// Small text helpers that return new strings and leave their input as it was. Only the letters a
// to z change case, whatever the locale, and file extensions come out in upper case through the
// same function.
std::string UpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string StripBlanks(std::string_view text) {
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return "";
  std::size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

std::string NameExtension(std::string_view name) {
  // The first dot divides the name, as in BaseName: "A.B.C" gives "B.C" here and "A" there.
  const std::size_t dot = name.find('.');
  return dot == std::string_view::npos ? "" : UpperCase(name.substr(dot + 1));
}

std::vector<std::string> LinesOf(std::string_view text) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(std::move(line));
      line.clear();
      // A CR LF pair ends one line, not two.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  // An unfinished last line is kept, but a closing line end adds no empty line.
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

std::string BaseName(std::string_view name) { return std::string(name.substr(0, name.find('.'))); }

std::string Plural(std::int64_t count, std::string_view what) {
  return std::to_string(count) + " " + std::string(what) + (count == 1 ? "" : "s");
}

}  // namespace korvane
