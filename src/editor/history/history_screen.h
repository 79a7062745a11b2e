// H in the main menu: the changes kept in the session's history, each as
// the korvane-dem edit step that makes it, under the whole as one command;
// W writes them beside the demo as NAME.STP, any other key goes back.
#pragma once

namespace korvane {

struct Program;

void HistoryScreen(Program& p);

}  // namespace korvane
