// The search of the comments ("/") of the frame menu and the frame list:
// the next frame whose comment holds a text, in any letter case, going
// round past the last frame; the prompt for the text and the notices.
#pragma once

#include <string_view>

namespace korvane {

struct Program;
class FrameStore;

enum class SearchOutcome {
  Found,         // on a later frame
  WrappedRound,  // past the last frame, from frame 1 on
  NotFound,      // no comment holds the text: the frame stays
  NoText,        // Enter alone before any text was searched for
  GivenUp,       // Esc at the prompt
};

struct SearchResult {
  SearchOutcome outcome = SearchOutcome::NotFound;
  int frame = 0;  // the frame to show: the one found, else the one searched from
};

// The next frame after `from` whose comment holds the text, compared in
// code page 437 in any letter case; past the last frame the search goes on
// from frame 1 up to `from` itself.
SearchResult FindComment(const FrameStore& store, int from, std::string_view text);

// Asks " Search the comments for: " on the menu bar's third row and
// searches from the frame given; Enter alone searches for the last text
// again.
SearchResult SearchComments(Program& p, int from);

// After the frame found is drawn: the notice of a search that wrapped
// round, found nothing or had no text, left in the message box.
void SearchNotice(Program& p, const SearchResult& result);

}  // namespace korvane
