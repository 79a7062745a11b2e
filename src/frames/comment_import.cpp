// ImportCommentList (not yet built).
#include "frames/comment_import.h"

namespace korvane {

void ImportCommentList(Program& /*p*/, bool /*universe*/) {}

}  // namespace korvane
