// docs/binary-layout.md describes the bytes of frame and mode records; these
// tests read its tables and its example and hold them against the layout
// constants and the record coding, so the page cannot drift from the code.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "base/text_helpers.h"
#include "format/record_coding.h"
#include "format/record_layout.h"
#include "support/file_bytes.h"

namespace korvane::test {
namespace {

using Row = std::vector<std::string>;

// Rooted at KORVANE_SOURCE_DIR, which the build has to define, so the tests find the page from
// whatever directory they are started in.
std::string LayoutPage() {
  return ReadBytes(std::filesystem::path(KORVANE_SOURCE_DIR) / "docs" / "binary-layout.md");
}


// The body rows of the first table after the heading, cell by cell.
std::vector<Row> TableAfter(const std::string& page, const std::string& heading) {
  // The heading must match to the letter, be of level two and have a newline on both sides. A
  // renamed heading makes find return npos, and substr then throws std::out_of_range, which fails
  // the calling test.
  std::istringstream lines(page.substr(page.find("\n## " + heading + "\n")));
  std::vector<Row> rows;
  std::string line;
  bool inTable = false;
  while (std::getline(lines, line)) {
    // rfind with position 0 is a starts-with test. Text before the table is skipped, and the first
    // line without a leading bar ends it, so a second table in the same section is not read.
    if (line.rfind("|", 0) != 0) {
      if (inTable) break;
      continue;
    }
    inTable = true;
    Row cells;
    // The leading bar is cut off so that the first cell gets index 0. The closing bar adds no
    // empty cell, because getline finds nothing behind it: "| 3-6 | PosX |" gives {"3-6", "PosX"}.
    std::istringstream cellText(line.substr(1));
    std::string cell;
    while (std::getline(cellText, cell, '|')) cells.push_back(StripBlanks(cell));
    rows.push_back(cells);
  }
  // Three rows are the header, the rule and one body row. It is EXPECT and not ASSERT because the
  // fatal form returns without a value, which a function with a result cannot do; the size check
  // below therefore still guards the erase.
  EXPECT_GE(rows.size(), 3u) << "no table after " << heading;
  if (rows.size() >= 2) rows.erase(rows.begin(), rows.begin() + 2);  // header and rule
  return rows;
}

// "3-6" gives {3, 6}, "64" gives {64, 64}, "21-" gives {21, 0}.
std::pair<int, int> Positions(const std::string& cell) {
  // The 0 for an open end cannot be mistaken for a position, since the page counts from 1. Text
  // that does not start with a number makes stoi throw.
  const auto dash = cell.find('-');
  if (dash == std::string::npos) return {std::stoi(cell), std::stoi(cell)};
  const std::string last = cell.substr(dash + 1);
  return {std::stoi(cell.substr(0, dash)), last.empty() ? 0 : std::stoi(last)};
}

TEST(BinaryLayout, MarkerTableNamesEveryMarkerByte) {
  const std::map<std::string, int> markers = {
      {"OneSecondMarker", OneSecondMarker}, {"FiveSecondMarker", FiveSecondMarker},
      {"SecondMarker", SecondMarker},       {"CommentStart", CommentStart},
      {"CommentEnd", CommentEnd},           {"ModeMarker", ModeMarker},
      {"JointMarker", JointMarker}};
  const auto rows = TableAfter(LayoutPage(), "Marker bytes");
  // The equal counts catch a marker the page leaves out; the lookup in the loop catches a name
  // that the code does not have.
  ASSERT_EQ(rows.size(), markers.size());
  for (const Row& row : rows) {
    ASSERT_TRUE(markers.contains(row[1])) << row[1];
    EXPECT_EQ(std::stoi(row[0]), markers.at(row[1])) << row[1];
  }
}

TEST(BinaryLayout, FrameRecordTableGivesTheStateBlockOffsets) {
  // Offset and size by field name. The offsets come from the layout constants, but the sizes are
  // written out here and add up to 20 bytes, so a field that changes its width needs an edit here
  // too.
  const std::map<std::string, std::pair<int, int>> fields = {
      {"Marker", {StateBlock::Marker, 1}}, {"Second", {StateBlock::Second, 1}},
      {"PosX", {StateBlock::PosX, 4}},     {"PosY", {StateBlock::PosY, 4}},
      {"PosZ", {StateBlock::PosZ, 4}},     {"Pitch", {StateBlock::Pitch, 2}},
      {"Bank", {StateBlock::Bank, 2}},     {"Heading", {StateBlock::Heading, 2}}};
  const auto rows = TableAfter(LayoutPage(), "Frame record");
  // One row more than the fields: the variable part, which has a start but no fixed size.
  ASSERT_EQ(rows.size(), fields.size() + 1);
  for (const Row& row : rows) {
    const auto [first, last] = Positions(row[0]);
    if (row[1] == "variable part") {
      // Compared without adding 1, unlike the offsets below: VariablePartStart already counts from
      // 1 as the page does.
      EXPECT_EQ(first, VariablePartStart);
      continue;
    }
    ASSERT_TRUE(fields.contains(row[1])) << row[1];
    const auto [offset, size] = fields.at(row[1]);
    // Offsets count from 0 and the page from 1, both ends included: 4 bytes at offset 2 stand as
    // "3-6", and 6 - 3 + 1 gives the 4 again.
    EXPECT_EQ(first, offset + 1) << row[1];
    EXPECT_EQ(last - first + 1, size) << row[1];
  }
}

TEST(BinaryLayout, FrameExampleDecodesToItsDescription) {
  const std::string page = LayoutPage();
  // The 4 skips the three backticks and the newline. The opening fence must be bare: with a
  // language name behind it, this search would stop at the closing fence instead.
  const std::size_t start = page.find("```\n", page.find("\n## Frame record\n")) + 4;
  std::istringstream hex(page.substr(start, page.find("```", start) - start));
  std::string bytes;
  // Read as unsigned because extraction into a char would take one character, not a hex number.
  // The loop ends at the first text that is no hex number, so the block may hold nothing but
  // bytes.
  for (unsigned value; hex >> std::hex >> value;) bytes.push_back(static_cast<char>(value));
  ASSERT_EQ(bytes.size(), 25u);

  FrameRecord record;
  DecodeStateBlock(bytes, record);
  EXPECT_EQ(record.Seconds, 1);
  EXPECT_EQ(record.PosX, 16385.0f);
  // The page gives this value as a rounded decimal, so it gets a tolerance; the other numbers are
  // exact in a float and are compared for equality.
  EXPECT_NEAR(record.PosY, 100.0012, 1e-4);
  EXPECT_EQ(record.PosZ, 16383.5f);
  EXPECT_EQ(record.Heading, 270.0f);
  // Encoding the decoded record must give back the same bytes, which holds both directions of the
  // coding to the page.
  EXPECT_EQ(EncodeStateBlock(record), bytes.substr(0, StateBlock::Size));
  VariablePart part;
  SplitVariablePart(std::string_view(bytes).substr(StateBlock::Size), part);
  EXPECT_EQ(part.comment, "hi");
  EXPECT_EQ(part.keys, "\x39");
}

// Key codes are every byte outside a comment, a 0 among them; a comment is
// what follows the last start up to its end or the end of the bytes.
TEST(BinaryLayout, VariablePartSplitsKeysFromTheLastComment) {
  // Built by count and character, since a literal "\0" would convert to an empty string. In the
  // cases below, text after a start that a later start overrides, such as "old", ends up neither
  // in the comment nor among the keys.
  const std::string start(1, static_cast<char>(CommentStart)), end(1, '\0');
  const std::tuple<std::string, std::string, std::string> cases[] = {
      {"\x46\x50", "\x46\x50", ""},
      {"\x01" + start + "hi" + end + "\x02", "\x01\x02", "hi"},
      {end + "\x05" + end, end + "\x05" + end, ""},
      {start + "old" + start + "new" + end + "\x07", "\x07", "new"},
      {start + "a" + end + start + "b" + end, "", "b"},
      {start + "open to the end", "", "open to the end"},
      {start + "cut" + start, "", ""},
      {start + end + "\x03", "\x03", ""},
      {"", "", ""},
  };
  for (const auto& [bytes, keys, comment] : cases) {
    VariablePart part;
    SplitVariablePart(bytes, part);
    EXPECT_EQ(part.keys, keys) << bytes;
    EXPECT_EQ(part.comment, comment) << bytes;
  }
}

TEST(BinaryLayout, ModeTablesGiveSizesAndRewrittenPositions) {
  const std::string page = LayoutPage();
  const auto forms = TableAfter(page, "Mode record");
  ASSERT_EQ(forms.size(), 2u);
  // Whole rows are compared, so the order of the two forms and the number of columns are held as
  // well.
  EXPECT_EQ(forms[0], (Row{"short", std::to_string(ShortModeSize)}));
  EXPECT_EQ(forms[1], (Row{"long", std::to_string(LongModeSize)}));

  const std::map<std::string, int> positions = {
      {"PanelPairA", ModeBlock::PanelPairA}, {"Cycle", ModeBlock::Cycle},
      {"Toggle192", ModeBlock::Toggle192},   {"Hours", ModeBlock::Hours},
      {"PanelPairB", ModeBlock::PanelPairB}, {"Level", ModeBlock::Level},
      {"Setting", ModeBlock::Setting},       {"Toggle514", ModeBlock::Toggle514},
      {"Toggle515", ModeBlock::Toggle515}};
  const auto rewritten = TableAfter(page, "Positions the mode update rewrites");
  ASSERT_EQ(rewritten.size(), positions.size());
  for (const Row& row : rewritten) {
    ASSERT_TRUE(positions.contains(row[1])) << row[1];
    // Only the first position of a range is checked, and without adding 1: the ModeBlock constants
    // count as the page does.
    EXPECT_EQ(Positions(row[0]).first, positions.at(row[1])) << row[1];
  }
}

TEST(BinaryLayout, KindTableIsWhatThePairProbeFinds) {
  struct Pairs {
    std::vector<std::pair<std::uint8_t, std::uint8_t>> pairs;
  };
  // Matched to the table by row order, as the first cell is used only in the failure message.
  // Pairs that share a row must give the same kind; column 1 holds it for the short form, column 2
  // for the long one.
  const std::vector<Pairs> byRow = {
      {{{JointMarker, OneSecondMarker}, {JointMarker, FiveSecondMarker}}},
      {{{OneSecondMarker, SecondMarker}, {FiveSecondMarker, SecondMarker}}},
      {{{JointMarker, SecondMarker}}}};
  const auto rows = TableAfter(LayoutPage(), "What follows a mode record");
  ASSERT_EQ(rows.size(), byRow.size());
  for (std::size_t i = 0; i < rows.size(); ++i)
    for (const auto& [first, second] : byRow[i].pairs) {
      EXPECT_EQ(ProbeKind(first, second, BlockForm::Short), std::stoi(rows[i][1])) << rows[i][0];
      EXPECT_EQ(ProbeKind(first, second, BlockForm::Long), std::stoi(rows[i][2])) << rows[i][0];
    }
}

}  // namespace
}  // namespace korvane::test
