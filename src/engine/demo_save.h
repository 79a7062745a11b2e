// The save: the read-back check, the check of the targets and the writing
// of the saved demo's bytes to the output and, for a startup copy,
// "fs4.dem", in one order for every face.
#pragma once

#include <optional>
#include <string>

#include "base/errors.h"
#include "format/read_back_check.h"
#include "format/saved_demo.h"
#include "platform/files.h"

namespace korvane {

struct Engine;

inline constexpr const char* SaveModule = "SaveDemo module";

// What a frame that would not read back does to a save: a save refuses it
// before writing a byte; a rescue (the recovery copy) notes it and writes
// all the same.
enum class ReadBack { Refuse, Note };

struct SaveRequest {
  std::string outputName;
  SaveAnswers answers;
  ReadBack readBack = ReadBack::Refuse;
  // korvane-dem's output, opened before the load under the name given; the
  // editor's is opened by its name in the directory.
  OutputFile* openedOutput = nullptr;
};

// What stopped a save before it wrote a byte, or what a rescue noted.
struct SaveOutcome {
  std::optional<UnreadableFrame> unreadable;  // the first frame that would not read back
  bool refused = false;                       // for it: nothing is written
  std::optional<ErrorCode> target;            // a target that cannot be written: nothing is written
};

// Checks the frames against the loader, then the targets, then writes: the
// "Writing NAME" box, the improper-cuts warning, every frame of the saved
// range with its modes and a progress step, and the commit that replaces
// the old files only once both are complete. A fault while writing is
// thrown under "SaveDemo module", which stands however the save ends.
// The files are the directory of the output and the startup copy.
SaveOutcome SaveStore(const Engine& e, const Files& files, const SaveRequest& request);

}  // namespace korvane
