// Reading the text form back into bytes, line by line: every line stands
// for its own bytes, written in order; nothing is looked up in the demo.
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include "demtool/text_form.h"
#include "format/record_coding.h"

namespace korvane {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The fields of a frame line's state block, in file order.
struct Field {
  const char* name;
  std::int64_t min, max;
  int bytes;  // 1, 2 or 4
};
constexpr Field StateFields[] = {
    {"MARKER", 0, 255, 1},          {"SECOND", 0, 255, 1},          {"X", INT32_MIN, INT32_MAX, 4},
    {"Y", INT32_MIN, INT32_MAX, 4}, {"Z", INT32_MIN, INT32_MAX, 4}, {"PITCH", 0, 65535, 2},
    {"BANK", 0, 65535, 2},          {"HEADING", 0, 65535, 2},
};

// A whole word as a decimal number within the range.
bool ParseNumber(std::string_view word, std::int64_t min, std::int64_t max, std::int64_t& value) {
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  return !word.empty() && error == std::errc() && end == word.data() + word.size() && value >= min &&
         value <= max;
}

// One line of the text, read from left to right; its words end at a blank,
// a quote, a colon or the "#" that starts a trailing comment.
class LineReader {
 public:
  LineReader(std::string_view line, int number) : line_(line), number_(number) {}

  int Column() const { return static_cast<int>(at_) + 1; }

  [[noreturn]] void Fail(int column, std::string message) const {
    throw TextError{number_, column, std::move(message)};
  }

  // Past the blanks: true at the end of the line or at a trailing comment.
  bool AtEnd() {
    while (at_ < line_.size() && IsBlank(line_[at_])) ++at_;
    return at_ == line_.size() || line_[at_] == '#';
  }

  char Peek() const { return line_[at_]; }
  void Skip() { ++at_; }

  std::string_view Word() {
    const std::size_t start = at_;
    while (at_ < line_.size() && !IsBlank(line_[at_]) && line_[at_] != '"' && line_[at_] != ':' &&
           line_[at_] != '#')
      ++at_;
    return line_.substr(start, at_ - start);
  }

  // A decimal number within the range, or a failure with the message.
  std::int64_t Number(std::int64_t min, std::int64_t max, const std::string& message) {
    AtEnd();
    const int column = Column();
    std::int64_t value = 0;
    if (!ParseNumber(Word(), min, max, value)) Fail(column, message);
    return value;
  }

  // A quoted string at the reader, its escapes turned into bytes.
  std::string Quoted() {
    const int open = Column();
    Skip();
    std::string bytes;
    for (;;) {
      if (at_ == line_.size()) Fail(open, "unterminated quoted comment: the closing \" is missing");
      const char c = line_[at_];
      const int column = Column();
      ++at_;
      if (c == '"') return bytes;
      if (c == '\\') {
        bytes += Escape(column);
      } else if (static_cast<std::uint8_t>(c) < 32 || static_cast<std::uint8_t>(c) > 126) {
        Fail(column, "a byte outside printable ASCII is written \\xNN in a quoted comment");
      } else {
        bytes += c;
      }
    }
  }

 private:
  char Escape(int column) {
    const char kind = at_ < line_.size() ? line_[at_++] : '\0';
    if (kind == '"' || kind == '\\') return kind;
    if (kind == 'x' && at_ + 2 <= line_.size()) {
      const int high = HexDigit(line_[at_]), low = HexDigit(line_[at_ + 1]);
      if (high >= 0 && low >= 0) {
        at_ += 2;
        return static_cast<char>(high * 16 + low);
      }
    }
    Fail(column, "unknown escape: use \\\", \\\\ or \\x followed by two hexadecimal digits");
  }

