// korvane.1 against the program: every key of every F1 box stands in the
// page, as a key of the section of that box. The boxes are found in the
// sources themselves (every KeyHelp array), so a new box or key is checked
// without this test knowing of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace korvane::test {
namespace {

namespace fs = std::filesystem;

const fs::path SourceDir = KORVANE_SOURCE_DIR;

std::string FileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Trimmed(std::string text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The keys of a help line or of a page's tag: "N, Right, Down" gives three.
std::vector<std::string> KeysOf(const std::string& keys) {
  std::vector<std::string> each;
  std::istringstream in(keys);
  for (std::string key; std::getline(in, key, ',');)
    if (!Trimmed(key).empty()) each.push_back(Trimmed(key));
  return each;
}

// One F1 box of the sources: its array, where it stands and its keys.
struct HelpBox {
  std::string array, file;
  std::vector<std::string> keys;
};

// The first string of every {"KEYS", "what they do"} line of the array
// that begins at the given position.
std::vector<std::string> BoxKeys(const std::string& source, std::size_t begin) {
  std::vector<std::string> keys;
  const std::size_t end = source.find("};", begin);
  for (std::size_t line = source.find("{\"", begin); line < end; line = source.find("{\"", line + 1)) {
    const std::size_t close = source.find('"', line + 2);
    for (const std::string& key : KeysOf(source.substr(line + 2, close - line - 2))) keys.push_back(key);
  }
  return keys;
}

std::vector<HelpBox> HelpBoxesOfTheSources() {
  std::vector<HelpBox> boxes;
  const std::string declaration = "KeyHelp ";
  for (const auto& entry : fs::recursive_directory_iterator(SourceDir / "src")) {
    if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
    const std::string source = FileText(entry.path());
    for (std::size_t at = source.find(declaration); at != std::string::npos; at = source.find(declaration, at + 1)) {
      const std::size_t name = at + declaration.size();
      const std::size_t brackets = source.find("[] = {", name);
      if (brackets == std::string::npos || source.find_first_of(";\n", name) < brackets) continue;
      boxes.push_back({source.substr(name, brackets - name), fs::relative(entry.path(), SourceDir).string(),
                       BoxKeys(source, brackets)});
    }
  }
  return boxes;
}

// The heading words a box's section carries: MainMenuHelp gives "main menu".
std::string SectionWords(const std::string& array) {
  std::string words;
  for (char c : array.substr(0, array.size() - std::string("Help").size())) {
    if (std::isupper(static_cast<unsigned char>(c)) && !words.empty()) words += ' ';
    words += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return words;
}

// A line of the page as it reads: no font macro, no quotes, \- a hyphen.
std::string PlainLine(std::string line) {
  if (line.starts_with(".")) line = line.substr(std::min(line.find(' '), line.size()));
  std::string plain;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line.compare(i, 2, "\\-") == 0) {
      plain += '-';
      ++i;
    } else if (line.compare(i, 2, "\\&") == 0) {
      ++i;
    } else if (line[i] != '"') {
      plain += line[i];
    }
  }
  return Trimmed(plain);
}

// The keys each subsection of KEYS names in its tags (the line after each
// .TP), by the subsection's heading in lower case.
std::map<std::string, std::set<std::string>> PageKeys(const std::string& page) {
  std::map<std::string, std::set<std::string>> sections;
  std::istringstream in(page);
  std::string line, section;
  bool inKeys = false, tagNext = false;
  while (std::getline(in, line)) {
    if (line.starts_with(".SH ")) inKeys = line == ".SH KEYS";
    if (!inKeys) continue;
    if (line.starts_with(".SS ")) {
      section = PlainLine(line);
      std::transform(section.begin(), section.end(), section.begin(), [](unsigned char c) { return std::tolower(c); });
      sections[section];
    } else if (tagNext && !section.empty()) {
      for (const std::string& key : KeysOf(PlainLine(line))) sections[section].insert(key);
    }
    tagNext = line == ".TP";
  }
  return sections;
}

TEST(ManualPage, EveryKeyOfEveryHelpBoxStandsInItsSectionOfThePage) {
  const std::vector<HelpBox> boxes = HelpBoxesOfTheSources();
  // The scan finds the boxes it is known to have; any further box is
  // checked the same way.
  std::set<std::string> arrays;
  for (const HelpBox& box : boxes) arrays.insert(box.array);
  for (const char* known :
       {"LoadMenuHelp", "MainMenuHelp", "FrameMenuHelp", "SaveMenuHelp", "HistoryHelp", "InputMenuHelp", "OutputMenuHelp"})
    EXPECT_EQ(arrays.count(known), 1u) << known << " was not found in the sources";

  const std::map<std::string, std::set<std::string>> page = PageKeys(FileText(SourceDir / "man" / "korvane.1"));
  for (const HelpBox& box : boxes) {
    const std::string words = SectionWords(box.array);
    const auto section = std::find_if(page.begin(), page.end(),
                                      [&](const auto& entry) { return entry.first.find(words) != std::string::npos; });
    ASSERT_NE(section, page.end()) << "korvane.1 has no KEYS section headed \"" << words << "\" for " << box.array
                                   << " (" << box.file << ")";
    ASSERT_FALSE(box.keys.empty()) << box.array;
    for (const std::string& key : box.keys)
      EXPECT_EQ(section->second.count(key), 1u)
          << "the key \"" << key << "\" of " << box.array << " (" << box.file << ") is not a key of the section \""
          << section->first << "\" of korvane.1";
  }
}

}  // namespace
}  // namespace korvane::test
