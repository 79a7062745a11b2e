// The folding of case and blanks, the edit distance (optimal string
// alignment) and the form word(word).
#include "engine/near_miss.h"

#include <algorithm>
#include <cstdlib>

namespace korvane {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The letters from a position on, after blanks, and the position after them.
std::string LettersAt(std::string_view text, std::size_t& at) {
  while (at < text.size() && IsBlank(text[at])) ++at;
  const std::size_t begin = at;
  while (at < text.size() && IsLetter(text[at])) ++at;
  return std::string(text.substr(begin, at - begin));
}

// The character after blanks is the one given; the position goes past it.
bool Takes(std::string_view text, std::size_t& at, char c) {
  while (at < text.size() && IsBlank(text[at])) ++at;
  if (at >= text.size() || text[at] != c) return false;
  ++at;
  return true;
}

}  // namespace

std::string Folded(std::string_view text) {
  std::string folded;
  for (char c : text) {
    if (IsBlank(c)) continue;
    folded += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return folded;
}

int EditDistance(std::string_view a, std::string_view b) {
  const std::size_t n = a.size(), m = b.size();
  // Three rows of the table: two back (for a swap), one back and this one.
  std::vector<int> older(m + 1), previous(m + 1), current(m + 1);
  for (std::size_t j = 0; j <= m; ++j) previous[j] = static_cast<int>(j);
  for (std::size_t i = 1; i <= n; ++i) {
    current[0] = static_cast<int>(i);
    for (std::size_t j = 1; j <= m; ++j) {
      const int replace = previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1, replace});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        current[j] = std::min(current[j], older[j - 2] + 1);
    }
    std::swap(older, previous);
    std::swap(previous, current);
  }
  return previous[m];
}

int AllowedEdits(std::size_t foldedNameLength) { return foldedNameLength <= 4 ? 0 : foldedNameLength <= 7 ? 1 : 2; }

std::optional<std::size_t> NearMiss(std::string_view comment, const std::vector<std::string_view>& names) {
  if (std::find(names.begin(), names.end(), comment) != names.end()) return std::nullopt;
  const std::string folded = Folded(comment);
  std::optional<std::size_t> nearest;
  int nearestEdits = 0;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string name = Folded(names[i]);
    const int allowed = AllowedEdits(name.size());
    // Texts whose lengths differ by more than the allowed edits are never near.
    if (std::abs(static_cast<long>(name.size()) - static_cast<long>(folded.size())) > allowed) continue;
    const int edits = EditDistance(folded, name);
    if (edits <= allowed && (!nearest || edits < nearestEdits)) {
      nearest = i;
      nearestEdits = edits;
    }
  }
  return nearest;
}

std::optional<std::string> CommandFormWord(std::string_view comment) {
  std::size_t at = 0;
  std::string word = LettersAt(comment, at);
  if (word.empty() || !Takes(comment, at, '(') || LettersAt(comment, at).empty() || !Takes(comment, at, ')'))
    return std::nullopt;
  while (at < comment.size() && IsBlank(comment[at])) ++at;
  if (at != comment.size()) return std::nullopt;
  return word;
}

}  // namespace korvane
