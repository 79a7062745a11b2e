// The comment search: the match in any letter case, the prompt and its
// notices.
#include "editor/views/search.h"

#include <optional>
#include <string>

#include "editor/shell/dialogs.h"
#include "editor/shell/program.h"
#include "editor/views/frame_facts.h"
#include "platform/cp437.h"

namespace korvane {
namespace {

// The searched text as the notice quotes it; the message box holds 73
// characters in all.
constexpr std::size_t QuotedLength = 40;

}  // namespace

SearchResult FindComment(const FrameStore& store, int from, std::string_view text) {
  const int frames = store.FrameCount();
  const std::string wanted = Cp437LowerCase(text);
  for (int step = 1; step <= frames; ++step) {
    const int frame = (from - 1 + step) % frames + 1;
    if (Cp437LowerCase(store.FrameComment(frame)).find(wanted) != std::string::npos)
      return {frame > from ? SearchOutcome::Found : SearchOutcome::WrappedRound, frame};
  }
  return {SearchOutcome::NotFound, from};
}

// The prompt stands where the frame number prompt does, in its colours;
// Esc at it gives the search up.
SearchResult SearchComments(Program& p, int from) {
  Screen& s = p.screen;
  s.Locate(3, 4);
  s.Colour(15, 4, 3);
  const std::optional<std::string> line = ReadLine(p, " Search the comments for: ");
  NormalColours(s);
  if (!line) return {SearchOutcome::GivenUp, from};
  if (!line->empty()) p.view.LastSearch = *line;
  if (p.view.LastSearch.empty()) return {SearchOutcome::NoText, from};
  return FindComment(p.store, from, p.view.LastSearch);
}

void SearchNotice(Program& p, const SearchResult& result) {
  std::string notice;
  switch (result.outcome) {
    case SearchOutcome::WrappedRound:
      notice = "Past the last frame: wrapped round to frame " + std::to_string(result.frame);
      break;
    case SearchOutcome::NotFound:
      notice = "No comment holds \"" + FitText(p.view.LastSearch, QuotedLength) + "\"";
      break;
    case SearchOutcome::NoText: notice = "Nothing searched for yet: type a text after /"; break;
    case SearchOutcome::Found:
    case SearchOutcome::GivenUp: return;
  }
  Warning(p, WaitFlag::NoWait, "Search...", notice, "", "");
}

}  // namespace korvane