  std::string_view line_;
  int number_;
  std::size_t at_ = 0;
};

void AppendField(std::string& out, std::int64_t value, int bytes) {
  if (bytes == 1) out += static_cast<char>(value);
  if (bytes == 2) AppendWord(out, static_cast<std::uint16_t>(value));
  if (bytes == 4) AppendLong(out, static_cast<std::int32_t>(value));
}

void AppendComment(std::string& out, const std::string& bytes, bool closed) {
  out += static_cast<char>(CommentStart);
  out += bytes;
  if (closed) out += static_cast<char>(CommentEnd);
}

// Key codes, quoted comments (132, the bytes, 0) and unclosed ones (132 and
// the bytes) up to the end of the line.
void VariableItems(LineReader& reader, std::string& out) {
  while (!reader.AtEnd()) {
    if (reader.Peek() == '"') {
      AppendComment(out, reader.Quoted(), true);
      continue;
    }
    const int column = reader.Column();
    const std::string_view word = reader.Word();
    if (word == UnclosedKeyword) {
      if (reader.AtEnd() || reader.Peek() != '"')
        reader.Fail(reader.Column(), "expected a quoted comment after \"unclosed\"");
      AppendComment(out, reader.Quoted(), false);
      continue;
    }
    std::int64_t key = 0;
    if (!ParseNumber(word, 0, 255, key))
      reader.Fail(column, "expected a key code from 0 to 255 or a quoted comment");
    out += static_cast<char>(key);
  }
}

void FrameLine(LineReader& reader, std::string& out) {
  for (const Field& field : StateFields) {
    const std::string message = "expected a number from " + std::to_string(field.min) + " to " +
                                std::to_string(field.max) + " for " + field.name;
    AppendField(out, reader.Number(field.min, field.max, message), field.bytes);
  }
  if (reader.AtEnd()) return;
  if (reader.Peek() != ':') reader.Fail(reader.Column(), "expected \":\" before the key codes and comment");
  reader.Skip();
  VariableItems(reader, out);
}

void HexLine(LineReader& reader, std::string& out) {
  while (!reader.AtEnd()) {
    const int column = reader.Column();
    const std::string_view word = reader.Word();
    if (word.size() != 2 || HexDigit(word[0]) < 0 || HexDigit(word[1]) < 0)
      reader.Fail(column, "expected a byte as two hexadecimal digits (00 to ff)");
    out += static_cast<char>(HexDigit(word[0]) * 16 + HexDigit(word[1]));
  }
}

void HeaderLine(LineReader& reader) {
  const int column = reader.Column();
  std::string words(reader.Word());
  reader.AtEnd();
  words += " " + std::string(reader.Word());
  if (words != HeaderWords)
    reader.Fail(column, "expected the header line \"" + std::string(TextHeader) + "\"");
  reader.AtEnd();
  const int versionColumn = reader.Column();
  const std::string_view version = reader.Word();
  if (version != std::to_string(TextVersion))
    reader.Fail(versionColumn, "unsupported version \"" + std::string(version) +
                                   "\": korvane-dem reads version " + std::to_string(TextVersion));
  if (!reader.AtEnd()) reader.Fail(reader.Column(), "unexpected text after the header line");
}

void RecordLine(LineReader& reader, std::string& out) {
  const int column = reader.Column();
  const std::string_view keyword = reader.Word();
  if (keyword == FrameKeyword) return FrameLine(reader, out);
  for (std::string_view bytesKeyword : ByteLineKeywords)
    if (keyword == bytesKeyword) return HexLine(reader, out);
  reader.Fail(column, "expected a line beginning with frame, mode, skip, short or rest");
}

// The lines of a text one after the other, their bytes gathered and handed
// to the sink in pieces.
class TextBuilder {
 public:
  explicit TextBuilder(const ByteSink& sink) : sink_(sink) {}

  void Line(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    LineReader reader(line, ++number_);
    if (reader.AtEnd()) return;
    if (!header_) {
      HeaderLine(reader);
      header_ = true;
    } else {
      RecordLine(reader, bytes_);
      if (bytes_.size() >= PieceSize) Hand();
    }
  }

  void Finish() {
    if (!header_) throw TextError{1, 1, "expected the header line \"" + std::string(TextHeader) + "\""};
    Hand();
  }

 private:
  static constexpr std::size_t PieceSize = 1 << 16;

  void Hand() {
    if (!bytes_.empty()) sink_(bytes_);
    bytes_.clear();
  }

  const ByteSink& sink_;
  std::string bytes_;
  bool header_ = false;
  int number_ = 0;
};

// Calls the builder with every line of the text, which ends at LF or at
// the end.
void SplitLines(std::string_view text, TextBuilder& builder) {
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    builder.Line(text.substr(at, end - at));
    at = end + 1;
  }
}

}  // namespace

void BuildDemo(InputFile& text, const ByteSink& sink) {
  constexpr std::size_t ChunkSize = 1 << 16;
  TextBuilder builder(sink);
  std::string chunk(ChunkSize, '\0');
  std::string partial;  // a line that the chunk read last leaves open
  while (const std::size_t got = text.Read(chunk.data(), chunk.size())) {
    std::string_view piece(chunk.data(), got);
    const std::size_t lastEnd = piece.rfind('\n');
    if (lastEnd == std::string_view::npos) {
      partial += piece;
      continue;
    }
    partial += piece.substr(0, lastEnd + 1);
    SplitLines(partial, builder);
    partial.assign(piece.substr(lastEnd + 1));
  }
  SplitLines(partial, builder);
  builder.Finish();
}

std::string BuildDemo(std::string_view text) {
  std::string out;
  const ByteSink sink = [&out](std::string_view bytes) { out += bytes; };
  TextBuilder builder(sink);
  SplitLines(text, builder);
  builder.Finish();
  return out;
}

}  // namespace korvane
