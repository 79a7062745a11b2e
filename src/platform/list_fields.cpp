// Text and number fields of the list files.
#include "platform/list_fields.h"

#include <cstring>

#include "base/errors.h"
#include "base/numbers.h"

namespace korvane {

// strchr also finds the NUL that ends its list, so a NUL byte in the text is ruled out separately
// and stops the skip.
void TextFieldReader::SkipAny(const char* characters) {
  while (!AtEnd() && std::strchr(characters, Peek()) && Peek() != '\0') ++pos_;
}

void TextFieldReader::ConsumeDelimiter() {
  // Noted before pos_ moves, for EmptyLastField: "a," gives "a", then one empty field, then error
  // 62, while "a" followed by a line end gives error 62 at once.
  afterComma_ = !AtEnd() && Peek() == ',';
  if (AtEnd()) return;
  if (Peek() == ',' || Peek() == '\n') {
    ++pos_;
  } else if (Peek() == '\r') {
    ++pos_;
    if (!AtEnd() && Peek() == '\n') ++pos_;
  }
}

bool TextFieldReader::EmptyLastField() {
  if (!AtEnd()) return false;
  if (!afterComma_) throw ErrorCode(ErrorNumber::InputPastEndOfFile);
  afterComma_ = false;
  return true;
}

std::string TextFieldReader::ReadText(const char* trailing) {
  SkipAny(" \t");
  if (EmptyLastField()) return "";
  std::string value;
  if (Peek() == '"') {
    const std::size_t close = text_.find('"', pos_ + 1);
    // Without a closing quote the value is all the rest of the text, commas and line ends
    // included.
    value = text_.substr(pos_ + 1, close == std::string::npos ? std::string::npos : close - pos_ - 1);
    pos_ = close == std::string::npos ? text_.size() : close + 1;
    // Anything between the closing quote and the delimiter is passed over.
    while (!AtEnd() && Peek() != ',' && Peek() != '\r' && Peek() != '\n') ++pos_;
  } else {
    const std::size_t end = text_.find_first_of(",\r\n", pos_);
    value = text_.substr(pos_, end == std::string::npos ? std::string::npos : end - pos_);
    // For a value of nothing but trailing characters, npos + 1 wraps to 0 and the whole value is
    // erased.
    value.erase(value.find_last_not_of(trailing) + 1);
    pos_ = end == std::string::npos ? text_.size() : end;
  }
  ConsumeDelimiter();
  return value;
}

double TextFieldReader::ReadNumber() {
  SkipAny(" \t");
  if (EmptyLastField()) return 0;
  const std::size_t end = text_.find_first_of(", \t\r\n", pos_);
  const std::string field = text_.substr(pos_, end == std::string::npos ? std::string::npos : end - pos_);
  pos_ = end == std::string::npos ? text_.size() : end;
  // A blank may have ended the number, so the delimiter can lie further on. In "12 34," none
  // follows 12, and the next read starts at 34.
  SkipAny(" \t");
  ConsumeDelimiter();
  return NumberValue(field);
}

bool TextFieldReader::OnlyEmptyFieldsLeft() const {
  return text_.find_first_not_of(" \t,\r\n", pos_) == std::string::npos;
}

void TextFieldReader::SkipEmptyLines() {
  for (;;) {
    const bool lineStart = pos_ == 0 || text_[pos_ - 1] == '\n' || text_[pos_ - 1] == '\r';
    std::size_t end = pos_;
    while (end < text_.size() && (text_[end] == ' ' || text_[end] == '\t')) ++end;
    // Returning here leaves pos_ before the blanks of a line that holds something.
    if (!lineStart || end >= text_.size() || (text_[end] != '\r' && text_[end] != '\n')) return;
    pos_ = end;
    ConsumeDelimiter();
  }
}

}  // namespace korvane
