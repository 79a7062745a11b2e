// The frame editor: the display, the clamping of the frame number, the key
// series entry and the comment and key-series replacements.
#include "base/numbers.h"
#include "base/text_helpers.h"
#include "editor/frames/frame_edit.h"
#include "engine/frame_changes.h"
#include "editor/shell/dialogs.h"
#include "support/frame_fixture.h"
#include "support/test_program.h"

#include <gtest/gtest.h>

namespace korvane::test {
namespace {

// The text may hold at most 80 characters, since the subtraction is unsigned and a longer one
// would ask for a huge run of blanks.
std::string Padded(const std::string& text) { return text + std::string(80 - text.size(), ' '); }

// Frame 12 of a 20-frame demo: 5 seconds, "Take off", keys 70, 80, 12.
struct TakeOff : TestProgram {
  // FrameEdit writes the clamped number back through its argument, so the number lives in a
  // variable that a test can read afterwards.
  std::int16_t frame = 12;
  TakeOff() {
    FillStore(p.store, 20);
    // Only frame 12 is changed; the tests below also rely on frames 1 and 20 lasting 1 second and
    // on frame 3 having no comment or keys. These changes leave UntranslatedChanges() false, which
    // the Esc tests need.
    Change(p.store).Record(12).Seconds = 5;
    Change(p.store).Comment(12) = "Take off";
    Change(p.store).Keys(12) = KeyBytes({70, 80, 12});
  }
};

TEST(FrameEdit, ShowsNumberDurationCommentAndKeysOnRows5To7) {
  TakeOff t;
  NormalColours(t.p.screen);
  // Row 9 lies below the three lines the display writes, so it goes blank only if the area is
  // cleared and not just written over.
  t.p.screen.Locate(9, 1);
  t.p.screen.Print("left over");
  FrameEdit(t.p, t.frame, FrameEditMode::Show);
  EXPECT_EQ(t.Row(4), std::string(80, ' '));
  EXPECT_EQ(t.Row(5), Padded(" Frame # 12  ( 5  sec)"));
  EXPECT_EQ(t.Row(6), Padded(" Comment:Take off"));
  // Each code prints with a blank on both sides and ", " joins them, which gives two blanks after
  // a comma.
  EXPECT_EQ(t.Row(7), Padded(" Keys: 70 ,  80 ,  12 "));
  EXPECT_EQ(t.Row(9), std::string(80, ' '));
  EXPECT_EQ(t.p.screen.At(5, 2).fg, 0);
  EXPECT_EQ(t.p.screen.At(5, 2).bg, 7);
  EXPECT_FALSE(t.p.screen.ScrollRegionSet());
  EXPECT_EQ(t.p.shell.ModuleName, "FrameEdit module");
  EXPECT_EQ(t.frame, 12);
}

TEST(FrameEdit, ClampsTheFrameNumberIntoTheDemo) {
  struct Case {
    std::int16_t given, shown;
  };
  for (Case c : {Case{0, 1}, Case{-7, 1}, Case{21, 20}, Case{2000, 20}, Case{20, 20}}) {
    TakeOff t;
    std::int16_t frame = c.given;
    FrameEdit(t.p, frame, FrameEditMode::Show);
    EXPECT_EQ(frame, c.shown) << c.given;
    // The 1 second shows that the frame at the limit was displayed: frame 12 would give 5.
    EXPECT_EQ(StripBlanks(t.Row(5)), "Frame #" + PrintedNumber(c.shown) + " ( 1  sec)") << c.given;
  }
}

TEST(FrameEdit, AFrameWithoutCommentOrKeysShowsTheLabelsAlone) {
  TakeOff t;
  std::int16_t frame = 3;
  FrameEdit(t.p, frame, FrameEditMode::Show);
  EXPECT_EQ(t.Row(6), Padded(" Comment:"));
  EXPECT_EQ(t.Row(7), Padded(" Keys:"));
}

// With no frames the count is 0, but the lower limit of 1 wins, and the missing frame shows 0
// seconds.
TEST(FrameEdit, AStoreWithoutFramesShowsFrame1) {
  TestProgram t;
  std::int16_t frame = 5;
  FrameEdit(t.p, frame, FrameEditMode::Show);
  EXPECT_EQ(frame, 1);
  EXPECT_EQ(StripBlanks(t.Row(5)), "Frame # 1  ( 0  sec)");
}

TEST(FrameEdit, ControlAndHighBytesGoToTheScreenAsTheirGlyphs) {
  TakeOff t;
  // The carriage return, line feed and escape must not move the cursor: all eight bytes, the final
  // zero included, stand side by side from column 10, right after " Comment:".
  Change(t.p.store).Comment(12) = std::string("a\x01\r\n\x1b\xC8\xFF", 7) + std::string(1, '\0');
  Change(t.p.store).Keys(12) = KeyBytes({0, 132, 255});
  FrameEdit(t.p, t.frame, FrameEditMode::Show);
  EXPECT_EQ(t.Text(6, 10, 8), t.p.store.FrameComment(12));
  EXPECT_EQ(t.Row(7), Padded(" Keys: 0 ,  132 ,  255 "));
}

TEST(FrameEdit, ALongCommentAndKeySeriesScrollInsideTheRegion) {
  TakeOff t;
  t.p.screen.Locate(1, 1);
  t.p.screen.Print("menu bar");
  Change(t.p.store).Comment(12) = std::string(500, 'c');
  // Code 255 prints as five characters, so 400 codes with 399 separators of two make 2798, and the
  // label brings the text to 2804: 35 full rows and 4 characters.
  Change(t.p.store).Keys(12) = std::string(400, '\xFF');
  FrameEdit(t.p, t.frame, FrameEditMode::Show);
  // The series runs 35 rows past row 7: rows 4 to 25 hold its end, and the
  // rows above the region are untouched.
  const std::string keys = " Keys:" + KeyCodesText(t.p.store.FrameKeys(12));
  std::string region;
  for (int row = 4; row <= 24; ++row) region += t.Row(row);
  // The last row holds only "255 ". Stripping removes the fill up to column 80 together with the
  // blank that belongs to the code, so that one is put back. The region then has 21 * 80 + 4 =
  // 1684 characters to compare with the end of the series.
  region += StripBlanks(t.Row(25)) + " ";
  EXPECT_EQ(region, keys.substr(keys.size() - region.size()));
  EXPECT_EQ(t.Text(1, 1, 8), "menu bar");
  EXPECT_FALSE(t.p.screen.ScrollRegionSet());
}

// An empty field or one that is no number gives 0, while a number outside 0 to 255 is dropped.
// Rounding comes first and takes halves to the even number: 12.5 gives 12 and 13.5 gives 14. The
// test for 132 sees the rounded value, so 132.4 and 131.6 are both dropped.
TEST(ParseKeySeries, EveryCommaSeparatedFieldGivesOneCodeOrIsSkipped) {
  struct Case {
    std::string line;
    std::string series;
  };
  const Case cases[] = {
      {"70,80,12,45", KeyBytes({70, 80, 12, 45})},
      {"70,,80", KeyBytes({70, 0, 80})},
      {"70,80,", KeyBytes({70, 80, 0})},
      {"", KeyBytes({0})},
      {"300,-1,65", KeyBytes({65})},
      {"12.5", KeyBytes({12})},
      {"13.5", KeyBytes({14})},
      {"255", KeyBytes({255})},
      {"256", ""},
      {"-0.4", KeyBytes({0})},
      {"1e400,7", KeyBytes({7})},  // too large for any number: skipped like 256
      {" 7 , x, 1e2, 0,132", KeyBytes({7, 0, 100, 0})},  // 132 would open a comment in the file
      {"131,132.4,131.6,133", KeyBytes({131, 133})},
      {"\"5\"", KeyBytes({0})},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseKeySeries(c.line), c.series) << '"' << c.line << '"';
}

TEST(FrameEdit, TheKeySeriesPromptOnRows16And17) {
  TakeOff t;
  t.Type("k");  // the script runs dry while the series is being typed
  // The exception leaves the editor in the middle of the entry, so the screen still shows the
  // prompt that a finished edit clears away.
  EXPECT_THROW(FrameEdit(t.p, t.frame, FrameEditMode::Edit), ScriptRanDry);
  EXPECT_EQ(t.Text(20, 24, 46), "replace (C)omment, (K)ey series  [esc to quit]");
  EXPECT_EQ(t.p.screen.At(20, 24).bg, 0);
  EXPECT_EQ(t.Row(16), Padded("   Please enter key series (e.g. 70,80,12,45<enter>)"));
  EXPECT_EQ(t.Text(17, 1, 3), "==>");
  EXPECT_EQ(t.Text(17, 4, 77), std::string(77, ' '));
  // Column 80 lies past the prompt's text, so this checks that the colours fill the whole row.
  EXPECT_EQ(t.p.screen.At(16, 80).fg, 15);
  EXPECT_EQ(t.p.screen.At(17, 80).bg, 1);
}

TEST(FrameEdit, ReplacingTheKeySeriesStoresTheEntryAndShowsItAgain) {
  TakeOff t;
  t.Type("k");
  t.TypeLine("70,,80");
  // The script holds nothing after the entry, so a return without ScriptRanDry also shows that the
  // editor does not ask a second question.
  FrameEdit(t.p, t.frame, FrameEditMode::Edit);
  EXPECT_EQ(t.p.store.FrameKeys(12), KeyBytes({70, 0, 80}));
  EXPECT_EQ(t.p.store.FrameComment(12), "Take off");
  EXPECT_TRUE(t.p.store.UntranslatedChanges());
  EXPECT_EQ(t.Row(7), Padded(" Keys: 70 ,  0 ,  80 "));
  EXPECT_EQ(t.Row(16), std::string(80, ' '));  // the prompt is cleared away
  EXPECT_EQ(t.p.screen.At(16, 1).bg, 7);
  EXPECT_EQ(t.p.screen.Background(), 7);
  EXPECT_FALSE(t.p.screen.ScrollRegionSet());
}

TEST(FrameEdit, TheCommentPromptAndItsMarkInColumn71) {
  TakeOff t;
  t.Type("c");
  EXPECT_THROW(FrameEdit(t.p, t.frame, FrameEditMode::Edit), ScriptRanDry);
  EXPECT_EQ(t.Text(16, 1, 26), "  Please enter new comment");
  EXPECT_EQ(t.Text(16, 35, 37), "[chars beyond mark will be truncated]");
  EXPECT_EQ(t.Text(17, 1, 2), "=>");
  // The arrow takes columns 1 and 2 and these blanks columns 3 to 70, which puts the mark in
  // column 71, under the closing bracket of the hint.
  EXPECT_EQ(t.Text(17, 3, 68), std::string(68, ' '));
  EXPECT_EQ(t.Text(17, 71, 10), "|         ");
  EXPECT_EQ(t.p.screen.At(17, 71).bg, 1);
}

TEST(FrameEdit, ACommentIsCutTo70CharactersAndAlwaysCountsAsAChange) {
  // The 70th character is the "b", so a cut one place too early or too late would show in the
  // stored text.
  const std::string typed = std::string(69, 'a') + "bcdef";  // 74 characters
  struct Case {
    std::string line, stored;
  };
  // Retyping the same comment still counts as a change, an empty line clears the comment, and
  // commas and quotes are kept as plain text.
  for (const Case& c : {Case{typed, typed.substr(0, 70)}, Case{"Take off", "Take off"}, Case{"", ""},
                        Case{"a, \"b\"", "a, \"b\""}}) {
    TakeOff t;
    t.Type("c");
    t.TypeLine(c.line);
    FrameEdit(t.p, t.frame, FrameEditMode::Edit);
    EXPECT_EQ(t.p.store.FrameComment(12), c.stored);
    EXPECT_EQ(t.p.store.FrameKeys(12), KeyBytes({70, 80, 12}));
    EXPECT_TRUE(t.p.store.UntranslatedChanges()) << c.line;
    EXPECT_EQ(t.Row(6), Padded(" Comment:" + c.stored));
  }
}

TEST(FrameEdit, TheCommentLineRefusesCodes132And0WithTheRefusedKeyTone) {
  // "Bär" typed on a terminal: the "ä" comes as code 132. A lone code 0
  // is refused too; the other characters are kept in their order.
  TakeOff t;
  t.Type("c");
  t.Type("B\x84r");
  // The string is built by count because a literal holding only a zero byte would convert to an
  // empty string.
  t.Key(std::string(1, '\0'));
  t.TypeLine(" landing");
  FrameEdit(t.p, t.frame, FrameEditMode::Edit);
  EXPECT_EQ(t.p.store.FrameComment(12), "Br landing");
  EXPECT_EQ(t.Row(6), Padded(" Comment:Br landing"));
  const std::vector<std::pair<double, double>> refusedTwice{{200, 1}, {100, 1}, {200, 1}, {100, 1}};
  std::vector<std::pair<double, double>> tones = t.speaker.tones;
  // Each refusal sounds a pair of tones, 200 and then 100, so the last four belong to the two
  // refused keys.
  tones.erase(tones.begin(), tones.end() - 4);  // after the question's own tones
  EXPECT_EQ(tones, refusedTwice);
  EXPECT_EQ(t.speaker.alerts, 2);
}

TEST(FrameEdit, TheKeySeriesLineKeepsWhatItCanSave) {
  TakeOff t;
  t.Type("k");
  // The digits of 132 are ordinary characters, so no key is refused and no alert sounds; the field
  // is dropped when the finished line is parsed.
  t.TypeLine("70,132,80");
  FrameEdit(t.p, t.frame, FrameEditMode::Edit);
  EXPECT_EQ(t.p.store.FrameKeys(12), KeyBytes({70, 80}));
  EXPECT_EQ(t.Row(7), Padded(" Keys: 70 ,  80 "));
  EXPECT_EQ(t.speaker.alerts, 0);
}

TEST(FrameEdit, EscChangesNothingAndShowsTheFrameAgain) {
  TakeOff t;
  // A key that is no choice leaves the question open, so the Esc after it is still read as the
  // answer.
  t.Type("x");  // refused
  t.Key(Esc);
  FrameEdit(t.p, t.frame, FrameEditMode::Edit);
  EXPECT_FALSE(t.p.store.UntranslatedChanges());
  EXPECT_EQ(t.p.store.FrameComment(12), "Take off");
  EXPECT_EQ(t.p.store.FrameKeys(12), KeyBytes({70, 80, 12}));
  EXPECT_EQ(t.Row(5), Padded(" Frame # 12  ( 5  sec)"));
  EXPECT_EQ(t.Row(20), std::string(80, ' '));
  EXPECT_EQ(t.p.screen.At(20, 1).bg, 7);
  EXPECT_EQ(t.p.screen.Foreground(), 0);
}

TEST(FrameEdit, EscInTheCommentOrKeyLineLeavesTheFrameAsItWas) {
  // Esc after typing, and Esc on the empty line: Enter on an empty line
  // would clear the comment or set the keys to 0.
  for (const std::string which : {"c", "k"}) {
    for (const std::string typed : {"", "70,80"}) {
      SCOPED_TRACE(which + " after \"" + typed + "\"");
      TakeOff t;
      t.Type(which + typed);
      // One Esc ends both the line and the editor: if the question came back, the script would run
      // dry and throw.
      t.Key(Esc);
      FrameEdit(t.p, t.frame, FrameEditMode::Edit);
      EXPECT_EQ(t.p.store.FrameComment(12), "Take off");
      EXPECT_EQ(t.p.store.FrameKeys(12), KeyBytes({70, 80, 12}));
      EXPECT_FALSE(t.p.store.UntranslatedChanges());
      EXPECT_EQ(t.Row(6), Padded(" Comment:Take off"));
      EXPECT_EQ(t.Row(16), std::string(80, ' '));
      EXPECT_EQ(t.p.screen.At(17, 1).bg, 7);
      EXPECT_EQ(t.p.screen.Background(), 7);
    }
  }
}

}  // namespace
}  // namespace korvane::test
