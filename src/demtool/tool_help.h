// The text of korvane-dem --help.
#pragma once

namespace korvane {

extern const char* const DemToolHelp;

}  // namespace korvane
