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

// The read-back check, the targets' check, then the writing and the commit,
// in the directory of the output; "SaveDemo module" stands however it ends.
SaveOutcome SaveStore(const Engine& e, const Files& files, const SaveRequest& request);

}  // namespace korvane
