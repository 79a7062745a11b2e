// ImportCommentText and ChooseListName: the list name and the reading of
// the frame number and comment records; ImportCaptions, the comments a
// subtitle file gives.
#include "engine/comment_import.h"

#include "base/numbers.h"
#include "platform/cp437_text.h"
#include "platform/list_fields.h"

namespace korvane {
namespace {

// Records up to the first negative frame number, frame 0 passed over; a
// comment may be as long as the file. 6 for a number past 16 bits, 9 past
// frame 2000, 62 for a list without its end.
void ReadCommentList(const Engine& e, ChangeRecorder& change, const std::string& listName, std::string text) {
  TextFieldReader list(std::move(text));
  ProgressLoop progress{"Importing " + listName + " list", "Frame #"};
  for (;;) {
    // A line left empty between two records is passed over, so that it
    // does not shift the fields after it.
    list.SkipEmptyLines();
    const std::int16_t frame = RoundToInteger(list.ReadNumber());
    std::string comment = list.ReadText();
    if (frame < 0) return;
    if (frame == 0) continue;
    change.Comment(frame) = std::move(comment);
    e.report.Progress(progress, frame);
  }
}

}  // namespace

void ChooseListName(const std::string& demoName, CommentList list, std::string& listName) {
  // A demo name without a dot leaves the previous list name in place.
  if (const std::size_t dot = demoName.find('.'); dot != std::string::npos) listName = demoName.substr(0, dot);
  if (list == CommentList::Shared) listName = "universe.brd";
}

const DemoChange& ImportCommentText(const Engine& e, const std::string& listName, std::string text) {
  ChangeRecorder change(e.store);
  // A list written in UTF-8 gives the characters its words are written
  // in, as typed ones are; one with a character the set lacks is read byte
  // for byte, as any other list.
  Cp437Text list = ListTextToCp437(text);
  ReadCommentList(e, change, listName, list.Refused() ? std::move(text) : std::move(list.text));
  change.SetUntranslatedChanges(true);
  return MadeChange(e, {EditStep::Import, listName}, change, e.commands);
}

const DemoChange& ImportCaptions(const Engine& e, const std::string& captionFile,
                                 const std::vector<FrameText>& captions) {
  ChangeRecorder change(e.store);
  for (const FrameText& caption : captions) change.Comment(caption.frame) = caption.comment;
  change.SetUntranslatedChanges(true);
  return MadeChange(e, {EditStep::Captions, captionFile}, change, e.commands);
}

}  // namespace korvane
