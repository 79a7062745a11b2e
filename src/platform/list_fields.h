// Sequential reading of the comma- or line-separated fields of the list
// files (the MACRO list and the comment lists): text fields, optionally in
// double quotes, and number fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace korvane {

// The longest list file read (16 MiB): a MACRO list of 100 commands or a
// comment list for 2000 frames stays far below it, so only a file that is
// no list reaches it, and is refused as out of memory.
constexpr std::int64_t ListFileLimit = std::int64_t{16} << 20;

class TextFieldReader {
 public:
  explicit TextFieldReader(std::string text) : text_(std::move(text)) {}

  // A text field after its blanks and tabs: quoted to the closing quote,
  // or to the next comma or line end (CR LF, CR or LF) less the trailing
  // characters given. 62 at the end of the file, but for a last empty field.
  std::string ReadText(const char* trailing = " ");
  // A number field: blanks before it are skipped; it runs to the next
  // comma, blank or line end. An empty field or one that is not a number
  // reads as 0. Fails with 62 at the end, as a text field does.
  double ReadNumber();
  // At the start of a line, passes over the lines that hold nothing but
  // blanks and tabs.
  void SkipEmptyLines();
  // Whether nothing is left but empty fields: blanks, tabs, commas and line
  // ends.
  bool OnlyEmptyFieldsLeft() const;

 private:
  bool AtEnd() const { return pos_ >= text_.size(); }
  char Peek() const { return text_[pos_]; }
  void SkipAny(const char* characters);
  // Consumes a comma or a line end (CR, CR LF or LF) if one comes next.
  void ConsumeDelimiter();
  // At the end of the file: true for the empty field that follows a last
  // comma, else fails with 62.
  bool EmptyLastField();

  std::string text_;
  std::size_t pos_ = 0;
  bool afterComma_ = false;
};

}  // namespace korvane
