// Sequential reading of the comma- or line-separated fields of the list
// files (the MACRO list and the comment lists): text fields, optionally in
// double quotes, and number fields.
#pragma once

#include <cstddef>
#include <string>

namespace korvane {

class TextFieldReader {
 public:
  explicit TextFieldReader(std::string text) : text_(std::move(text)) {}

  // A text field: blanks, tabs and line feeds before it are skipped; a
  // quoted field runs to the closing quote, any other to the next comma or
  // line end without its trailing blanks. Fails with 62 at the end.
  std::string ReadText();
  // A number field: blanks before it are skipped; it runs to the next
  // comma, blank or line end. An empty field or one that is not a number
  // reads as 0. Fails with 62 at the end.
  double ReadNumber();

 private:
  bool AtEnd() const { return pos_ >= text_.size(); }
  char Peek() const { return text_[pos_]; }
  void SkipAny(const char* characters);
  // Consumes a comma or a line end (CR, CR LF or LF) if one comes next.
  void ConsumeDelimiter();

  std::string text_;
  std::size_t pos_ = 0;
};

}  // namespace korvane
